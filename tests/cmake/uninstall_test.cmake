# cmake -DBUILD_DIR=... -DSTAGE_DIR=... -DPREFIX=... -P uninstall_test.cmake
# Installs the build twice into STAGE_DIR (DESTDIR, the configured prefix) over the
# folders a Debian system has there, one of them holding a file of another package,
# then uninstalls it with the build's uninstall target: every file and folder the
# install added goes, except a folder it made into which another package has since put
# a file; everything that was there before stays, empty folders and that file too.
file(REMOVE_RECURSE "${STAGE_DIR}")
set(root "${STAGE_DIR}${PREFIX}")
foreach(dir bin etc games include lib sbin share/man src)
  file(MAKE_DIRECTORY "${root}/${dir}")
endforeach()
file(WRITE "${root}/bin/another-program" "")

function(tree variable)
  file(GLOB_RECURSE paths LIST_DIRECTORIES true RELATIVE "${STAGE_DIR}" "${STAGE_DIR}/*")
  list(SORT paths)
  set(${variable} "${paths}" PARENT_SCOPE)
endfunction()

function(run what)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE_DIR} ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${output}")
  endif()
endfunction()

tree(before)
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
run("cmake --install, again" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
tree(installed)
if(NOT EXISTS "${root}/bin/nightfog")
  message(FATAL_ERROR "nothing installed")
endif()
# A folder the install made, which another package uses too.
set(shared "${root}/share/xscreensaver/config")
if(NOT IS_DIRECTORY "${shared}")
  message(FATAL_ERROR "${shared} was not installed into")
endif()
file(WRITE "${shared}/another-hack.xml" "")
tree(expected)
list(REMOVE_ITEM expected ${installed})
list(APPEND expected ${before})
string(REGEX REPLACE "^/" "" prefix_path "${PREFIX}")
list(APPEND expected "${prefix_path}/share/xscreensaver" "${prefix_path}/share/xscreensaver/config"
                     "${prefix_path}/share/xscreensaver/config/another-hack.xml")
list(REMOVE_DUPLICATES expected)
list(SORT expected)

run("the uninstall target" ${CMAKE_COMMAND} --build ${BUILD_DIR} --target uninstall)
tree(after)
if(NOT after STREQUAL expected)
  set(left ${after})
  list(REMOVE_ITEM left ${expected})
  set(lost ${expected})
  list(REMOVE_ITEM lost ${after})
  message(FATAL_ERROR "after the uninstall\n  left behind: ${left}\n  lost: ${lost}")
endif()
# Nothing is left to uninstall there.
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE_DIR}
                        ${CMAKE_COMMAND} --build ${BUILD_DIR} --target uninstall
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(status EQUAL 0)
  message(FATAL_ERROR "a second uninstall found something to remove")
endif()
