# Run by CPack once it has made the Debian packages (CPACK_POST_BUILD_SCRIPTS):
# gives each the Built-Using field, CPACK_VEHICULES_BUILT_USING, which CPack
# has no variable for. The package is unpacked as dpkg-deb makes it (its
# files and its control files), the field added to its control file, and the
# package built again from that, its files owned by root as before. Any
# failure fails the packaging.
find_program(DPKG_DEB_COMMAND dpkg-deb REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(tree "${package}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND ${DPKG_DEB_COMMAND} --raw-extract "${package}" "${tree}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb could not unpack ${package}: ${status}")
  endif()
  file(READ "${tree}/DEBIAN/control" control)
  if(NOT control MATCHES "\nDescription: " OR control MATCHES "\nBuilt-Using: ")
    message(FATAL_ERROR "${package}: its control file is not the one CPack writes")
  endif()
  string(REPLACE "\nDescription: " "\nBuilt-Using: ${CPACK_VEHICULES_BUILT_USING}\nDescription: " control "${control}")
  file(WRITE "${tree}/DEBIAN/control" "${control}")
  execute_process(COMMAND ${DPKG_DEB_COMMAND} --root-owner-group --build "${tree}" "${package}"
                  OUTPUT_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb could not build ${package} again: ${status}")
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()
