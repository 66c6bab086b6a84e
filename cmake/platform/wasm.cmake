# What the WebAssembly platform adds to the build (cmake/Platform.cmake): the
# compile and link of its modules (cmake/Wasm.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/../Wasm.cmake)

# finish_program(NAME): the line table of program NAME's module, made after
# its link.
function(finish_program name)
  finish_wasm_program(${name})
endfunction()
