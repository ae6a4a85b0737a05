# The WebAssembly app (see cmake/WebLibraries.cmake): the same modules as the desktop with the
# *Web.cpp backends, linked into vortelle.js/.wasm/.data beside the page, in build-web/site/:
# static files any web server can host.

file(GLOB app_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
add_executable(vortelle ${app_srcs})
target_include_directories(vortelle PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(vortelle PRIVATE vortelle_core)

set(site ${CMAKE_BINARY_DIR}/site)
set(web ${CMAKE_SOURCE_DIR}/platform/web)

# What vortelle.data holds: the desktop build's resources without the window icon (the page has its
# own icons), and the interface font subset to the characters it draws (cmake/UiFont.cmake).
find_program(VORTELLE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
execute_process(COMMAND ${VORTELLE_PYTHON} -c "import fontTools.subset" RESULT_VARIABLE no_fonttools OUTPUT_QUIET ERROR_QUIET)
if(NOT VORTELLE_PYTHON OR no_fonttools)
  message(FATAL_ERROR "The web build subsets the interface font with Debian's python3-fonttools: run scripts/setup --web")
endif()
set(packed ${CMAKE_BINARY_DIR}/packed/resources)
set(packed_stamp ${CMAKE_BINARY_DIR}/packed/resources.stamp)
add_custom_target(vortelle_packed_resources
  COMMAND ${CMAKE_COMMAND} -DHOST_DIR=${VORTELLE_HOST_RESOURCES} -DOUT_DIR=${packed} -DSTAMP=${packed_stamp}
          -DPYTHON=${VORTELLE_PYTHON} -DUNICODES=${VORTELLE_UI_FONT_UNICODES} -DEXCLUDE=Icon.png
          -P ${CMAKE_SOURCE_DIR}/cmake/WebResources.cmake
  BYPRODUCTS ${packed_stamp}
  COMMENT "Gathering the packed resources"
  VERBATIM)
add_dependencies(vortelle vortelle_packed_resources)
set_property(TARGET vortelle APPEND PROPERTY LINK_DEPENDS ${packed_stamp})
set_target_properties(vortelle PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site} SUFFIX ".js")
target_link_options(vortelle PRIVATE
  -fwasm-exceptions -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sEXIT_RUNTIME=0 -sINVOKE_RUN=1
  -sEXPORTED_RUNTIME_METHODS=[FS,callMain,dynCall,ccall] -sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_vortelle_control_box]
  -lidbfs.js --js-library ${web}/library_vortelle.js
  --preload-file ${packed}@/resources)
set_property(TARGET vortelle APPEND PROPERTY LINK_DEPENDS ${web}/library_vortelle.js)
# The page-side pieces that run inside the app's script, one file per job: the bridge that answers
# the app's requests, handing things to the user, the data folder, the sound's start, the WebGL
# state copy (platform/web/PAGE-CONTRACT.md).
foreach(pre pre-bridge pre-handover pre-data-folder pre-audio pre-gl-state)
  target_link_options(vortelle PRIVATE "SHELL:--pre-js ${web}/${pre}.js")
  set_property(TARGET vortelle APPEND PROPERTY LINK_DEPENDS ${web}/${pre}.js)
endforeach()
# SHELL: keeps CMake from folding a second --js-library into the first.
target_link_options(vortelle PRIVATE "SHELL:--js-library ${web}/library_recording.js")
set_property(TARGET vortelle APPEND PROPERTY LINK_DEPENDS ${web}/library_recording.js)

# The page itself, beside the compiled app.
file(GLOB page_files CONFIGURE_DEPENDS ${web}/site/*)
add_custom_target(vortelle_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} ${site}
  COMMENT "Copying the page")
# The page's icons, rendered by the desktop build's icon generator (cmake/Install.cmake).
get_filename_component(host_build ${VORTELLE_HOST_RESOURCES} DIRECTORY)
set(VORTELLE_HOST_WEB_ICONS ${host_build}/web-icons CACHE PATH "The web icons the host build rendered")
add_custom_target(vortelle_web_icons ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${VORTELLE_HOST_WEB_ICONS} ${site}
  COMMENT "Copying the page's icons")
# The service worker, stamped with a hash of the finished site, so it can start offline and a new
# build replaces what it keeps. Then what a phone downloads on first load, compressed as a server
# would send it: the worker fetches the whole site, so it is counted once the site is complete.
add_custom_target(vortelle_service_worker ALL
  COMMAND ${CMAKE_COMMAND} -DSITE_DIR=${site} -DTEMPLATE=${web}/service-worker.js.in
          -P ${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-size ${site}
  COMMENT "Stamping the service worker"
  VERBATIM)
add_dependencies(vortelle_service_worker vortelle vortelle_page vortelle_web_icons)

enable_testing()
add_subdirectory(tests/web)
