# Installing beside the two programs (which their own folders install) what a desktop expects of
# an application: the desktop entry, the AppStream metadata, the icon in the hicolor theme, the
# manual pages and the package's documentation; and packing it all as a Debian package:
# `cpack -G DEB` in the build folder.

set(ORBALON_PACKAGING ${CMAKE_CURRENT_LIST_DIR})
set(ORBALON_APP_ID org.orbalon.Orbalon)
set(ORBALON_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/orbalon)
# Installed folders as Debian has them, whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(FILES ${ORBALON_PACKAGING}/orbalon.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ORBALON_PACKAGING}/${ORBALON_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# AppStream names a screenshot only by a web address; the package holds the picture too, at the
# same path below share/orbalon as below the site, so what the metadata shows ships with it.
install(FILES ${CMAKE_SOURCE_DIR}/docs/screenshot.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/orbalon/screenshots)

# Manual pages and the changelog go compressed, without a time stamp, so that the package is the
# same from one build to the next.
set(ORBALON_COMPRESSED)
foreach(page IN ITEMS orbalon.1 orbalon-player.1 changelog)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND gzip -9 -n -c ${ORBALON_PACKAGING}/${page} > ${out}
    DEPENDS ${ORBALON_PACKAGING}/${page}
    VERBATIM)
  list(APPEND ORBALON_COMPRESSED ${out})
endforeach()
add_custom_target(orbalon-docs ALL DEPENDS ${ORBALON_COMPRESSED})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/orbalon.1.gz ${CMAKE_CURRENT_BINARY_DIR}/orbalon-player.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${ORBALON_PACKAGING}/copyright
        DESTINATION ${ORBALON_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbalon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vantrel")
set(CPACK_PACKAGE_CONTACT "Orbalon developers <dev@orbalon.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orbalon developers <dev@orbalon.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "browser and player front-end for a music collection")
set(CPACK_PACKAGE_DESCRIPTION
    "Choose an artist and an album of a collection of MP3 folders and see the\n\
album's cover, year, tracks and lyrics. orbalon-player, a small player\n\
without a window, plays them.\n\
.\n\
Licence: GPL-3.0-or-later.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps; what they start or load at run time
# is named here: xdg-open opens the media folders, and ALSA output without a sound server needs
# libout123's modules from mpg123.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "mpg123")

include(CPack)
