# cmake -DBUILD_DIR=... -DSTAGE_DIR=... -P install_test.cmake
# Installs the build with the prefix /usr into STAGE_DIR through DESTDIR and checks what
# lands there: each program once in bin, the hack a relative link to it, the man pages.
file(REMOVE_RECURSE "${STAGE_DIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE_DIR}
          ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

set(root "${STAGE_DIR}/usr")
foreach(file bin/nightfog bin/nightfog-scene share/man/man6/nightfog.6
             share/man/man1/nightfog-scene.1 share/xscreensaver/config/nightfog.xml
             share/applications/screensavers/nightfog.desktop)
  if(NOT EXISTS "${root}/${file}" OR IS_SYMLINK "${root}/${file}")
    message(FATAL_ERROR "${file} is not installed as a file")
  endif()
endforeach()

set(hack "${root}/libexec/xscreensaver/nightfog")
if(NOT IS_SYMLINK "${hack}")
  message(FATAL_ERROR "the hack is not a link: a second copy of the program")
endif()
file(READ_SYMLINK "${hack}" target)
if(NOT target STREQUAL "../../bin/nightfog")
  message(FATAL_ERROR "the hack links to ${target}, not relatively to bin/nightfog")
endif()
file(REAL_PATH "${hack}" resolved)
file(REAL_PATH "${root}/bin/nightfog" program)
if(NOT resolved STREQUAL program)
  message(FATAL_ERROR "the hack resolves to ${resolved}, not ${program}")
endif()

file(READ "${root}/share/applications/screensavers/nightfog.desktop" entry)
if(NOT entry MATCHES "/usr/libexec/xscreensaver/nightfog")
  message(FATAL_ERROR "the menu entry does not name the installed hack:\n${entry}")
endif()
