# Per generator: the Debian package installs into /usr with the lab's default keyword list in
# /etc/varmo-mini; the portable tarball is the program folder alone.
# The version the launcher compares with a user's copy is the package's own.
set(ENV{VARMO_PACKAGE_VERSION} "${CPACK_PACKAGE_VERSION}")
if(CPACK_GENERATOR STREQUAL "DEB")
    if(CPACK_DEBIAN_PACKAGE_RELEASE)
        set(ENV{VARMO_PACKAGE_VERSION} "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
    endif()
    set(ENV{VARMO_PACKAGE} deb)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
elseif(CPACK_GENERATOR STREQUAL "TGZ")
    set(ENV{VARMO_PACKAGE} portable)
    set(CPACK_PACKAGING_INSTALL_PREFIX /)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
    set(CPACK_PACKAGE_FILE_NAME varmo-mini-${CPACK_PACKAGE_VERSION}-portable)
endif()
