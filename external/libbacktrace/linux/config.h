/* The configuration of libbacktrace for GNU/Linux on x86-64 and arm64 (glibc,
   GCC 12), written by hand in place of its configure script: the ELF reader,
   reads and allocations with mmap, so that the library takes its memory from
   the system and not from the program's allocator. */
#include "config-common.h"

#define BACKTRACE_ELF_SIZE 64
#define HAVE_CLOCK_GETTIME 1
#define HAVE_DECL_GETPAGESIZE 1
#define HAVE_DLFCN_H 1
#define HAVE_DL_ITERATE_PHDR 1
#define HAVE_FCNTL 1
#define HAVE_LINK_H 1
#define HAVE_LSTAT 1
#define HAVE_MEMORY_H 1
#define HAVE_READLINK 1
#define HAVE_SYS_MMAN_H 1
#define SIZEOF_LONG 8
#ifndef _GNU_SOURCE
#define _GNU_SOURCE 1
#endif
