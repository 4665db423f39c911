# Run by cmake --install with NIGHTFOG_BIN_DIR and NIGHTFOG_HACK_DIR set: the hack is the
# program in bin reached through a relative link, one copy on disk, and the link stays
# right when the installed tree is moved or staged with DESTDIR.
foreach(dir NIGHTFOG_BIN_DIR NIGHTFOG_HACK_DIR)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()
file(RELATIVE_PATH target "${NIGHTFOG_HACK_DIR}" "${NIGHTFOG_BIN_DIR}/nightfog")
set(link "$ENV{DESTDIR}${NIGHTFOG_HACK_DIR}/nightfog")
message(STATUS "Installing: ${link} -> ${target}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${NIGHTFOG_HACK_DIR}")
file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
# As cmake lists what it installs: without DESTDIR.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${NIGHTFOG_HACK_DIR}/nightfog")
