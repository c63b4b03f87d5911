# What `cmake --install` places for a desktop: the entry, the icons, the
# AppStream metadata and the man page. One application id names them all.
include(GNUInstallDirs)
set(TAGLOOM_APP_ID "org.example.Tagloom")

install(FILES ${CMAKE_SOURCE_DIR}/data/${TAGLOOM_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/${TAGLOOM_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/tagloom.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${TAGLOOM_APP_ID}.svg)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/tagloom-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${TAGLOOM_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/tagloom.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/data/tagloom.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 RENAME tagloom-gen.1)
install(FILES ${CMAKE_SOURCE_DIR}/resources/help/help.rtf DESTINATION ${CMAKE_INSTALL_DOCDIR})
