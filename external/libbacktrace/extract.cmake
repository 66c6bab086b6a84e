# cmake -P script, the build's rule for the back-trace library's sources:
# takes MEMBERS (a list of paths in the tarball, under its top directory)
# from TARBALL into DESTINATION, afresh, applies PATCH there and writes the
# library's licence notice into LICENCE, with Windows line ends (each where
# it is given: Windows). Any failure fails the build step.
# The extracted files take the time of their extraction, so that the build
# sees them newer than the tarball and the patch they are made from.
file(REMOVE_RECURSE "${DESTINATION}")
file(MAKE_DIRECTORY "${DESTINATION}")
execute_process(COMMAND tar -xJf "${TARBALL}" --touch --strip-components=1 ${MEMBERS}
                WORKING_DIRECTORY "${DESTINATION}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Extracting libbacktrace from ${TARBALL} failed: ${status}")
endif()
if(PATCH)
  execute_process(COMMAND "${PATCH_COMMAND}" -p1 --forward --batch -i "${PATCH}"
                  WORKING_DIRECTORY "${DESTINATION}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PATCH} does not apply to the extracted libbacktrace: ${status}")
  endif()
endif()

# The notice the library's licence asks to go with the programs: the header
# comment of its public header, which its other sources repeat, and pecoff.c's
# own copyright lines.
if(NOT LICENCE)
  return()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/Notices.cmake")
libbacktrace_notice("${DESTINATION}/libbacktrace/backtrace.h" comment)
file(STRINGS "${DESTINATION}/libbacktrace/pecoff.c" pecoff_lines LIMIT_COUNT 3)
list(SUBLIST pecoff_lines 1 2 pecoff_lines)
list(JOIN pecoff_lines "\n" pecoff_copyright)
string(CONCAT notice "The Windows programs contain libbacktrace from GCC 12.2.0 (its sources\n"
       "${SOURCES_NAMED}), under this licence:\n\n${comment}\n\n"
       "pecoff.c:\n${pecoff_copyright}\n")
# A text of the Windows zip: Windows line ends.
string(REPLACE "\n" "\r\n" notice "${notice}")
file(WRITE "${LICENCE}" "${notice}")
