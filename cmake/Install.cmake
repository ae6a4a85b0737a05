# Install rules for the Linux desktop: the binary, the built-in resources, the desktop entry, the
# icon theme's icons, the AppStream entry, the manual page and the package's documents. The installed
# binary finds its resources through their path relative to its own folder, so any --prefix, a
# DESTDIR staging and a moved tree all work.
include(GNUInstallDirs)

set(VORTELLE_APP_ID app.vortelle.Vortelle)
set(VORTELLE_HOMEPAGE "https://vortelle.app" CACHE STRING "The project's home page; the AppStream screenshots are below it")
set(VORTELLE_WEB_APP_URL "${VORTELLE_HOMEPAGE}/play/" CACHE STRING "Where the web build is hosted: the desktop's shared-look links open there")
target_compile_definitions(platform_sys PRIVATE VORTELLE_WEB_APP_URL="${VORTELLE_WEB_APP_URL}")
set(VORTELLE_MAINTAINER "The Vortelle developers <developers@vortelle.app>" CACHE STRING "Package maintainer")
set(linux_dir ${CMAKE_SOURCE_DIR}/platform/linux)
set(vortelle_datadir ${CMAKE_INSTALL_DATADIR}/vortelle)
set(vortelle_docdir ${CMAKE_INSTALL_DATADIR}/doc/vortelle)  # Debian's place, by package name

cmake_path(RELATIVE_PATH CMAKE_INSTALL_FULL_DATADIR BASE_DIRECTORY ${CMAKE_INSTALL_FULL_BINDIR} OUTPUT_VARIABLE data_from_bin)
target_compile_definitions(platform_resources PRIVATE VORTELLE_INSTALLED_RESOURCE_DIR="${data_from_bin}/vortelle")

# The icons, rendered at build time from the app's own artwork; the window's icon goes with the resources.
# The web page's icons are rendered here too, into web-icons/, for the web build to take (WebApp.cmake).
set(icon_theme_dir ${CMAKE_BINARY_DIR}/icons/hicolor)
vortelle_picture_generator(vortelle_icon_generator IconGenerator.cpp)
set(icons_stamp ${CMAKE_BINARY_DIR}/icons.stamp)
add_custom_command(OUTPUT ${icons_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VORTELLE_RESOURCE_DIR}
  COMMAND vortelle_icon_generator ${icon_theme_dir} ${VORTELLE_APP_ID} ${VORTELLE_RESOURCE_DIR}/Icon.png ${CMAKE_BINARY_DIR}/web-icons
  COMMAND ${CMAKE_COMMAND} -E touch ${icons_stamp}
  DEPENDS vortelle_icon_generator
  COMMENT "Rendering the icons")
add_custom_target(vortelle_icons DEPENDS ${icons_stamp})
add_dependencies(vortelle_resources vortelle_icons)

# The AppStream entry's newest release must be this version, so a version bump cannot ship stale notes.
file(READ ${linux_dir}/${VORTELLE_APP_ID}.metainfo.xml.in metainfo_text)
string(REGEX MATCH "<release version=\"([^\"]*)\"" newest_release "${metainfo_text}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${VORTELLE_APP_ID}.metainfo.xml.in: the newest release is '${CMAKE_MATCH_1}', "
                      "the project's version ${PROJECT_VERSION}; add a <release> for it")
endif()
configure_file(${linux_dir}/${VORTELLE_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${VORTELLE_APP_ID}.metainfo.xml @ONLY)

# Debian wants the changelog and the manual page compressed, reproducibly (no name or time stamp).
configure_file(${linux_dir}/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_BINARY_DIR}/vortelle.6.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_BINARY_DIR}/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${linux_dir}/vortelle.6 > ${CMAKE_BINARY_DIR}/vortelle.6.gz
  DEPENDS ${CMAKE_BINARY_DIR}/changelog ${linux_dir}/vortelle.6
  COMMENT "Compressing the changelog and the manual page")
add_custom_target(vortelle_package_documents ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_BINARY_DIR}/vortelle.6.gz)

if(NOT VORTELLE_UNIT_ONLY)
  install(TARGETS vortelle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${VORTELLE_RESOURCE_DIR}/ DESTINATION ${vortelle_datadir})
install(FILES ${linux_dir}/${VORTELLE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${icon_theme_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_BINARY_DIR}/${VORTELLE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/vortelle.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${linux_dir}/copyright ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${vortelle_docdir})
