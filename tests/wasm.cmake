# Tests of the WebAssembly programs, in the wasm preset's tree.
#
# Level 1, under node: the test programs themselves are native, so they are
# built by a native build of this project (g++), pointed at the programs here,
# and their tests are run as tests of this tree.
add_native_tests(native_node_tests node_programs_test
  -DVEHICULES_NODE_PROGRAMS=${PROJECT_BINARY_DIR}/programs
  -DVEHICULES_WASM_MEMORY=${VEHICULES_WASM_MEMORY})
add_dependencies(native_node_tests ${vehicules_programs})
