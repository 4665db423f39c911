# nightfog_add_test(NAME SOURCES src... [LIBS lib...] [PROPERTIES prop value...])
# One GoogleTest executable, its cases registered with CTest one by one (PROPERTIES are
# set on every case). Every case runs in a sandbox of its own (NIGHTFOG_TEST_SANDBOX):
# its own temporary and runtime folders, removed after it.
set(NIGHTFOG_TEST_SANDBOX ${CMAKE_CURRENT_LIST_DIR}/../tests/run_sandboxed)
function(nightfog_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${NIGHTFOG_TEST_SANDBOX})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "NIGHTFOG_SOURCE_DIR=${CMAKE_SOURCE_DIR}" ${T_PROPERTIES})
endfunction()
