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

# finish_program(NAME): what program NAME needs once linked: nothing here.
function(finish_program name)
endfunction()
