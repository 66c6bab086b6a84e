# The toolchain's own back-trace library, libbacktrace, which reads a
# program's debug information for its failure report: found once, as the
# imported target libbacktrace::libbacktrace (the static library and the
# directory of its header).
#
# GCC ships both beside its own files: the compiler names the library
# (-print-file-name), and its header is in that directory's include/. Only
# backtrace.h is shown to the sources that use it, through a directory of the
# build tree of its own, so that the compiler's other headers there (stddef.h
# and the like) cannot shadow the ones another compiler brings. Set
# LIBBACKTRACE_LIBRARY and LIBBACKTRACE_INCLUDE_DIR to use another copy.
if(NOT LIBBACKTRACE_LIBRARY)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libbacktrace.a
                  OUTPUT_VARIABLE toolchain_library OUTPUT_STRIP_TRAILING_WHITESPACE)
  # A compiler without the library prints the bare name back.
  if(IS_ABSOLUTE "${toolchain_library}" AND EXISTS "${toolchain_library}")
    file(REAL_PATH "${toolchain_library}" toolchain_library)
    set(LIBBACKTRACE_LIBRARY "${toolchain_library}" CACHE FILEPATH "The static libbacktrace library")
  endif()
endif()
if(LIBBACKTRACE_LIBRARY)
  cmake_path(GET LIBBACKTRACE_LIBRARY PARENT_PATH library_dir)
  # The compiler's own directory, not one of the target root of a cross build.
  find_path(LIBBACKTRACE_INCLUDE_DIR backtrace.h PATHS "${library_dir}/include" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Libbacktrace REQUIRED_VARS LIBBACKTRACE_LIBRARY LIBBACKTRACE_INCLUDE_DIR)

if(Libbacktrace_FOUND AND NOT TARGET libbacktrace::libbacktrace)
  set(header_dir "${PROJECT_BINARY_DIR}/libbacktrace/include")
  file(MAKE_DIRECTORY "${header_dir}")
  file(CREATE_LINK "${LIBBACKTRACE_INCLUDE_DIR}/backtrace.h" "${header_dir}/backtrace.h" SYMBOLIC)
  add_library(libbacktrace::libbacktrace STATIC IMPORTED)
  set_target_properties(libbacktrace::libbacktrace PROPERTIES
    IMPORTED_LOCATION "${LIBBACKTRACE_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${header_dir}")
endif()
