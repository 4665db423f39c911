# nightfog_add_test(NAME SOURCES src... [LIBS lib...] [LABELS label...] [PROPERTIES prop value...])
# One GoogleTest executable, its cases registered with CTest one by one (PROPERTIES are
# set on every case). Every case runs in a sandbox of its own (NIGHTFOG_TEST_SANDBOX):
# its own temporary and runtime folders, removed after it. Every executable links the
# tests' support library (tests/support).
#
# Labels say what a case needs, so that a part of the suite runs alone (ctest -L unit):
#   unit      in-process code only: no built program, no server
#   headless  runs a built program (nightfog, nightfog-scene, nightfog-desktop) headless
#   x11       an X server of its own (Xvfb, Xephyr)
#   wayland   a Wayland compositor of its own (weston, sway)
#   idle      the idle watcher (on top of x11 or wayland)
#   web       the web build
# Without LABELS the label follows from LIBS: nightfog_westontest wayland, nightfog_xtest
# x11, nightfog_process headless, otherwise unit; LABELS names them all instead. A test
# with a source in an idle/ folder is also labelled idle.
set(NIGHTFOG_TEST_SANDBOX ${CMAKE_CURRENT_LIST_DIR}/../tests/run_sandboxed)
function(nightfog_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  if(NOT T_LABELS)
    if(nightfog_westontest IN_LIST T_LIBS)
      set(T_LABELS wayland)
    elseif(nightfog_xtest IN_LIST T_LIBS)
      set(T_LABELS x11)
    elseif(nightfog_process IN_LIST T_LIBS)
      set(T_LABELS headless)
    else()
      set(T_LABELS unit)
    endif()
  endif()
  foreach(source ${T_SOURCES})
    if(source MATCHES "(^|/)idle/" AND NOT idle IN_LIST T_LABELS)
      list(APPEND T_LABELS idle)
    endif()
  endforeach()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} nightfog_test_support
                        GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${NIGHTFOG_TEST_SANDBOX})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "NIGHTFOG_SOURCE_DIR=${CMAKE_SOURCE_DIR}" ${T_PROPERTIES})
  # The labels are set once the cases are known, by a script CTest reads after the
  # discovered list: a list of labels does not pass whole through the discovery.
  set(label_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${label_script}
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${T_LABELS}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_script})
endfunction()

# The same labels on a test made with add_test.
function(nightfog_label_test name)
  set_tests_properties(${name} PROPERTIES LABELS "${ARGN}")
endfunction()
