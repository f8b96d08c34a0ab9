# The update check's build settings: the server it asks and the public key an installer's
# signature must verify under. The Linux program lets COFRIX_UPDATE_SERVER and
# COFRIX_UPDATE_KEY replace them at run time; the Windows program never does. The maker's
# site, whose support page the About window opens and which a failed update names, is a
# build setting only.
set(COFRIX_UPDATE_SERVER "https://update.talvex.example" CACHE STRING
    "Scheme and host of the update server")
set(COFRIX_MAKER_SITE "https://www.talvex.example" CACHE STRING
    "Scheme and host of the maker's web site")
set(COFRIX_UPDATE_PUBLIC_KEY "" CACHE STRING
    "PEM text, or the path of a PEM file, of the key installers are signed with; empty: none verifies")
if(NOT COFRIX_UPDATE_SERVER MATCHES "^https?://[^\"\\\\ ]+$")
  message(FATAL_ERROR "COFRIX_UPDATE_SERVER must be an http or https address without quotes or blanks")
endif()
if(NOT COFRIX_MAKER_SITE MATCHES "^https?://[^\"\\\\ ]+$")
  message(FATAL_ERROR "COFRIX_MAKER_SITE must be an http or https address without quotes or blanks")
endif()
if(COFRIX_UPDATE_PUBLIC_KEY AND EXISTS "${COFRIX_UPDATE_PUBLIC_KEY}")
  file(READ "${COFRIX_UPDATE_PUBLIC_KEY}" COFRIX_UPDATE_PUBLIC_KEY_PEM)
else()
  set(COFRIX_UPDATE_PUBLIC_KEY_PEM "${COFRIX_UPDATE_PUBLIC_KEY}")
endif()
if(COFRIX_UPDATE_PUBLIC_KEY_PEM MATCHES "\\)cofrixkey\"")
  message(FATAL_ERROR "COFRIX_UPDATE_PUBLIC_KEY is not a PEM key")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/CompiledUpdateSettings.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/update/CompiledUpdateSettings.h @ONLY)
target_include_directories(cofrix_update PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)

# Which settings a program goes by is chosen by the one of these it links (src/CMakeLists.txt
# says which program links which).
add_library(cofrix_update_settings_compiled STATIC
            ${CMAKE_CURRENT_LIST_DIR}/program-settings/Compiled.cpp)
add_library(cofrix_update_settings_environment STATIC
            ${CMAKE_CURRENT_LIST_DIR}/program-settings/FromEnvironment.cpp)
target_link_libraries(cofrix_update_settings_compiled PUBLIC cofrix_update)
target_link_libraries(cofrix_update_settings_environment PUBLIC cofrix_update)
