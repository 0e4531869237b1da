# Installing beside the two programs (which their own folders install) the desktop entry and the
# icon, and packing it all as a Debian package: `cpack -G DEB` in the build folder.

install(FILES ${CMAKE_CURRENT_LIST_DIR}/orbalon.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# pixmaps takes an icon of any size; the picture may still be redrawn at another one.
install(FILES ${CMAKE_SOURCE_DIR}/resources/orbalon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbalon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vantrel")
set(CPACK_PACKAGE_CONTACT "Orbalon developers <orbalon@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "browser and player front-end for a music collection")
set(CPACK_PACKAGE_DESCRIPTION
    "Choose an artist and an album of a collection of MP3 folders and see the album's cover, \
year, tracks and lyrics. orbalon-player, a small player without a window, plays them.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The libraries the programs link come from dpkg-shlibdeps; what they start or load at run time
# is named here: xdg-open opens the media folders, and ALSA output without a sound server needs
# libout123's modules from mpg123.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "mpg123")

include(CPack)
