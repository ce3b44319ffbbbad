# Installation and the Debian package (cpack -G DEB, or the "package" target).
include(GNUInstallDirs)
# cpack must not rebuild the whole tree (tests included) before packaging: scripts/package.sh
# builds what the package holds first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

install(TARGETS hrm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/hrm.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 22 24 32 48 64 128)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${size}x${size}/hrm.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual page, compressed as Debian wants it.
set(HRM_MANPAGE_GZ ${CMAKE_CURRENT_BINARY_DIR}/hrm.1.gz)
add_custom_command(OUTPUT ${HRM_MANPAGE_GZ}
                   COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/hrm.1 > ${HRM_MANPAGE_GZ}
                   DEPENDS ${CMAKE_CURRENT_LIST_DIR}/hrm.1 VERBATIM)
add_custom_target(hrm_manpage ALL DEPENDS ${HRM_MANPAGE_GZ})
install(FILES ${HRM_MANPAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/LICENSES/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/icon-licenses)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hrm)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "HRM")
set(CPACK_PACKAGE_CONTACT "HRM maintainers <hrm@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personnel office program (employees, contracts, pay sheets)")
set(CPACK_PACKAGE_DESCRIPTION "Keeps a company's employee files, transfers, awards, training, leave, assessments,\ncontracts and pay sheets, in an SQLite file or on a PostgreSQL server. Chinese user interface.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the library scan cannot find them: the database drivers, Qt's own
# Chinese texts and the fonts the windows and reports use.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, qt6-translations-l10n, fonts-noto-cjk, fonts-arphic-ukai, fonts-arphic-uming")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql")
include(CPack)
