# The Windows programs under Wine: the same transcript cases, with the same
# expected bytes and statuses, against the .exe files of the windows preset,
# named by VEHICULES_WINE_PROGRAMS (the directory that holds them). Reports
# there show addresses alone. Labelled wine.
set(VEHICULES_WINE_PROGRAMS "" CACHE PATH "Directory of the Windows programs to test under Wine")
if(NOT VEHICULES_WINE_PROGRAMS)
  return()
endif()
find_program(WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT WINE64 OR NOT WINESERVER)
  message(FATAL_ERROR "VEHICULES_WINE_PROGRAMS is set but wine64 or its server was not found")
endif()

find_program(ENV_COMMAND env REQUIRED)

add_test_support(test_support_wine PROGRAMS "${VEHICULES_WINE_PROGRAMS}" SUFFIX ".exe" PLATFORM Windows
                 LAUNCHER ${ENV_COMMAND} WINEPREFIX=${wine_prefix} WINEDEBUG=-all ${WINE64})
add_test_program(wine_programs_test
  SOURCES programs/transcript_test.cpp programs/kind_test.cpp programs/fault_test.cpp
  SUPPORT test_support_wine
  LABELS wine
  FIXTURE wine_prefix)

# The Wine prefix is made once, and its server started, before the tests
# that share them; the server is stopped after them.
foreach(action start stop)
  add_test(NAME wine.server_${action}
    COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${wine_prefix} WINEDEBUG=-all
            ${CMAKE_COMMAND} -DACTION=${action} -DWINE64=${WINE64} -DWINESERVER=${WINESERVER}
            -DPROGRAM=${VEHICULES_WINE_PROGRAMS}/carsheet.exe -P ${CMAKE_CURRENT_SOURCE_DIR}/wineserver.cmake)
endforeach()
set_tests_properties(wine.server_start PROPERTIES FIXTURES_SETUP wine_prefix LABELS wine TIMEOUT 300)
set_tests_properties(wine.server_stop PROPERTIES FIXTURES_CLEANUP wine_prefix LABELS wine TIMEOUT 60)
