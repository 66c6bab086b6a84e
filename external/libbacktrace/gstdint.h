/* The fixed-width integer types, from the C library (written by hand in
   place of the header libbacktrace's configure script makes). */
#include <stdint.h>
