# `cpack -G DEB` in the build folder: a Debian package of what `cmake --install --prefix
# /usr` installs, named pictavo_VERSION_ARCH.deb. Its library dependencies are worked
# out by dpkg-shlibdeps; the programs the burner and the DVD authoring run are named
# here. The desktop's MIME, application and icon databases are brought up to date by
# the triggers of the packages that own them (dist/debian/triggers), not by a script.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pictavo)
set(CPACK_PACKAGE_VENDOR "Marovin Software")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PICTAVO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "photo albums made into slideshow movies and discs")
# The long description; CPack starts every line with the blank the control file needs.
set(CPACK_PACKAGE_DESCRIPTION
    "Pictavo keeps photos in albums and turns an album into a slideshow movie:\n"
    "every photo in a frame of the chosen template, with its name, its description\n"
    "and music. It makes movies for DVD-Video, Super Video CD and Video CD discs\n"
    "(NTSC or PAL), MPEG files for computers and MP4 files for computers, phones\n"
    "and televisions, and burns them on CDs and DVDs or saves disc images.\n"
    ".\n"
    "pictavo-export does the same from a shell, for scripts.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PICTAVO_WEB_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "dvdauthor, vcdimager, cdrdao, genisoimage")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/dist/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The same places as `cmake --install --prefix /usr`; DESTDIR tells the install step that
# a package is being made, so it leaves the desktop's databases to the triggers.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
