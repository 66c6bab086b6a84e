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
  set(documents "${PROJECT_BINARY_DIR}/packaging")
  configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)

  # The guide in UTF-16 with its byte order mark: Notepad reads it so, and
  # cmd's type, seeing the mark, writes its characters to the console
  # whatever the console's code page (a French console's is 850), where
  # UTF-8 or a one-byte code page would read right in only one of the two.
  find_program(ICONV_COMMAND iconv REQUIRED)
  file(READ ${packaging}/windows/GUIDE.txt guide)
  string(REPLACE "\n" "\r\n" guide "${guide}")
  string(ASCII 239 187 191 byte_order_mark) # U+FEFF in UTF-8
  file(WRITE ${documents}/GUIDE.utf8 "${byte_order_mark}${guide}")
  execute_process(COMMAND ${ICONV_COMMAND} -f UTF-8 -t UTF-16LE
                  INPUT_FILE ${documents}/GUIDE.utf8 OUTPUT_FILE ${PROJECT_BINARY_DIR}/GUIDE.txt
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "packaging/windows/GUIDE.txt: iconv to UTF-16 failed: ${status}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${packaging}/windows/GUIDE.txt)

  # The notices of the MinGW-w64 runtime that the static link puts in the
  # programs (its start-up code, gdtoa, winpthreads), from the copyright
  # file of Debian's package of it.
  set(VEHICULES_MINGW_COPYRIGHT /usr/share/doc/mingw-w64-x86-64-dev/copyright
      CACHE FILEPATH "The copyright file of the MinGW-w64 runtime (Debian: mingw-w64-x86-64-dev)")
  if(NOT EXISTS "${VEHICULES_MINGW_COPYRIGHT}")
    message(FATAL_ERROR "${VEHICULES_MINGW_COPYRIGHT} not found: install mingw-w64-x86-64-dev")
  endif()
  debian_copyright_notice("${VEHICULES_MINGW_COPYRIGHT}" "*" mingw)
  debian_copyright_notice("${VEHICULES_MINGW_COPYRIGHT}" "mingw-w64-crt/gdtoa/*" gdtoa)
  debian_copyright_notice("${VEHICULES_MINGW_COPYRIGHT}" "mingw-w64-libraries/winpthreads/*" winpthreads)
  debian_copyright_notice("${VEHICULES_MINGW_COPYRIGHT}" "mingw-w64-libraries/winpthreads/include/pthread.h" lockless)
  # The notices' own lines too end with CR LF.
  file(READ ${packaging}/windows/LICENSE-mingw-w64.txt.in mingw_notices)
  string(CONFIGURE "${mingw_notices}" mingw_notices @ONLY)
  string(REPLACE "\n" "\r\n" mingw_notices "${mingw_notices}")
  file(WRITE ${PROJECT_BINARY_DIR}/LICENSE-mingw-w64.txt "${mingw_notices}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${packaging}/windows/LICENSE-mingw-w64.txt.in)

  install(TARGETS ${vehicules_programs} RUNTIME DESTINATION .)
  install(FILES ${PROJECT_BINARY_DIR}/GUIDE.txt ${PROJECT_BINARY_DIR}/LICENSE.txt
                ${PROJECT_BINARY_DIR}/LICENSE-mingw-w64.txt DESTINATION .)
else()
  include(BuiltUsing)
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
  add_custom_target(documents ALL DEPENDS ${documents}/changelog.gz ${documents}/copyright ${pages})

  string(REGEX MATCH "^[0-9]+" gcc_major "${CMAKE_CXX_COMPILER_VERSION}")
  # The copyright file, in Debian's machine-readable form: the project's
  # licence, that of the libbacktrace that the programs carry, from the
  # public header of the copy the build extracts (external/libbacktrace), and
  # those of the C library and GCC's runtime libraries that the static link
  # puts in them.
  add_custom_command(
    OUTPUT ${documents}/copyright
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${packaging}/debian/copyright.in -DOUTPUT=${documents}/copyright
            -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE -DHEADER=${libbacktrace_public_header}
            -DPROJECT_NAME=${PROJECT_NAME} "-DVEHICULES_PACKAGE_MAINTAINER=${VEHICULES_PACKAGE_MAINTAINER}"
            "-Dvehicules_copyright=${vehicules_copyright}" -Dgcc_major=${gcc_major} -P ${packaging}/debian/copyright.cmake
    DEPENDS ${packaging}/debian/copyright.cmake ${packaging}/debian/copyright.in ${PROJECT_SOURCE_DIR}/LICENSE
            ${libbacktrace_public_header} ${PROJECT_SOURCE_DIR}/cmake/Notices.cmake
    COMMENT "Writing the Debian copyright file"
    VERBATIM)

  # The Built-Using field: the Debian sources of the libraries that the
  # programs contain, from the files the compiler links them with.
  set(linked "")
  foreach(library IN ITEMS libc.a=glibc libstdc++.a=gcc-${gcc_major} libgcc.a=gcc-${gcc_major}
                           libgcc_eh.a=gcc-${gcc_major})
    string(REGEX MATCH "^([^=]+)(=.*)$" library "${library}")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${CMAKE_MATCH_1}
                    OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND linked "${file}${CMAKE_MATCH_2}")
  endforeach()
  if(TARGET backtrace)
    list(APPEND linked "${VEHICULES_GCC_SOURCE_TARBALL}") # built from GCC's sources
  endif()
  debian_built_using(built_using ${linked})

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
  # The files at the top of the zip: Explorer's "Extract All" makes the
  # folder, named after the zip, that holds them.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION education)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "carsheet, carkinds, carswitch and carfleet: a car class with an entry
dialogue, a display and a tax; a utility vehicle derived from it; static
binding against dynamic dispatch; a collection of vehicles of both kinds.
The dialogue is in French.")
  # The programs are linked whole: the package depends on no other, and
  # carries the field that names the sources of what they contain.
  if(built_using)
    set(CPACK_VEHICULES_BUILT_USING "${built_using}")
    set(CPACK_POST_BUILD_SCRIPTS ${packaging}/debian/builtusing.cmake)
  endif()
  if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    # dpkg names the machine the programs run on, not the one building them.
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  endif()
endif()

include(CPack)
