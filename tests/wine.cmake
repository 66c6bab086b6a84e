# The Windows programs under Wine: the same transcript cases, with the same
# expected bytes and statuses, against the .exe files of the windows preset,
# named by VEHICULES_WINE_PROGRAMS (the directory that holds them). Reports
# there show addresses alone. Labelled wine.
set(VEHICULES_WINE_PROGRAMS "" CACHE PATH "Directory of the Windows programs to test under Wine")
if(NOT VEHICULES_WINE_PROGRAMS)
  return()
endif()
find_program(WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT WINE64)
  message(FATAL_ERROR "VEHICULES_WINE_PROGRAMS is set but wine64 was not found")
endif()

add_test_support(test_support_wine "${VEHICULES_WINE_PROGRAMS}" ".exe" "${WINE64}")
add_test_program(wine_transcript_test
  SOURCES programs/transcript_test.cpp
  SUPPORT test_support_wine
  LABELS wine
  FIXTURE wine_prefix)
target_compile_definitions(wine_transcript_test PRIVATE REPORT_NAMES=0)

# The Wine prefix is made once, before the tests that share it.
add_test(NAME wine.prefix COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_CURRENT_BINARY_DIR}/wineprefix
         WINEDEBUG=-all ${WINE64} ${VEHICULES_WINE_PROGRAMS}/carsheet.exe)
set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wine_prefix LABELS wine TIMEOUT 300)
