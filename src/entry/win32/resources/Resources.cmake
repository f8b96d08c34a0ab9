# The program's Windows resources in one script generated at configure time: every picture
# of resources/pictures as a BITMAP (and every cursor as a CURSOR) named by its file's base
# name in upper case, which is the name the renderer loads; the program icon when it
# exists; the manifest; the version information from the project version.
set(cofrix_rc_dir ${CMAKE_CURRENT_LIST_DIR})
set(cofrix_art ${PROJECT_SOURCE_DIR}/resources)
file(GLOB cofrix_bitmaps CONFIGURE_DEPENDS ${cofrix_art}/pictures/*.bmp)
file(GLOB cofrix_cursors CONFIGURE_DEPENDS ${cofrix_art}/pictures/*.cur)
file(GLOB cofrix_icon CONFIGURE_DEPENDS ${cofrix_art}/cofrix.ico)

set(COFRIX_RC_ENTRIES "")
foreach(kind_and_files "BITMAP;${cofrix_bitmaps}" "CURSOR;${cofrix_cursors}")
  list(POP_FRONT kind_and_files kind)
  foreach(file IN LISTS kind_and_files)
    get_filename_component(id ${file} NAME_WE)
    string(TOUPPER ${id} name)
    string(APPEND COFRIX_RC_ENTRIES "${name} ${kind} \"${file}\"\n")
  endforeach()
endforeach()
if(cofrix_icon)
  # Named before any number, so that the shell shows it as the program's icon.
  string(PREPEND COFRIX_RC_ENTRIES "COFRIX ICON \"${cofrix_icon}\"\n")
endif()

set(COFRIX_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/Cofrix.manifest)
configure_file(${cofrix_rc_dir}/Cofrix.manifest.in ${COFRIX_MANIFEST} @ONLY)
configure_file(${cofrix_rc_dir}/Cofrix.rc.in ${CMAKE_CURRENT_BINARY_DIR}/Cofrix.rc @ONLY)
foreach(program IN LISTS cofrix_programs)
  target_sources(${program} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/Cofrix.rc)
endforeach()
# The compiler of resources does not report what the script reads.
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/Cofrix.rc PROPERTIES OBJECT_DEPENDS
  "${cofrix_bitmaps};${cofrix_cursors};${cofrix_icon};${COFRIX_MANIFEST}")
