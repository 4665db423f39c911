# cmake --graphviz=FILE.dot: the modules and their imports, one file, without the test
# and benchmark programs or the system's libraries.
set(GRAPHVIZ_GRAPH_NAME "nightfog modules")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "_test$" "^bench_" "^fuzz_" "^nightfog_process$" "^nightfog_test_support$" "^nightfog_xtest$" "^nightfog_westontest$" "gtest" "gmock")
