# The Windows resources of the programs, compiled by the MinGW windres: in
# each .exe its version information, its application manifest and the
# programs' icon, which packaging/windows/makeicon draws at build time.
# add_windows_resources(NAME) gives program NAME its resources; the short
# description is the summary of the program's manual page
# (packaging/man/NAME.cmake), in English and French.
set(windows_resources "${PROJECT_SOURCE_DIR}/packaging/windows")
set(icon "${CMAKE_CURRENT_BINARY_DIR}/vehicules.ico")
add_custom_command(
  OUTPUT ${icon}
  COMMAND bash ${windows_resources}/makeicon ${icon}
  DEPENDS ${windows_resources}/makeicon
  COMMENT "Drawing the programs' icon")
add_custom_target(program_icon DEPENDS ${icon})

function(add_windows_resources name)
  include("${PROJECT_SOURCE_DIR}/packaging/man/${name}.cmake")
  set(manifest "${CMAKE_CURRENT_BINARY_DIR}/${name}.manifest")
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}.rc")
  configure_file(${windows_resources}/program.manifest.in ${manifest} @ONLY)
  configure_file(${windows_resources}/program.rc.in ${script} @ONLY)
  target_sources(${name} PRIVATE ${script})
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS "${icon};${manifest}")
  add_dependencies(${name} program_icon)
endfunction()
