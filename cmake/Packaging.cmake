# The Debian package: `cpack -G DEB` in the build folder gives loadwise_VERSION_ARCH.deb
# with the tree `cmake --install` writes, under /usr.
#
# Its run-time dependencies come from the libraries the programs link (dpkg-shlibdeps, from
# dpkg-dev). The type and desktop databases and the icon cache are refreshed by the file
# triggers of shared-mime-info, desktop-file-utils and the icon themes, which watch the
# folders the package writes into, so the package has no maintainer scripts of its own.

set(LW_PACKAGE_MAINTAINER "ZEV300 Loadwise maintainers <loadwise@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")
set(LW_PACKAGE_RELEASE 1 CACHE STRING "The Debian revision of the package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME loadwise)
set(CPACK_PACKAGE_VENDOR "ZEV300 Loadwise")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${LW_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "authoring tool for ZEV-300 card player projects")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Installed with DESTDIR: the desktop entry names the program by its path under /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME loadwise)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${LW_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LW_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SVG icon and the image formats Qt loads as plug-ins, not linked.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6svg6")
# The synopsis is the summary above; CPack indents these lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "ZEV300 Loadwise composes a card project for the ZEV-300 card player:
languages, speech titles with one MP3 file per language, music lists and
tracks, trigger and GPS assignments, playback attributes, chime, card
titles and the player's display texts. It saves the project as a card
file (*.crd3), imports an older model's card file and writes the
CompactFlash card.

The package holds the window (loadwise) and the same core without a
window for scripts (loadwise-cli).")

include(CPack)
