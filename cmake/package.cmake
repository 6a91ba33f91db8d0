# The Debian package (tools/package runs cpack). It is made from a build
# configured as tools/package does it: -DCMAKE_INSTALL_PREFIX=/usr (the
# folder huepatch's help file is fixed to at build time) and
# -DZORBEL_STATIC=OFF (the programs link libtinfo and the C++ runtime as
# shared libraries; Depends comes from dpkg-shlibdeps) and
# -DZORBEL_DEB_BUILDFLAGS=ON (Debian's hardening flags). More terminal
# descriptions and a print spooler for the calculator's tape are welcome.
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
    "waits and blanks an idle screen.\n"
    ".\n"
    "huepatch edits the colour file (ZORBEL.VID) that zorbel reads, on one\n"
    "screen drawn in the colours being edited.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped in cmake/package_files.cmake as dh_strip does it (no .comment).
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_files.cmake)
set(CPACK_ZORBEL_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_ZORBEL_STATIC ${ZORBEL_STATIC})
set(CPACK_ZORBEL_SANITIZE ${ZORBEL_SANITIZE})
set(CPACK_ZORBEL_DEB_BUILDFLAGS ${ZORBEL_DEB_BUILDFLAGS})
find_program(ZORBEL_STRIP NAMES strip)
set(CPACK_ZORBEL_STRIP ${ZORBEL_STRIP})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ncurses-term)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The colour file of every user without one of their own, which the
# administrator may change (cmake/package_files.cmake puts it in place):
# a conffile, kept over upgrades.
set(CPACK_ZORBEL_SYSTEM_VID ${CMAKE_SOURCE_DIR}/examples/ZORBEL.VID)
file(WRITE ${CMAKE_BINARY_DIR}/generated/conffiles "/etc/xdg/zorbel/ZORBEL.VID\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/generated/conffiles)
include(CPack)

# The copyright (machine-readable, as Debian wants it) and a Debian
# changelog of the version, gzip -9n as Debian installs it; "cmake
# --install" puts them in share/doc/zorbel too.
configure_file(cmake/changelog.in ${CMAKE_BINARY_DIR}/generated/changelog @ONLY)
execute_process(COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/generated/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/generated/changelog.gz
                COMMAND_ERROR_IS_FATAL ANY)
install(FILES cmake/copyright ${CMAKE_BINARY_DIR}/generated/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
