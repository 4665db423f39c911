# nightfog_add_test(NAME SOURCES src... [LIBS lib...])
# One GoogleTest executable, its cases registered with CTest one by one.
function(nightfog_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "NIGHTFOG_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
