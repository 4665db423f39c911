# cmake --install: the programs in bin (the saver, the scene tool, the Desktop dialog),
# their display drivers and the idle watcher in lib/nightfog, a link to the saver as the hack where a
# screen-saver daemon of the XScreenSaver kind looks for hacks (libexec/xscreensaver)
# with its settings description where that daemon's settings tool looks
# (share/xscreensaver/config), the menu entry for desktop screen savers, the man pages,
# the documents and the idle timer's autostart entry.
set(NIGHTFOG_HACK_DIR "${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver"
    CACHE STRING "Where screen-saver hacks are installed, relative to the prefix")
set(NIGHTFOG_HACK_CONFIG_DIR "${CMAKE_INSTALL_DATADIR}/xscreensaver/config"
    CACHE STRING "Where the hacks' settings descriptions are installed, relative to the prefix")

# Every folder installed into: the uninstall removes those of them (and their parents)
# that the install made and that are left empty (cmake/InstallRecord.cmake).
set(NIGHTFOG_RECORD_DIR ${CMAKE_BINARY_DIR}/install-records)
set(install_dirs ${CMAKE_INSTALL_BINDIR} ${WIN16_DRIVER_DIR} ${NIGHTFOG_HACK_DIR}
    ${NIGHTFOG_HACK_CONFIG_DIR} ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_MANDIR}/man6
    ${CMAKE_INSTALL_DOCDIR}/docs ${CMAKE_INSTALL_DATADIR}/nightfog
    ${CMAKE_INSTALL_DATADIR}/applications/screensavers)
install(CODE "set(NIGHTFOG_RECORD_DIR \"${NIGHTFOG_RECORD_DIR}\")
  set(NIGHTFOG_INSTALL_DIRS \"${install_dirs}\")
  set(NIGHTFOG_RECORD_STEP start)")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallRecord.cmake)

install(TARGETS nightfog nightfog-scene nightfog-desktop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The hack is a link to the program in bin (cmake/InstallHackLink.cmake).
install(CODE "set(NIGHTFOG_BIN_DIR \"${CMAKE_INSTALL_BINDIR}\")
  set(NIGHTFOG_HACK_DIR \"${NIGHTFOG_HACK_DIR}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallHackLink.cmake)
# The display driver modules, where the program looks for them (WIN16_DRIVER_DIR).
get_property(display_drivers GLOBAL PROPERTY WIN16_DISPLAY_DRIVERS)
if(display_drivers)
  install(TARGETS ${display_drivers} LIBRARY DESTINATION ${WIN16_DRIVER_DIR})
endif()
# The idle watcher that --idle becomes, beside them (it is found as they are).
install(TARGETS win16-idle RUNTIME DESTINATION ${WIN16_DRIVER_DIR})

set(freedesktop_dir ${CMAKE_SOURCE_DIR}/resources/freedesktop)
set(man_dir ${CMAKE_SOURCE_DIR}/resources/man)
install(FILES ${freedesktop_dir}/nightfog.xml DESTINATION ${NIGHTFOG_HACK_CONFIG_DIR})
# The man pages carry the project's version, written in when configuring.
foreach(page nightfog.6 nightfog-scene.1 nightfog-desktop.1)
  configure_file(${man_dir}/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/man/nightfog.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/man/nightfog-scene.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/man/nightfog-desktop.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The documents a user of the package reads: share/doc/nightfog. The developer's manual
# (docs/HACKING.md) and its pictures stay in the sources.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/NEWS
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The pictures the README shows, where its links find them.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/README.md)
file(READ ${CMAKE_SOURCE_DIR}/README.md readme)
string(REGEX MATCHALL "!\\[[^]]*\\]\\(docs/[^)]+\\)" readme_pictures "${readme}")
list(TRANSFORM readme_pictures REPLACE "^.*\\(docs/([^)]+)\\)$" "${CMAKE_SOURCE_DIR}/docs/\\1")
list(REMOVE_DUPLICATES readme_pictures)
install(FILES ${readme_pictures} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
# The idle timer's autostart entry, not enabled for anyone: each user who wants it copies
# it to ~/.config/autostart (see the README).
install(FILES ${freedesktop_dir}/nightfog-idle.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/nightfog)
# The menu entry names the hack by its full path, which the prefix given to
# cmake --install decides: it is written at install time.
set(desktop_entry ${CMAKE_BINARY_DIR}/nightfog.desktop)
install(CODE "
  if(IS_ABSOLUTE \"${NIGHTFOG_HACK_DIR}\")
    set(NIGHTFOG_HACK_PATH \"${NIGHTFOG_HACK_DIR}/nightfog\")
  else()
    set(NIGHTFOG_HACK_PATH \"\${CMAKE_INSTALL_PREFIX}/${NIGHTFOG_HACK_DIR}/nightfog\")
  endif()
  configure_file(\"${freedesktop_dir}/nightfog.desktop.in\" \"${desktop_entry}\" @ONLY)
")
install(FILES ${desktop_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)

# Last: the record of what was installed, for the uninstall.
install(CODE "set(NIGHTFOG_RECORD_STEP end)")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallRecord.cmake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Uninstall.cmake.in ${CMAKE_BINARY_DIR}/uninstall.cmake @ONLY)
add_custom_target(uninstall COMMAND ${CMAKE_COMMAND} -P ${CMAKE_BINARY_DIR}/uninstall.cmake VERBATIM)
