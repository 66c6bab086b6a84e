# The Windows programs under Wine: the same transcript cases, with the same
# expected bytes and statuses, against the .exe files of the windows preset,
# named by VEHICULES_WINE_PROGRAMS (the directory that holds them), reports
# with their routine names, files and lines included, run in the Wine
# prefix VEHICULES_WINE_PREFIX (by default one of this tree's own). That
# preset builds this part of the suite natively and runs it, its Wine prefix
# and server made ready by its own tests (windows.cmake). Labelled wine.
set(VEHICULES_WINE_PROGRAMS "" CACHE PATH "Directory of the Windows programs to test under Wine")
set(VEHICULES_WINE_PREFIX "" CACHE PATH "The Wine prefix the Windows programs run in")
if(NOT VEHICULES_WINE_PROGRAMS)
  return()
endif()
if(NOT VEHICULES_WINE_PREFIX)
  set(VEHICULES_WINE_PREFIX "${CMAKE_CURRENT_BINARY_DIR}/wineprefix")
endif()
# Debian's wine64 keeps its programs out of the PATH, in /usr/lib/wine.
find_program(WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
find_program(ENV_COMMAND env REQUIRED)
set(wine_environment ${ENV_COMMAND} WINEPREFIX=${VEHICULES_WINE_PREFIX} WINEDEBUG=-all)

add_program_commands(program_commands_wine PROGRAMS "${VEHICULES_WINE_PROGRAMS}" SUFFIX ".exe" PLATFORM Windows
                     LAUNCHER ${wine_environment} ${WINE})
add_test_program(wine_programs_test
  SOURCES programs/transcript_test.cpp programs/kind_test.cpp programs/fault_test.cpp
          programs/windows_report_test.cpp programs/wine_console_test.cpp programs/report_names_test.cpp
  COMMANDS program_commands_wine
  LABELS wine
  FIXTURE wine_prefix)
