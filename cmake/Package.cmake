# The Debian package, made by CPack's DEB generator (scripts/package). Its run-time dependencies
# come from dpkg-shlibdeps on the installed binary, so they follow what the binary really links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vortelle)
set(CPACK_PACKAGE_VENDOR "The Vortelle developers")
set(CPACK_PACKAGE_CONTACT "${VORTELLE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive fluid toy with generated music")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # vortelle_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORTELLE_MAINTAINER}")
# Not "games": Debian keeps that section's binaries in /usr/games, off root's PATH; the toy's
# binary stays in /usr/bin like the source install's.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VORTELLE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The synopsis is the summary above; CPack indents these lines into the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Drag with a finger or the mouse to push a swirling two-dimensional fluid,
simulated on the graphics processor, and drop coloured dye into it, while
step sequencers play a generated tune that follows the fingers' speed.
Taps throw bursts of colour, an autopilot can stir by itself, and bloom,
sunrays, lens flare and chromatic aberration can be laid over the picture.")
include(CPack)
