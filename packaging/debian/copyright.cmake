# cmake -P script, the build's rule for the Debian copyright file: writes
# OUTPUT from TEMPLATE (copyright.in) with the project's licence, read from
# LICENSE, and that of the libbacktrace the programs carry, read from HEADER,
# the public header of the copy built from GCC's sources. Also takes
# PROJECT_NAME, VEHICULES_PACKAGE_MAINTAINER, vehicules_copyright and
# gcc_major (the GCC whose runtime libraries the programs carry), which
# the template names.
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/Notices.cmake")
libbacktrace_notice("${HEADER}" libbacktrace)
file(READ "${LICENSE}" project_licence)
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" project_licence "${project_licence}")
foreach(text project_licence libbacktrace_licence)
  # A licence's text as a field's continuation lines: each indented by one
  # blank, an empty one written " .".
  string(STRIP "${${text}}" ${text})
  string(REPLACE "\n" "\n " ${text} " ${${text}}")
  string(REPLACE "\n \n" "\n .\n" ${text} "${${text}}")
endforeach()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
