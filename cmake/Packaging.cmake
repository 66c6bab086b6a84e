# What is installed, and the packages made of it with CPack: a Debian
# package on Linux (cpack -G DEB, the programs in /usr/bin), a zip on Windows
# (cpack -G ZIP).
#
# The programs are installed as they were built, never stripped (and CPack
# strips nothing): the failure report reads the routine names, files and
# lines from the program's own debug information.
if(EMSCRIPTEN)
  # The WebAssembly programs are served with their page (web/), not installed.
  return()
endif()

if(WIN32)
  # One flat folder: the programs beside the texts that tell how to run them.
  install(TARGETS ${vehicules_programs} RUNTIME DESTINATION .)
  install(FILES README.md packaging/RUNNING.txt DESTINATION .)
else()
  install(TARGETS ${vehicules_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(DIRECTORY docs DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(VEHICULES_PACKAGE_MAINTAINER "Vehicules maintainers <maintainers@vehicules.example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT ${VEHICULES_PACKAGE_MAINTAINER})
set(CPACK_STRIP_FILES OFF)
set(CPACK_SOURCE_GENERATOR "")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION education)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "carsheet, carkinds, carswitch and carfleet: a car class with an entry
dialogue, a display and a tax; a utility vehicle derived from it; static
binding against dynamic dispatch; a collection of vehicles of both kinds.
The dialogue is in French.")
  # The programs are linked whole: the package depends on no other.
  if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    # dpkg names the machine the programs run on, not the one building them.
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  endif()
endif()

include(CPack)
