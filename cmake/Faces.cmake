# target_face(TARGET PREFIX HEADER...): the headers a target shows, and
# nothing else.
#
# Each listed header (a path relative to the current source directory) is
# linked, as PREFIX/HEADER, into a directory of the build tree that belongs to
# TARGET alone, and that directory is TARGET's public include directory. A
# source of a target that links it includes "PREFIX/HEADER"; from another
# folder, a header that is not listed cannot be included, whatever path is
# written, so a wrong include fails to build. A folder's own sources are not
# fenced so: a quoted include looks in the including file's own folder first,
# which reaches its subfolders too. They include a header of their own folder
# that is no part of the face by its path from there ("detail/inputsteps.h").
#
# Every compilation maps the face's folder to the headers' source folder
# (-ffile-prefix-map, through project_options): the debug information names
# a header by its path in the source tree, not the build tree's link, so that
# a routine of the system's own headers is known as such (console/failure).
function(target_face target prefix)
  set(face "${PROJECT_BINARY_DIR}/faces/${target}")
  file(REMOVE_RECURSE "${face}")
  file(MAKE_DIRECTORY "${face}/${prefix}")
  foreach(header IN LISTS ARGN)
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}/${header}" "${face}/${prefix}/${header}" SYMBOLIC)
  endforeach()
  debug_path("${CMAKE_CURRENT_SOURCE_DIR}" source)
  target_compile_options(project_options INTERFACE "-ffile-prefix-map=${face}/${prefix}/=${source}/")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${face}") # a header-only target
  else()
    target_include_directories(${target} PUBLIC "${face}")
  endif()
endfunction()
