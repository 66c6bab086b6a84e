# Tests of the Windows programs, in the windows preset's tree, all under
# Wine (labelled wine):
# - the unit tests of the Windows platform layer, built here for Windows
#   and run by Wine through the Wine test runner (tests/winerun), the
#   tree's emulator;
# - the programs as a user runs them: the test programs are native, so
#   they are built by a native build of this project (g++), pointed at the
#   programs here (wine.cmake), and their tests are run as tests of this
#   tree, as the WebAssembly tree does with node (wasm.cmake).
# The test builds of the programs that those tests run are built here too.
add_subdirectory(programs/relocated)
add_subdirectory(programs/heaplimit)
add_subdirectory(programs/consoleprobe)

# Debian's wine64 keeps its programs out of the PATH, in /usr/lib/wine.
find_program(WINE NAMES wine64 wine PATHS /usr/lib/wine)
find_program(WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine)
if(NOT WINE OR NOT WINESERVER)
  message(STATUS "Wine not found: the Windows programs are not tested")
  return()
endif()

# Every Wine command runs in the tests' own prefix, Wine's messages off.
find_program(ENV_COMMAND env REQUIRED)
set(wine_prefix "${CMAKE_CURRENT_BINARY_DIR}/wineprefix")
set(wine_environment ${ENV_COMMAND} WINEPREFIX=${wine_prefix} WINEDEBUG=-all)

# The Wine prefix is made once, and its server started, before the tests
# that share them; the server is stopped after them.
foreach(action start stop)
  add_test(NAME wine.server_${action}
    COMMAND ${wine_environment} ${CMAKE_COMMAND} -DACTION=${action} -DWINE=${WINE} -DWINESERVER=${WINESERVER}
            -DPROGRAM=$<TARGET_FILE:carsheet> -P ${CMAKE_CURRENT_SOURCE_DIR}/wineserver.cmake)
endforeach()
set_tests_properties(wine.server_start PROPERTIES FIXTURES_SETUP wine_prefix LABELS wine TIMEOUT 300)
set_tests_properties(wine.server_stop PROPERTIES FIXTURES_CLEANUP wine_prefix LABELS wine TIMEOUT 60)

# The unit tests, GoogleTest built for Windows from Debian's sources.
set(VEHICULES_GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest sources, built for a cross target")
set(BUILD_GMOCK OFF)
set(INSTALL_GTEST OFF)
set(gtest_disable_pthreads ON)
add_subdirectory(${VEHICULES_GOOGLETEST_SOURCES} ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_SOURCE_DIR}/winerun ${wine_environment} ${WINE})
add_executable(platform_windows_test console/platform_windows_test.cpp)
target_include_directories(platform_windows_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(platform_windows_test PRIVATE console_io GTest::gtest_main project_warnings)
# Discovery runs the test program under Wine too: the prefix's first start
# may take a while.
gtest_discover_tests(platform_windows_test
  TEST_PREFIX "platform_windows_test."
  NO_PRETTY_VALUES
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 300
  PROPERTIES TIMEOUT 120 LABELS wine FIXTURES_REQUIRED wine_prefix)

# The programs' tests, from a native build.
add_native_tests(native_wine_tests wine_programs_test
  -DVEHICULES_WINE_PROGRAMS=${PROJECT_BINARY_DIR}/programs
  -DVEHICULES_WINE_PREFIX=${wine_prefix})
add_dependencies(native_wine_tests ${vehicules_programs} carsheet_relocated carsheet_body carfleet_heaplimit consolecp
                 linebytes pipefeed)

# The Wine test runner's own rule, on stand-ins for Wine.
add_test(NAME wine.runner_runs_a_failed_start_once_more
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/winerun_test ${CMAKE_CURRENT_SOURCE_DIR}/winerun)
set_tests_properties(wine.runner_runs_a_failed_start_once_more PROPERTIES LABELS wine TIMEOUT 60)
