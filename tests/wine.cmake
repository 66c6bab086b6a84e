# The Windows programs under Wine: the same transcript cases, with the same
# expected bytes and statuses, against the .exe files of the windows preset,
# named by VEHICULES_WINE_PROGRAMS (the directory that holds them), reports
# with their routine names, files and lines included. Labelled wine; left
# out, with a status line, where Wine or the programs are not there.
set(VEHICULES_WINE_PROGRAMS "" CACHE PATH "Directory of the Windows programs to test under Wine")
if(NOT VEHICULES_WINE_PROGRAMS)
  return()
endif()
# Debian's wine64 keeps its programs out of the PATH, in /usr/lib/wine.
find_program(WINE NAMES wine64 wine PATHS /usr/lib/wine)
find_program(WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine)
if(NOT WINE OR NOT WINESERVER)
  message(STATUS "Wine not found: the Windows programs are not tested")
  return()
endif()
if(NOT EXISTS "${VEHICULES_WINE_PROGRAMS}/carsheet.exe")
  message(STATUS "No Windows programs in ${VEHICULES_WINE_PROGRAMS} (build the windows preset, then configure again): they are not tested")
  return()
endif()

# Every Wine command runs in the tests' own prefix, Wine's messages off.
find_program(ENV_COMMAND env REQUIRED)
set(wine_environment ${ENV_COMMAND} WINEPREFIX=${CMAKE_CURRENT_BINARY_DIR}/wineprefix WINEDEBUG=-all)

add_program_commands(program_commands_wine PROGRAMS "${VEHICULES_WINE_PROGRAMS}" SUFFIX ".exe" PLATFORM Windows
                     LAUNCHER ${wine_environment} ${WINE})
add_test_program(wine_programs_test
  SOURCES programs/transcript_test.cpp programs/kind_test.cpp programs/fault_test.cpp
          programs/windows_report_test.cpp programs/wine_console_test.cpp programs/report_names_test.cpp
  COMMANDS program_commands_wine
  LABELS wine
  FIXTURE wine_prefix)

# The Wine prefix is made once, and its server started, before the tests
# that share them; the server is stopped after them.
foreach(action start stop)
  add_test(NAME wine.server_${action}
    COMMAND ${wine_environment} ${CMAKE_COMMAND} -DACTION=${action} -DWINE=${WINE} -DWINESERVER=${WINESERVER}
            -DPROGRAM=${VEHICULES_WINE_PROGRAMS}/carsheet.exe -P ${CMAKE_CURRENT_SOURCE_DIR}/wineserver.cmake)
endforeach()
set_tests_properties(wine.server_start PROPERTIES FIXTURES_SETUP wine_prefix LABELS wine TIMEOUT 300)
set_tests_properties(wine.server_stop PROPERTIES FIXTURES_CLEANUP wine_prefix LABELS wine TIMEOUT 60)
