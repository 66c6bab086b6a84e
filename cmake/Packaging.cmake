# What is installed, and the packages made of it with CPack: a Debian
# package on Linux (cpack -G DEB, the programs in /usr/bin), a zip on Windows
# (cpack -G ZIP).
#
# The programs are installed as they were built, never stripped (and CPack
# strips nothing): the failure report reads the routine names, files and
# lines from the program's own debug information.
if(VEHICULES_PLATFORM STREQUAL "wasm")
  # The WebAssembly programs are served with their page (web/), not installed.
  return()
endif()

set(VEHICULES_PACKAGE_MAINTAINER "Vehicules maintainers <maintainers@vehicules.example.org>"
    CACHE STRING "The Maintainer field of the Debian package")
set(packaging "${PROJECT_SOURCE_DIR}/packaging")

if(VEHICULES_PLATFORM STREQUAL "windows")
  # One flat folder: the programs beside the user's guide and the licences,
  # texts with Windows line ends.
  configure_file(${packaging}/windows/GUIDE.txt GUIDE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(TARGETS ${vehicules_programs} RUNTIME DESTINATION .)
  install(FILES ${PROJECT_BINARY_DIR}/GUIDE.txt ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)
else()
  # The changelog's first entry is this version's, and its date that of the
  # manual pages.
  file(STRINGS ${packaging}/debian/changelog changelog_entry LIMIT_COUNT 1)
  file(STRINGS ${packaging}/debian/changelog changelog_trailers REGEX "^ -- ")
  list(GET changelog_trailers 0 changelog_trailer)
  if(NOT changelog_entry MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) "
     OR NOT changelog_trailer MATCHES ", ([0-9]+ [A-Z][a-z]+ [0-9]+) ")
    message(FATAL_ERROR "packaging/debian/changelog: its first entry is not the one of ${PROJECT_VERSION}")
  endif()
  set(release_date "${CMAKE_MATCH_1}")

  # Debian wants the changelog and the manual pages compressed, with no name
  # or time in the gzip header (gzip -9n).
  set(documents "${PROJECT_BINARY_DIR}/packaging")
  add_custom_command(
    OUTPUT ${documents}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${packaging}/debian/changelog ${documents}/changelog
    COMMAND gzip -9nf ${documents}/changelog
    DEPENDS ${packaging}/debian/changelog
    COMMENT "Compressing the changelog")
  # Each program's page in English and in French, from its one source.
  set(pages "")
  foreach(program IN LISTS vehicules_programs)
    foreach(language en fr)
      set(page ${documents}/man/${language}/${program}.1.gz)
      add_custom_command(
        OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -DPROGRAM=${program} -DLANGUAGE=${language} -DVERSION=${PROJECT_VERSION}
                "-DDATE=${release_date}" -DOUTPUT=${page} -P ${packaging}/man/manpage.cmake
        DEPENDS ${packaging}/man/manpage.cmake ${packaging}/man/${program}.cmake
        COMMENT "Writing the manual page of ${program} (${language})")
      list(APPEND pages ${page})
    endforeach()
  endforeach()
  add_custom_target(documents ALL DEPENDS ${documents}/changelog.gz ${pages})

  # The copyright file, in Debian's machine-readable form: the project's
  # licence, and that of the libbacktrace that the programs carry, from the
  # toolchain's own header.
  libbacktrace_notice("${LIBBACKTRACE_INCLUDE_DIR}/backtrace.h" libbacktrace)
  file(READ LICENSE project_licence)
  string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" project_licence "${project_licence}")
  foreach(text project_licence libbacktrace_licence)
    # A licence's text as a field's continuation lines: each indented by one
    # blank, an empty one written " .".
    string(STRIP "${${text}}" ${text})
    string(REPLACE "\n" "\n " ${text} " ${${text}}")
    string(REPLACE "\n \n" "\n .\n" ${text} "${${text}}")
  endforeach()
  configure_file(${packaging}/debian/copyright.in ${documents}/copyright @ONLY)

  install(TARGETS ${vehicules_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES README.md ${documents}/copyright ${documents}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(DIRECTORY docs DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(DIRECTORY ${documents}/man/en/ DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(DIRECTORY ${documents}/man/fr/ DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man1)
  # Why lintian's findings on the package are as they are (lintian reads
  # this file from the installed package; elsewhere it is an inert text).
  install(FILES ${packaging}/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME ${PROJECT_NAME})
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT ${VEHICULES_PACKAGE_MAINTAINER})
set(CPACK_STRIP_FILES OFF)
set(CPACK_SOURCE_GENERATOR "")

if(VEHICULES_PLATFORM STREQUAL "windows")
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
