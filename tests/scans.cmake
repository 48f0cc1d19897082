# The scans held to the byte loop, in every build, the cross ones included.
add_executable(scan_test scan_test.cpp)
target_link_libraries(scan_test PRIVATE tavolozza_core tavolozza_options GTest::gtest_main)
gtest_discover_tests(scan_test DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
