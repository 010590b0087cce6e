# The `assets` target: every picture and sound plus assets/manifest.txt.
# Included by both tools/art and tools/sound; whichever directory is read
# second (when both halves exist) defines it.
if(TARGET assets_images AND TARGET assets_sounds AND NOT TARGET assets)
  set(_assets ${CMAKE_BINARY_DIR}/assets)
  add_custom_command(
    OUTPUT ${_assets}/manifest.txt
    COMMAND ${CMAKE_COMMAND} -DOUT=${_assets}/manifest.txt
            -DPARTS=${_assets}/images.txt|${_assets}/sounds.txt
            -P ${CMAKE_SOURCE_DIR}/tools/art/Manifest.cmake
    DEPENDS ${_assets}/images.txt ${_assets}/sounds.txt ${CMAKE_SOURCE_DIR}/tools/art/Manifest.cmake
    COMMENT "Writing the asset manifest"
    VERBATIM)
  add_custom_target(assets ALL DEPENDS ${_assets}/manifest.txt)
  add_dependencies(assets assets_images assets_sounds)
endif()
