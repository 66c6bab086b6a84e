# The platform the build is for, chosen here and nowhere else:
# VEHICULES_PLATFORM is linux, windows or wasm, read from the toolchain's
# system name. The rest of the build asks only this variable: a platform's
# own sources are named NAME_<platform>.cpp and picked by it, and what a
# platform adds to the build (its link, how a program is finished) is in
# cmake/platform/<platform>.cmake, included here.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(VEHICULES_PLATFORM linux)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(VEHICULES_PLATFORM windows)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Emscripten")
  set(VEHICULES_PLATFORM wasm)
else()
  message(FATAL_ERROR "No platform layer for ${CMAKE_SYSTEM_NAME}: the console runs on Linux, Windows and WebAssembly")
endif()
message(STATUS "Platform: ${VEHICULES_PLATFORM}")

include(${CMAKE_CURRENT_LIST_DIR}/platform/${VEHICULES_PLATFORM}.cmake)
