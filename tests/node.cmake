# The WebAssembly programs under node: the same transcript, kind and fault
# cases, with the same expected bytes, statuses and reports, against the
# programs of the wasm preset, named by VEHICULES_NODE_PROGRAMS (the directory
# that holds their .js and .wasm files). That preset builds this part of the
# suite natively and runs it (wasm.cmake). Labelled node.
set(VEHICULES_NODE_PROGRAMS "" CACHE PATH "Directory of the WebAssembly programs to test under node")
if(NOT VEHICULES_NODE_PROGRAMS)
  return()
endif()
find_program(NODE_EXECUTABLE node REQUIRED)
set(VEHICULES_WASM_MEMORY "" CACHE STRING "Fixed memory size of the WebAssembly programs, in bytes")

add_program_commands(program_commands_node PROGRAMS "${VEHICULES_NODE_PROGRAMS}" SUFFIX ".js" PLATFORM WebAssembly
                     LAUNCHER ${NODE_EXECUTABLE})
add_test_program(node_programs_test
  SOURCES programs/transcript_test.cpp programs/kind_test.cpp programs/fault_test.cpp programs/fixed_memory_test.cpp
          programs/report_names_test.cpp programs/terminal_end_of_input_test.cpp programs/stream_test.cpp
          programs/wasm_module_test.cpp
  COMMANDS program_commands_node
  LABELS node)
# The programs' fixed memory size (cmake/Wasm.cmake), which one case outgrows,
# and the toolchain's optimiser (binaryen's, which emscripten ships), which
# one case rewrites a module with.
find_program(WASM_OPT_EXECUTABLE wasm-opt REQUIRED)
target_compile_definitions(node_programs_test PRIVATE WASM_MEMORY=${VEHICULES_WASM_MEMORY}
                                                      WASM_OPT="${WASM_OPT_EXECUTABLE}")
