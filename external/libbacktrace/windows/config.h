/* The configuration of libbacktrace for x86_64-w64-mingw32 (MinGW-w64 with
   GCC 12), written by hand in place of its configure script: the PE/COFF
   reader, reads with read() rather than mmap, allocation with malloc, no
   threads. */
#include "config-common.h"

#define SIZEOF_LONG 4
