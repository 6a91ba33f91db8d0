# The Debian package (tools/package runs cpack). The programs are static and
# the terminfo database is essential, so it depends on nothing; more
# terminal descriptions and a print spooler for the calculator's tape are
# welcome.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorbel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Quarlan)
set(ZORBEL_PACKAGE_CONTACT "Quarlan <zorbel@quarlan.invalid>"
    CACHE STRING "Maintainer of the Debian package (name <address>)")
set(CPACK_PACKAGE_CONTACT ${ZORBEL_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_DESCRIPTION
    "zorbel shows a plain-text menu file as a framed full-screen menu with\n"
    "submenus, and ends with the number of the chosen line as its exit status,\n"
    "for the calling shell script to run that job and start it again. It\n"
    "reopens on the last submenu and line, shows the date and time while it\n"
    "waits and blanks an idle screen.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ncurses-term)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
