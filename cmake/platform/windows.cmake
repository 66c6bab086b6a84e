# What the Windows platform adds to the build (cmake/Platform.cmake).
#
# A Windows program stands alone: every runtime library is linked in. The
# back-trace library is built from GCC's sources (external/libbacktrace, C),
# and the programs' resources are compiled by windres.
target_link_options(project_options INTERFACE -static)
enable_language(C RC)
include(${CMAKE_CURRENT_LIST_DIR}/../WindowsResources.cmake)

# finish_program(NAME): program NAME carries its resources.
function(finish_program name)
  add_windows_resources(${name})
endfunction()
