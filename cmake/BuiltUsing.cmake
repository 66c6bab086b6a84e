# The Debian source packages whose code the fully static programs carry, as
# the Built-Using field of the Debian package names them (Debian policy 7.8):
# "glibc (= 2.36-9), gcc-12 (= 12.2.0-14)". Each library the link takes in
# whole is asked of dpkg at configure time: the package that installed the
# file, then that package's source and its version. A cross toolchain's
# packages (libc6-dev-arm64-cross) are built from a source that only
# repackages another; their own Built-Using field names the source the code
# comes from, and at which version.
#
# debian_built_using(OUT FILE[=SOURCE]...): OUT is the field's value for the
# files named, each the code of the Debian source package SOURCE (without
# one: of the source of the package that installed it); empty, with a status
# line, where dpkg cannot tell (no dpkg-query, a file no package installed).
function(debian_built_using out)
  find_program(DPKG_QUERY_COMMAND dpkg-query)
  set(entries "")
  foreach(part IN LISTS ARGN)
    string(REGEX MATCH "^([^=]+)(=(.+))?$" part "${part}")
    set(library "${CMAKE_MATCH_1}")
    set(source "${CMAKE_MATCH_3}")
    if(NOT DPKG_QUERY_COMMAND OR NOT EXISTS "${library}")
      message(STATUS "No Built-Using field: dpkg-query or ${library} not found")
      set(${out} "" PARENT_SCOPE)
      return()
    endif()
    file(REAL_PATH "${library}" library)
    execute_process(COMMAND ${DPKG_QUERY_COMMAND} -S "${library}"
                    OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT owner MATCHES "^([^:, ]+(:[a-z0-9]+)?): ")
      message(STATUS "No Built-Using field: no Debian package installed ${library}")
      set(${out} "" PARENT_SCOPE)
      return()
    endif()
    execute_process(COMMAND ${DPKG_QUERY_COMMAND} -W "-f=\${source:Package} (= \${source:Version}), \${Built-Using}"
                            "${CMAKE_MATCH_1}"
                    OUTPUT_VARIABLE sources RESULT_VARIABLE status ERROR_QUIET)
    if(source STREQUAL "")
      set(source_pattern "[^ ]+")
    else()
      string(REGEX REPLACE "([][+.*?^$()|\\])" "\\\\\\1" source_pattern "${source}")
    endif()
    if(NOT status EQUAL 0 OR NOT "${sources}" MATCHES "(^|, )(${source_pattern} \\(= [^)]+\\))")
      message(STATUS "No Built-Using field: ${library} is not of the source package ${source}")
      set(${out} "" PARENT_SCOPE)
      return()
    endif()
    list(APPEND entries "${CMAKE_MATCH_2}")
  endforeach()
  list(REMOVE_DUPLICATES entries)
  list(JOIN entries ", " field)
  set(${out} "${field}" PARENT_SCOPE)
endfunction()
