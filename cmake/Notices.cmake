# The copyright and licence notices that go with the programs, read once
# from where they are written: the project's own, from LICENSE (MIT), that
# of GCC's libbacktrace, which the programs carry, and those of a Debian
# copyright file (the MinGW-w64 runtime's, for the Windows programs). A
# notice not found where it is looked for stops the configure (or the build
# step whose script includes this file: there only the functions are
# defined).
#
# vehicules_copyright: the years and the holder of LICENSE's copyright line;
# vehicules_copyright_holder: the holder alone.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" vehicules_copyright REGEX "^Copyright \\(c\\) ")
  if(NOT vehicules_copyright MATCHES "^Copyright \\(c\\) ([0-9, -]+) (.+)$")
    message(FATAL_ERROR "LICENSE: no line \"Copyright (c) YEARS HOLDER\"")
  endif()
  set(vehicules_copyright "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
  set(vehicules_copyright_holder "${CMAKE_MATCH_2}")
endif()

# libbacktrace_notice(HEADER OUT): the header comment of libbacktrace's public
# header, backtrace.h, which its other sources repeat. OUT is the whole
# comment; OUT_copyright the holders and years of its copyright line,
# OUT_licence the licence's text.
function(libbacktrace_notice header out)
  file(READ "${header}" text)
  string(REGEX MATCH "/\\*.*POSSIBILITY OF SUCH DAMAGE\\.  \\*/" comment "${text}")
  if(NOT comment MATCHES "Copyright \\(C\\) ([^\n]+)\n.*\n(Redistribution .*DAMAGE\\.)  \\*/$")
    message(FATAL_ERROR "${header}: no licence notice where libbacktrace's is")
  endif()
  set(${out} "${comment}" PARENT_SCOPE)
  set(${out}_copyright "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(${out}_licence "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

# debian_copyright_notice(FILE FILES OUT): from the Debian machine-readable
# copyright file FILE, the paragraph whose Files field begins with the
# pattern FILES. OUT_copyright is its Copyright field (one holder a line),
# OUT_licence its licence's text: the paragraph's own, or that of the
# stand-alone License paragraph it names, unindented.
function(debian_copyright_notice file files out)
  file(READ "${file}" text)
  string(REGEX REPLACE "([][+.*?^$()|\\])" "\\\\\\1" files_pattern "${files}")
  if(NOT text MATCHES "\nFiles: ${files_pattern}\n(([^\n]+\n)*)")
    message(FATAL_ERROR "${file}: no paragraph \"Files: ${files}\"")
  endif()
  set(paragraph "\n${CMAKE_MATCH_1}")
  if(NOT paragraph MATCHES "\nCopyright: ([^\n]*(\n[ \t][^\n]*)*)")
    message(FATAL_ERROR "${file}: no Copyright field for ${files}")
  endif()
  string(REGEX REPLACE "\n[ \t]+" "\n" copyright "${CMAKE_MATCH_1}")
  if(NOT paragraph MATCHES "\nLicense: ([^\n]*)((\n [^\n]*)*)")
    message(FATAL_ERROR "${file}: no License field for ${files}")
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(licence "${CMAKE_MATCH_2}")
  if(licence STREQUAL "")
    string(REGEX REPLACE "([][+.*?^$()|\\])" "\\\\\\1" name_pattern "${name}")
    if(NOT text MATCHES "\n\nLicense: ${name_pattern}((\n [^\n]*)*)")
      message(FATAL_ERROR "${file}: no stand-alone License paragraph \"${name}\"")
    endif()
    set(licence "${CMAKE_MATCH_1}")
  endif()
  # A continuation line loses its first blank; a lone "." is an empty line.
  string(REGEX REPLACE "\n \\.?" "\n" licence "${licence}")
  string(STRIP "${licence}" licence)
  set(${out}_copyright "${copyright}" PARENT_SCOPE)
  set(${out}_licence "${licence}" PARENT_SCOPE)
endfunction()
