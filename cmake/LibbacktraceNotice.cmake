# The licence notice of GCC's libbacktrace, which the programs carry: the
# header comment of its public header, backtrace.h, which its other sources
# repeat. A header without that comment stops the configure.
# libbacktrace_notice(HEADER OUT): OUT is the whole comment; OUT_copyright
# the holders and years of its copyright line, OUT_licence the licence's text.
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
