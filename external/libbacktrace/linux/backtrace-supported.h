/* What this build of libbacktrace offers (written by hand in place of the
   one its configure script makes, as the toolchain's own copy has it): back
   traces work, the library takes its memory with mmap, not malloc, and a
   state may serve several threads. */
#define BACKTRACE_SUPPORTED 1
#define BACKTRACE_USES_MALLOC 0
#define BACKTRACE_SUPPORTS_THREADS 1
#define BACKTRACE_SUPPORTS_DATA 1
