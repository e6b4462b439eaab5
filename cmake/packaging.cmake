# Installation and the Debian package orb-tarif: both programs in bin/, the
# menu entry with its icon, the AppStream metadata, a manual page for each
# program made from its own --help, the README and the example units of the
# nightly transfer. `cpack -G DEB` in a build configured with
# -DCMAKE_INSTALL_PREFIX=/usr (scripts/package.sh does it all) writes
# orb-tarif_VERSION_ARCH.deb, whose dependencies dpkg-shlibdeps takes from
# the libraries the programs link: what running needs, nothing to build.
include(GNUInstallDirs)

set(orb_app_id pl.orb_tarif.OrbTarif)
set(orb_man_dir ${CMAKE_CURRENT_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${orb_man_dir})

# The manual pages, remade whenever a program is.
foreach(prog_summary "orb-tarif|price list and ordering of car parts (desktop program)"
                     "orb-tarif-cli|data folders, tables, transfers and backups without windows")
  string(REPLACE "|" ";" parts "${prog_summary}")
  list(GET parts 0 prog)
  list(GET parts 1 summary)
  add_custom_command(
    OUTPUT ${orb_man_dir}/${prog}.1.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${prog}> -DNAME=${prog}
            "-DSUMMARY=${summary}" -DOUT=${orb_man_dir}/${prog}.1
            -P ${PROJECT_SOURCE_DIR}/cmake/help_to_man.cmake
    DEPENDS ${prog} ${PROJECT_SOURCE_DIR}/cmake/help_to_man.cmake
    COMMENT "Manual page of ${prog} from its --help"
    VERBATIM)
  list(APPEND orb_man_pages ${orb_man_dir}/${prog}.1.gz)
endforeach()
add_custom_target(orb_man_pages ALL DEPENDS ${orb_man_pages})

install(TARGETS orb-tarif orb-tarif-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${orb_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${orb_app_id}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${orb_app_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/orb-tarif.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
set(orb_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/orb-tarif)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${orb_doc_dir})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/examples/orb-tarif-transfer.service
              ${PROJECT_SOURCE_DIR}/packaging/examples/orb-tarif-transfer.timer
        DESTINATION ${orb_doc_dir}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orb-tarif)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "price list and parts ordering for the dealers and workshops of a car parts supplier")
set(CPACK_PACKAGE_DESCRIPTION
    "The supplier's parts catalogue searched at every keystroke, other suppliers' price lists
imported in nine formats, orders sent to the supplier's FTP server, vehicle sale reports and
the central bank's exchange rates (Polish interface). orb-tarif is the desktop program,
orb-tarif-cli sets up data folders, backs them up and runs the nightly transfer.")
set(CPACK_PACKAGE_CONTACT "Dravel-ORB_TARIF maintainers <orb-tarif@example.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the toolkit's
# platform plugins (the windows) and its Polish translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)
