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

if(WIN32)
  # A Windows program stands alone: every runtime library is linked in.
  target_link_options(project_options INTERFACE -static)
elseif(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/Wasm.cmake)
elseif(VEHICULES_FUZZ)
  # Everything is instrumented for libFuzzer and checked by the sanitizers;
  # the only programs are the fuzz targets, linked with libFuzzer's driver.
  target_compile_options(project_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  target_link_options(project_options INTERFACE -fsanitize=fuzzer,address,undefined)
elseif(NOT VEHICULES_SANITIZE)
  # Programs start fast and stand alone: the C++ runtime is linked in. (The
  # sanitizers bring their own allocator and need the shared runtime.)
  target_link_options(project_options INTERFACE -static-libstdc++ -static-libgcc)
else()
  # Frame pointers keep the sanitizers' own stack traces whole.
  target_compile_options(project_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()

# How the programs themselves are linked: program_linkage. On Linux a program
# is linked whole (-static): no dynamic loader runs at start-up, and the
# program needs no library of the machine it runs on. Its back-trace reads
# the debug information of the executable itself. The sanitizer and fuzz
# builds stay dynamic, as their run-time libraries require. (Windows and
# WebAssembly programs stand alone by their own link.)
add_library(program_linkage INTERFACE)
set(linked_whole OFF)
if(NOT WIN32 AND NOT EMSCRIPTEN AND NOT VEHICULES_FUZZ AND NOT VEHICULES_SANITIZE)
  set(linked_whole ON)
  target_link_options(program_linkage INTERFACE -static)
endif()
# The programs linked whole take their objects from a pool of small blocks
# (console/memory), which program_linkage brings them; the Windows and
# WebAssembly programs keep their C library's allocator, as the sanitizers
# keep theirs.
option(VEHICULES_BLOCK_POOL "The Linux programs' operator new from the pool of console/memory" ${linked_whole})
