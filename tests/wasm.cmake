# Tests of the WebAssembly programs, in the wasm preset's tree.
#
# Level 1, under node: the test programs themselves are native, so they are
# built by a native build of this project (g++), pointed at the programs here,
# and their tests are run as tests of this tree.
include(ExternalProject)

set(native_tests "${CMAKE_CURRENT_BINARY_DIR}/native")
ExternalProject_Add(native_node_tests
  SOURCE_DIR "${PROJECT_SOURCE_DIR}"
  BINARY_DIR "${native_tests}"
  CMAKE_ARGS
    -DCMAKE_CXX_COMPILER=g++
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DVEHICULES_BENCH=OFF
    -DVEHICULES_WARNINGS_AS_ERRORS=${VEHICULES_WARNINGS_AS_ERRORS}
    -DVEHICULES_NODE_PROGRAMS=${PROJECT_BINARY_DIR}/programs
    -DVEHICULES_WASM_MEMORY=${VEHICULES_WASM_MEMORY}
  BUILD_COMMAND ${CMAKE_COMMAND} --build "${native_tests}" --target node_programs_test
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)
add_dependencies(native_node_tests ${vehicules_programs})
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${native_tests}/tests/node_programs_test[1]_include.cmake")
