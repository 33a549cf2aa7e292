# Installing and packaging the program folder.
#
# The program finds everything it uses (keyword list, launchers, icon, documents) beside its
# own real path, so these go into one folder: /usr/lib/varmo-mini for `cmake --install` and
# the Debian package, the top of the tarball for the portable folder. Which one is decided
# when the install runs, from VARMO_PACKAGE in the environment ("deb", "portable" or unset),
# which the packaging configuration (packaging/cpack_project.cmake) sets per generator.
#
# A system-wide install gives each user a program folder of their own: /usr/bin/varmo-mini is
# the launcher packaging/varmo-mini, which copies the installed folder into the user's data
# folder (again when the version in share/varmo-mini/version changes), seeds it with the lab's
# defaults from /etc/varmo-mini and starts the copy. In the installed folder, key_java.ini and
# jdk.ini are links to those defaults, for when the program has to start from there, and the
# marker .launcher names the launcher (the launcher marks the users' copies the same way).

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Install prefix" FORCE)
endif()

# The program's version; the Debian package adds its own revision, which counts changes of the
# packaging alone (the launcher, the lab's defaults).
set(CPACK_PACKAGE_VERSION 2.0.01)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)

install(CODE "set(VARMO_DEFAULT_VERSION \"${CPACK_PACKAGE_VERSION}\")")
install(CODE [[
    set(VARMO_PACKAGE "$ENV{VARMO_PACKAGE}")
    if(VARMO_PACKAGE STREQUAL "portable")
        set(VARMO_PROGRAM_DIR ".")
    else()
        set(VARMO_PROGRAM_DIR "lib/varmo-mini")
    endif()
    # The lab's defaults: /etc for the /usr prefix, PREFIX/etc otherwise (the launcher finds
    # them by the same rule from its own place).
    if(CMAKE_INSTALL_PREFIX MATCHES "^(.*)/usr$")
        set(VARMO_ETC_DIR "${CMAKE_MATCH_1}/etc/varmo-mini")
    else()
        set(VARMO_ETC_DIR "${CMAKE_INSTALL_PREFIX}/etc/varmo-mini")
    endif()
    # The version the launcher compares with the one recorded in a user's copy; a package
    # built with another version (cpack -D CPACK_PACKAGE_VERSION=...) records that one, and
    # the Debian package records its full version, revision included.
    set(VARMO_VERSION "$ENV{VARMO_PACKAGE_VERSION}")
    if(VARMO_VERSION STREQUAL "")
        set(VARMO_VERSION "${VARMO_DEFAULT_VERSION}")
    endif()
]])

install(TARGETS Varmo-mini RUNTIME DESTINATION "\${VARMO_PROGRAM_DIR}")
set(VARMO_BESIDE_OTHERS ${VARMO_BESIDE})
list(REMOVE_ITEM VARMO_BESIDE_OTHERS share/key_java.ini)
if(VARMO_BESIDE_OTHERS)
    install(FILES ${VARMO_BESIDE_OTHERS} DESTINATION "\${VARMO_PROGRAM_DIR}")
endif()
install(PROGRAMS ${VARMO_LAUNCHERS} DESTINATION "\${VARMO_PROGRAM_DIR}")
install(FILES ${CMAKE_BINARY_DIR}/bin/Varmo.png DESTINATION "\${VARMO_PROGRAM_DIR}")
install(FILES ${VARMO_DOCS} DESTINATION "\${VARMO_PROGRAM_DIR}/doc")
if(VARMO_BESIDE_EXTRA)
    install(FILES ${VARMO_BESIDE_EXTRA} DESTINATION "\${VARMO_PROGRAM_DIR}")
endif()

