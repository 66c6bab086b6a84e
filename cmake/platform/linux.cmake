# What the Linux platform adds to the build (cmake/Platform.cmake).
#
# Programs start fast and stand alone: the C++ runtime is linked in, and a
# program is linked whole (-static): no dynamic loader runs at start-up, and
# the program needs no library of the machine it runs on. Its back-trace
# reads the debug information of the executable itself. An instrumented
# build (sanitizers, fuzzing) stays dynamic, as its run-time libraries
# require.
if(NOT VEHICULES_INSTRUMENTED)
  target_link_options(project_options INTERFACE -static-libstdc++ -static-libgcc)
  target_link_options(program_linkage INTERFACE -static)
endif()

# The programs linked whole take their small objects from a pool of their own
# (console/memory), which program_linkage brings them; an instrumented build
# keeps its runtime's allocator (as the Windows and WebAssembly programs keep
# their C library's).
if(VEHICULES_INSTRUMENTED)
  set(block_pool OFF)
else()
  set(block_pool ON)
endif()
option(VEHICULES_BLOCK_POOL "The Linux programs' operator new from the pool of console/memory" ${block_pool})

# finish_program(NAME): what program NAME needs once linked: nothing here.
function(finish_program name)
endfunction()
