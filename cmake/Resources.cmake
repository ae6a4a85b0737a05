# Copies the built-in resources next to the binaries: documents, pictures, shaders and the font.
# Resource names are paths below this folder without their extension ("settingsAndroid", "Textures/0").
set(font_candidates /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf)
foreach(f ${font_candidates})
  if(EXISTS ${f})
    set(VORTELLE_FONT ${f})
    break()
  endif()
endforeach()

add_custom_target(vortelle_resources ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VORTELLE_RESOURCE_DIR}/shaders ${VORTELLE_RESOURCE_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/settings/data ${VORTELLE_RESOURCE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resources/builtin ${VORTELLE_RESOURCE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/simulation/shaders ${VORTELLE_RESOURCE_DIR}/shaders
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VORTELLE_FONT} ${VORTELLE_RESOURCE_DIR}/fonts/UiFont.ttf
  COMMENT "Copying built-in resources"
  VERBATIM)
