# Each program on its main transcripts under valgrind's memcheck: no memory
# error (a vehicle released twice is one), nothing definitely or indirectly
# lost (a vehicle never released is one). Labelled memcheck. Memcheck puts
# its own allocator in the C library's place, so it runs the programs built
# on the shared C library.
find_program(VALGRIND valgrind)
if(NOT VALGRIND)
  message(STATUS "valgrind not found: no memcheck tests")
  return()
endif()

set(memcheck_cases
  carsheet/typical carsheet/malformed_age
  carkinds/utility carkinds/car
  carswitch/utility carswitch/car carswitch/malformed_cubage
  carfleet/typical carfleet/mixed_fleet carfleet/end_of_input_in_entry carfleet/malformed_cubage)

foreach(case IN LISTS memcheck_cases)
  string(REGEX MATCH "^[^/]+" program "${case}")
  set(input "${PROJECT_SOURCE_DIR}/tests/cases/${case}.in")
  set(expected 0)
  if(EXISTS "${PROJECT_SOURCE_DIR}/tests/cases/${case}.status")
    file(STRINGS "${PROJECT_SOURCE_DIR}/tests/cases/${case}.status" expected)
  endif()
  # A memory error or leak gives 99; otherwise the program's own status must come.
  add_test(NAME memcheck.${case}
    COMMAND sh -c "${VALGRIND} -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \"$1\" < \"$2\" > /dev/null 2>&1; test $? -eq $3"
            memcheck $<TARGET_FILE:${program}_shared> ${input} ${expected})
  set_tests_properties(memcheck.${case} PROPERTIES LABELS memcheck TIMEOUT 120)
endforeach()
