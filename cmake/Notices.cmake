# The copyright and licence notices that go with the programs, read once
# from where they are written: the project's own, from LICENSE (MIT), and
# that of GCC's libbacktrace, which the programs carry. A notice not found
# where it is looked for stops the configure (or the build step whose script
# includes this file: there only libbacktrace_notice is defined).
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
