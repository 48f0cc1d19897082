# The results tests/skips_test.py holds tests/skips.py to, as each ctest
# writes them: a tiny project of every kind of test that passes or does not
# run (a pass, GoogleTest's GTEST_SKIP and DISABLED_, a "skipped: <reason>"
# of the tree's own kind, SKIP_RETURN_CODE, ctest's DISABLED), configured,
# built and run by each CMake named, in a temporary folder; ctest's JUnit
# and its own output land here as ctest-<version>.xml and .txt, the
# folder's path in them made /tmp/shapes:
#   cmake "-DCMAKES=<folder of a cmake and ctest>;..." -P tests/skips/shapes.cmake
# CI's are 3.22.1 (../shared/tools), Debian's 3.25.1 and 4.3.1
# (/opt/cmake-4.3.1/bin). Needs Debian's libgtest-dev.
cmake_minimum_required(VERSION 3.22...4.3)

if(NOT CMAKES)
  message(FATAL_ERROR "usage: cmake \"-DCMAKES=<folder of a cmake and ctest>;...\" -P tests/skips/shapes.cmake")
endif()
string(RANDOM LENGTH 8 tag)
set(work /tmp/tavolozza-shapes.${tag})
file(MAKE_DIRECTORY ${work}/src)
# The reasons hold XML's escapes and a semicolon, which the reader must
# give back as they were printed.
file(WRITE ${work}/src/CMakeLists.txt [=[
cmake_minimum_required(VERSION 3.22)
project(shapes CXX)
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)
add_executable(shapes_test shapes_test.cpp)
target_link_libraries(shapes_test PRIVATE GTest::gtest_main)
gtest_discover_tests(shapes_test)
add_test(NAME Plain.Passes COMMAND ${CMAKE_COMMAND} -E echo "fine")
add_test(NAME Plain.SkipsSaying COMMAND ${CMAKE_COMMAND} -E echo "skipped: a <pty> & \"tty\"; none")
set_tests_properties(Plain.SkipsSaying PROPERTIES SKIP_REGULAR_EXPRESSION "skipped:")
add_test(NAME Plain.SkipsByStatus COMMAND sh -c "exit 77")
set_tests_properties(Plain.SkipsByStatus PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME Plain.Disabled COMMAND ${CMAKE_COMMAND} -E echo "never")
set_tests_properties(Plain.Disabled PROPERTIES DISABLED TRUE)
]=])
file(WRITE ${work}/src/shapes_test.cpp [=[
#include <gtest/gtest.h>
TEST(Shapes, Passes) { SUCCEED(); }
TEST(Shapes, Skips) { GTEST_SKIP() << "no tracer here: <ptrace> & \"co\"; denied"; }
TEST(Shapes, DISABLED_Waits) {}
]=])

foreach(bin IN LISTS CMAKES)
  execute_process(COMMAND ${bin}/ctest --version OUTPUT_VARIABLE version COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "[0-9]+\\.[0-9]+" version "${version}")
  set(tree ${work}/build-${version})
  execute_process(COMMAND ${bin}/cmake -S ${work}/src -B ${tree} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${bin}/cmake --build ${tree} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${bin}/ctest --test-dir ${tree} --output-junit ${work}/ctest.xml
    OUTPUT_FILE ${work}/ctest.txt ERROR_FILE ${work}/ctest.txt COMMAND_ERROR_IS_FATAL ANY)
  foreach(kind xml txt)
    file(READ ${work}/ctest.${kind} said)
    string(REPLACE "${work}" "/tmp/shapes" said "${said}")
    file(WRITE ${CMAKE_CURRENT_LIST_DIR}/ctest-${version}.${kind} "${said}")
  endforeach()
  message("ctest ${version}: ${CMAKE_CURRENT_LIST_DIR}/ctest-${version}.xml and .txt")
endforeach()
file(REMOVE_RECURSE ${work})
