# debug_path(PATH OUT): PATH as the debug information will name it, the
# prefix maps given in the compiler flags (-ffile-prefix-map=OLD=NEW,
# -fdebug-prefix-map=OLD=NEW in CMAKE_CXX_FLAGS and the build type's flags, a
# reproducible build's, say) applied as the compiler applies them: the last
# map given whose OLD begins PATH. The report tells the system's own files by
# these paths (console/failure), and each face of headers is mapped to its
# source folder by them (cmake/Faces.cmake).
function(debug_path path out)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${type}}")
  set(mapped "${path}")
  foreach(flag IN LISTS flags)
    if(flag MATCHES "^-f(file|debug)-prefix-map=([^=]*)=(.*)$")
      set(new "${CMAKE_MATCH_3}")
      string(LENGTH "${CMAKE_MATCH_2}" length)
      string(SUBSTRING "${path}" 0 ${length} head)
      if(length GREATER 0 AND head STREQUAL CMAKE_MATCH_2)
        string(SUBSTRING "${path}" ${length} -1 rest)
        set(mapped "${new}${rest}")
      endif()
    endif()
  endforeach()
  set(${out} "${mapped}" PARENT_SCOPE)
endfunction()
