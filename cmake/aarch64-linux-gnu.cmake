# Cross-building the Linux arm64 programs with Debian's g++-aarch64-linux-gnu.
# They, and the tests built with them, run on this machine under qemu-user,
# which finds the target's dynamic loader and C library in the cross
# toolchain's target root; no binfmt handler is needed or used.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc) # for the back-trace library

set(target_root /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${target_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_AARCH64} -L ${target_root})
# qemu-user ignores a program's own limits on its address space: it confines
# the program to the range this option reserves (its size follows it).
set(EMULATOR_LIMIT_OPTION -R)
