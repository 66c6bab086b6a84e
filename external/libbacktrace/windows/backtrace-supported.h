/* What this build of libbacktrace offers (written by hand in place of the
   one its configure script makes): back traces work, the library calls
   malloc, and a state is for one thread. */
#define BACKTRACE_SUPPORTED 1
#define BACKTRACE_USES_MALLOC 1
#define BACKTRACE_SUPPORTS_THREADS 0
#define BACKTRACE_SUPPORTS_DATA 1
