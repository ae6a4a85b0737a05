# Copies the built-in resources next to the binaries: documents, pictures, shaders and the font.
# Resource names are paths below this folder without their extension ("settings", "Textures/0").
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
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/simulation/shaders ${VORTELLE_RESOURCE_DIR}/shaders
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VORTELLE_FONT} ${VORTELLE_RESOURCE_DIR}/fonts/UiFont.ttf
  COMMENT "Copying built-in resources"
  VERBATIM)
# Hand-made pictures, when there are any, sit beside the generated ones.
if(EXISTS ${CMAKE_SOURCE_DIR}/resources/builtin)
  add_custom_command(TARGET vortelle_resources POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resources/builtin ${VORTELLE_RESOURCE_DIR}
    VERBATIM)
endif()

# The built-in pictures are rendered at build time from the gradient definitions the simulation
# itself uses, so the menu's gradient pictures cannot drift from the dye colours.
# A build-time picture tool: one source of resources/generator/ plus the gradients it paints with.
function(vortelle_picture_generator name source)
  add_executable(${name}
    ${CMAKE_SOURCE_DIR}/resources/generator/${source}
    ${CMAKE_SOURCE_DIR}/simulation/ColorGradient.cpp
    ${CMAKE_SOURCE_DIR}/simulation/BuiltinGradients.cpp
    ${CMAKE_SOURCE_DIR}/platform/sys/Color.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE PkgConfig::PNG PkgConfig::JPEG)
endfunction()
vortelle_picture_generator(vortelle_resource_generator ResourceGenerator.cpp)
set(generated_stamp ${CMAKE_BINARY_DIR}/generated_pictures.stamp)
add_custom_command(OUTPUT ${generated_stamp}
  COMMAND vortelle_resource_generator ${VORTELLE_RESOURCE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${generated_stamp}
  DEPENDS vortelle_resource_generator
  COMMENT "Rendering the built-in pictures")
add_custom_target(vortelle_generated_pictures DEPENDS ${generated_stamp})
add_dependencies(vortelle_resources vortelle_generated_pictures)
