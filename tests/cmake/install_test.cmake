# cmake -DBUILD_DIR=... -DSTAGE_DIR=... -DBIN_DIR=... -DMAN_DIR=... -DDATA_DIR=...
#       -DHACK_DIR=... -DHACK_CONFIG_DIR=... -P install_test.cmake
# Installs the build with the prefix /usr into STAGE_DIR through DESTDIR and checks what
# lands there: each program once in bin, the hack a relative link to it, the man pages;
# then uninstalls it.
file(REMOVE_RECURSE "${STAGE_DIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE_DIR}
          ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

# Where a folder lands: relative ones under the prefix, absolute ones as they are.
function(staged variable dir)
  if(IS_ABSOLUTE "${dir}")
    set(${variable} "${STAGE_DIR}${dir}" PARENT_SCOPE)
  else()
    set(${variable} "${STAGE_DIR}/usr/${dir}" PARENT_SCOPE)
  endif()
endfunction()
staged(bin "${BIN_DIR}")
staged(man "${MAN_DIR}")
staged(data "${DATA_DIR}")
staged(hack_dir "${HACK_DIR}")
staged(hack_config "${HACK_CONFIG_DIR}")

set(entry "${data}/applications/screensavers/nightfog.desktop")
foreach(file "${bin}/nightfog" "${bin}/nightfog-scene" "${bin}/nightfog-desktop"
             "${man}/man6/nightfog.6" "${man}/man1/nightfog-scene.1" "${man}/man1/nightfog-desktop.1" "${hack_config}/nightfog.xml" "${entry}")
  if(NOT EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(FATAL_ERROR "${file} is not installed as a file")
  endif()
endforeach()

set(hack "${hack_dir}/nightfog")
if(NOT IS_SYMLINK "${hack}")
  message(FATAL_ERROR "the hack is not a link: a second copy of the program")
endif()
file(READ_SYMLINK "${hack}" target)
if(IS_ABSOLUTE "${target}")
  message(FATAL_ERROR "the hack links to ${target}, an absolute path that staging breaks")
endif()
file(REAL_PATH "${hack}" resolved)
file(REAL_PATH "${bin}/nightfog" program)
if(NOT resolved STREQUAL program)
  message(FATAL_ERROR "the hack resolves to ${resolved}, not ${program}")
endif()

string(REPLACE "${STAGE_DIR}" "" installed_hack "${hack}")
file(READ "${entry}" text)
string(FIND "${text}" "Exec=${installed_hack} " at)
if(at EQUAL -1)
  message(FATAL_ERROR "the menu entry does not name the installed hack ${installed_hack}:\n${text}")
endif()

# The documents, as they are in the sources, under share/doc/nightfog: the README, the
# licence, the news and the pictures the README shows, and nothing else (the developer's
# manual stays in the sources).
staged(doc "${DOC_DIR}")
file(READ "${SOURCE_DIR}/README.md" readme)
string(REGEX MATCHALL "!\\[[^]]*\\]\\(docs/[^)]+\\)" pictures "${readme}")
list(TRANSFORM pictures REPLACE "^.*\\((docs/[^)]+)\\)$" "\\1")
list(REMOVE_DUPLICATES pictures)
if(NOT pictures)
  message(FATAL_ERROR "no picture found in the README's links")
endif()
set(expected README.md LICENSE NEWS ${pictures})
file(GLOB_RECURSE installed_docs RELATIVE "${doc}" "${doc}/*")
list(SORT expected)
list(SORT installed_docs)
if(NOT installed_docs STREQUAL expected)
  message(FATAL_ERROR "${doc} holds\n  ${installed_docs}\nnot the README, LICENSE, NEWS and the README's pictures:\n  ${expected}")
endif()
foreach(name ${expected})
  if(NOT EXISTS "${doc}/${name}")
    message(FATAL_ERROR "${name} is not installed into ${doc}")
  endif()
  file(SHA256 "${doc}/${name}" installed)
  file(SHA256 "${SOURCE_DIR}/${name}" source)
  if(NOT installed STREQUAL source)
    message(FATAL_ERROR "${doc}/${name} is not the ${name} of the sources")
  endif()
endforeach()

# Both man pages carry the project's version, as --version does.
foreach(page "${man}/man6/nightfog.6" "${man}/man1/nightfog-scene.1")
  file(STRINGS "${page}" title REGEX "^\\.TH ")
  string(FIND "${title}" "\"nightfog ${VERSION}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${page} does not carry the version ${VERSION}: ${title}")
  endif()
endforeach()

# The uninstall of that install, with its prefix given: the stage was made by the
# install, so nothing of it is left.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE_DIR}
          ${CMAKE_COMMAND} -DPREFIX=/usr -P ${BUILD_DIR}/uninstall.cmake
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR EXISTS "${STAGE_DIR}")
  file(GLOB_RECURSE left LIST_DIRECTORIES true "${STAGE_DIR}/*")
  message(FATAL_ERROR "the uninstall (${status}) left ${left}:\n${output}")
endif()