# The desktop's side: the command, the menu entry and its icon (not in the portable folder),
# and the package's own documents.
set(VARMO_MENU_ENTRY ${CMAKE_SOURCE_DIR}/packaging/varmo-mini.desktop)
set(VARMO_APP_ICON ${CMAKE_BINARY_DIR}/bin/Varmo.png)
set(VARMO_COPYRIGHT ${CMAKE_SOURCE_DIR}/packaging/copyright)
set(VARMO_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
set(VARMO_KEYLIST ${CMAKE_SOURCE_DIR}/share/key_java.ini)
set(VARMO_COMMAND ${CMAKE_SOURCE_DIR}/packaging/varmo-mini)
set(VARMO_ETC_README ${CMAKE_SOURCE_DIR}/packaging/etc-README)
set(VARMO_ARCHIVE_MAKER ${CMAKE_SOURCE_DIR}/tools/checker/make-check-archive)
add_custom_command(OUTPUT ${VARMO_CHANGELOG_GZ}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh ${CMAKE_SOURCE_DIR}/packaging/changelog
            ${VARMO_CHANGELOG_GZ}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(varmo_changelog ALL DEPENDS ${VARMO_CHANGELOG_GZ})

install(CODE "
    set(VARMO_MENU_ENTRY \"${VARMO_MENU_ENTRY}\")
    set(VARMO_APP_ICON \"${VARMO_APP_ICON}\")
    set(VARMO_COPYRIGHT \"${VARMO_COPYRIGHT}\")
    set(VARMO_CHANGELOG_GZ \"${VARMO_CHANGELOG_GZ}\")
    set(VARMO_KEYLIST \"${VARMO_KEYLIST}\")
    set(VARMO_COMMAND \"${VARMO_COMMAND}\")
    set(VARMO_ETC_README \"${VARMO_ETC_README}\")
    set(VARMO_ARCHIVE_MAKER \"${VARMO_ARCHIVE_MAKER}\")
")
install(CODE [[
    if(VARMO_PACKAGE STREQUAL "portable")
        # The portable folder is the user's own: the keyword list lies in it.
        file(INSTALL "${VARMO_KEYLIST}" DESTINATION "${CMAKE_INSTALL_PREFIX}")
    else()
        file(INSTALL "${VARMO_COMMAND}" DESTINATION "${CMAKE_INSTALL_PREFIX}/bin"
             FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE)
        file(WRITE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/varmo-mini/version"
             "${VARMO_VERSION}\n")
        # What the package's maintainer script makes the checker's class-data archives with.
        file(INSTALL "${VARMO_ARCHIVE_MAKER}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/varmo-mini"
             FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE)
        file(INSTALL "${VARMO_KEYLIST}" DESTINATION "${VARMO_ETC_DIR}")
        file(INSTALL "${VARMO_ETC_README}" DESTINATION "${VARMO_ETC_DIR}" RENAME README)
        # file(INSTALL) adds DESTDIR itself; the links are made by hand, so they get it here.
        # CPack installs below its own staging folder; the package's links name /etc.
        if(VARMO_PACKAGE STREQUAL "deb")
            set(VARMO_ETC_TARGET /etc/varmo-mini)
        else()
            set(VARMO_ETC_TARGET "${VARMO_ETC_DIR}")
        endif()
        # The marker by which the program knows that its folder is started through the
        # launcher: its desktop entry then starts the launcher, not the folder's program. The
        # package's names /usr/bin, as its links name /etc.
        if(VARMO_PACKAGE STREQUAL "deb")
            set(VARMO_LAUNCHER_PATH /usr/bin/varmo-mini)
        else()
            set(VARMO_LAUNCHER_PATH "${CMAKE_INSTALL_PREFIX}/bin/varmo-mini")
        endif()
        set(marker "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/varmo-mini/.launcher")
        message(STATUS "Installing: ${marker}")
        file(WRITE "${marker}" "${VARMO_LAUNCHER_PATH}\n")
        foreach(name key_java.ini jdk.ini)
            set(link "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/varmo-mini/${name}")
            message(STATUS "Installing: ${link}")
            file(REMOVE "${link}")
            file(CREATE_LINK "${VARMO_ETC_TARGET}/${name}" "${link}" SYMBOLIC)
        endforeach()
        file(INSTALL "${VARMO_MENU_ENTRY}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
        file(INSTALL "${VARMO_APP_ICON}"
             DESTINATION "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/128x128/apps"
             RENAME varmo-mini.png)
        if(VARMO_PACKAGE STREQUAL "deb")
            # A package with a revision of its own keeps its changelog as the Debian one.
            file(INSTALL "${VARMO_COPYRIGHT}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/doc/varmo-mini")
            file(INSTALL "${VARMO_CHANGELOG_GZ}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/doc/varmo-mini"
                 RENAME changelog.Debian.gz)
        endif()
    endif()
]])

# Packages: `cpack -G DEB` (or `cmake --build build --target package`) and `cpack -G TGZ`.
set(CPACK_PACKAGE_NAME varmo-mini)
set(CPACK_PACKAGE_VENDOR "команда Varmo-mini")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Java source editor for school lessons")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/packaging/cpack_project.cmake)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Varmo-mini team <varmo-mini@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: Qt's Russian texts and the editor font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "default-jdk | openjdk-17-jdk, xterm | x-terminal-emulator, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "openjfx, chromium")
# The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; CPack indents these lines and marks the
# empty one as a paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[Varmo-mini is a small desktop editor for Java source files, made for
teaching programming at school. A pupil opens or creates one .java file,
edits it with syntax highlighting and word completion, and compiles and
runs it with the JDK installed on the machine, directly or through small
bash scripts shown in a terminal window.

It also builds jars with manifests, writes launcher settings, finds the
modules a program needs with jdeps, writes a jlink runtime script, runs
JavaFX, Swing, applet and JShell programs, and exports HTML. Every text
of the program is Russian.]=])
# postinst also makes the checker's class-data archives in /var/cache/varmo-mini, again when a
# JDK in /usr/lib/jvm changes (triggers); prerm and postrm remove them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/packaging/conffiles ${CMAKE_SOURCE_DIR}/packaging/preinst
    ${CMAKE_SOURCE_DIR}/packaging/postinst ${CMAKE_SOURCE_DIR}/packaging/prerm
    ${CMAKE_SOURCE_DIR}/packaging/postrm ${CMAKE_SOURCE_DIR}/packaging/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
