# Code generation options every target of ours links: project_options.
add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE
  # The car's tax is computed in binary32 step by step: no fused multiply-add
  # may merge a product with the following sum.
  -ffp-contract=off
)

# The system's own routines (vehicles, collection, main bodies), which the
# failure report names: every call there must leave its own return address,
# so no call may become a jump (a tail call) that hides the caller's frame.
# Inlining across units cannot happen (no link-time optimisation), and the
# console's operations are kept out of line by their declarations.
add_library(own_routines INTERFACE)
target_compile_options(own_routines INTERFACE -fno-optimize-sibling-calls)

# target_own_routines(TARGET): TARGET's routines are the system's own. It
# links own_routines, and the folders of its sources, relative to the source
# root, join own_routines' OWN_SOURCE_DIRECTORIES ("/vehicles/"): the report
# names the routines of the files there and of no other (console/failure).
function(target_own_routines target)
  target_link_libraries(${target} PRIVATE own_routines)
  get_target_property(sources ${target} SOURCES)
  get_property(directories TARGET own_routines PROPERTY OWN_SOURCE_DIRECTORIES)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    cmake_path(GET source PARENT_PATH directory)
    cmake_path(RELATIVE_PATH directory BASE_DIRECTORY "${PROJECT_SOURCE_DIR}")
    if(NOT "/${directory}/" IN_LIST directories)
      list(APPEND directories "/${directory}/")
    endif()
  endforeach()
  set_target_properties(own_routines PROPERTIES OWN_SOURCE_DIRECTORIES "${directories}")
endfunction()

# The build mode: an instrumented build (fuzzing, the sanitizers) brings
# run-time libraries of its own, which the platform's link then leaves
# dynamic (VEHICULES_INSTRUMENTED, read by cmake/platform/<platform>.cmake).
set(VEHICULES_INSTRUMENTED OFF)
if(VEHICULES_FUZZ)
  # Everything is instrumented for libFuzzer and checked by the sanitizers;
  # the only programs are the fuzz targets, linked with libFuzzer's driver.
  target_compile_options(project_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  target_link_options(project_options INTERFACE -fsanitize=fuzzer,address,undefined)
  set(VEHICULES_INSTRUMENTED ON)
elseif(VEHICULES_SANITIZE)
  # Frame pointers keep the sanitizers' own stack traces whole.
  target_compile_options(project_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
  set(VEHICULES_INSTRUMENTED ON)
endif()

# How the programs themselves are linked: program_linkage, which only they
# link; the platform says what it holds (cmake/platform/<platform>.cmake).
add_library(program_linkage INTERFACE)
