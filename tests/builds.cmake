# The trees where the project's users build it, each showing what no other
# tree does, one a test labelled builds (tests/CMakeLists.txt registers them
# under TAVOLOZZA_TEST_BUILDS):
#   cmake -DBUILD=<name> -DSOURCE=<top of the tree> -DWORK=<folder>
#         [-DOLD_CMAKE=<folder of CMake 3.22's cmake and ctest>] -P tests/builds.cmake
# BUILD is one of the functions build_<name> below. Each works in WORK
# alone, emptied first; its trees' tests are held to tests/skips.cmake. The
# jobs are CMAKE_BUILD_PARALLEL_LEVEL's and CTEST_PARALLEL_LEVEL's, as the
# caller sets them.
cmake_minimum_required(VERSION 3.22...4.3)

foreach(var BUILD SOURCE WORK)
  if("${${var}}" STREQUAL "")
    message(FATAL_ERROR "usage: cmake -DBUILD=<name> -DSOURCE=<top> -DWORK=<folder> [-DOLD_CMAKE=<folder>] "
      "-P tests/builds.cmake")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(cmake ${CMAKE_COMMAND})
get_filename_component(bin ${CMAKE_COMMAND} DIRECTORY)
set(ctest ${bin}/ctest)
set(cpack ${bin}/cpack)

# Runs the command that follows, shown; its output is shown too, and a
# failure ends the test.
function(run)
  string(REPLACE ";" " " shown "${ARGN}")
  message("$ ${shown}")
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${shown}")
  endif()
endfunction()

# The tree's tests, their JUnit held to tests/skips.cmake as tree `as`;
# what follows goes to ctest.
function(tests tree as)
  run(${ctest} --test-dir ${tree} --output-on-failure --no-tests=error --output-junit ctest-results.xml ${ARGN})
  run(${cmake} -DTREE=${as} -DRESULTS=${tree}/ctest-results.xml -P ${SOURCE}/tests/skips.cmake)
endfunction()

# A cross tree made by its toolchain file alone, as a preset needs a newer
# CMake than the oldest tried (3.22.1, where OLD_CMAKE has it): arm64's
# program linked dynamically, which the emulator finds the target's C
# library for (cmake/linux-gnu.cmake) and Target.IsWhatItClaims wants so.
function(build_arm64_dynamic)
  if(OLD_CMAKE)
    set(cmake ${OLD_CMAKE}/cmake)
    set(ctest ${OLD_CMAKE}/ctest)
  endif()
  execute_process(COMMAND ${cmake} --version)
  run(${cmake} -S ${SOURCE} -B ${WORK}/tree -DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/aarch64-linux-gnu.cmake
    -DTAVOLOZZA_STATIC=OFF -DTAVOLOZZA_WERROR=ON)
  run(${cmake} --build ${WORK}/tree)
  tests(${WORK}/tree arm64-dynamic)
endfunction()

# Ubuntu 22.04's compilers, the oldest the project builds with, warnings
# as errors.
function(old_compiler compiler)
  run(${cmake} -S ${SOURCE} -B ${WORK}/tree -DCMAKE_CXX_COMPILER=${compiler} -DTAVOLOZZA_WERROR=ON)
  run(${cmake} --build ${WORK}/tree)
  tests(${WORK}/tree ${compiler})
endfunction()
function(build_gcc_11)
  old_compiler(g++-11)
endfunction()
function(build_clang_13)
  old_compiler(clang++-13)
endfunction()

# A multi-config tree builds, tests and packages one configuration at a
# time, and writes what it says of it into a folder of its name.
function(build_ninja_multi_config)
  run(${cmake} -S ${SOURCE} -B ${WORK}/tree -G "Ninja Multi-Config" -DTAVOLOZZA_WERROR=ON)
  run(${cmake} --build ${WORK}/tree --config Release)
  tests(${WORK}/tree multi-config -C Release)
  execute_process(COMMAND ${cpack} -C Release -G DEB WORKING_DIRECTORY ${WORK}/tree COMMAND_ERROR_IS_FATAL ANY)
  file(STRINGS ${WORK}/tree/Release/tavolozza-facts.txt deb REGEX "^deb=")
  string(REGEX REPLACE "^deb=" "" deb "${deb}")
  if(NOT EXISTS "${WORK}/tree/${deb}")
    message(FATAL_ERROR "cpack -C Release made no ${deb}")
  endif()
  execute_process(COMMAND dpkg-deb -f ${WORK}/tree/${deb} Depends COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# A Windows tree built on Windows itself (MSYS2's), where CMake is not
# cross-compiling, against a GoogleTest built for mingw from Debian's
# sources and installed into a prefix, as a Windows machine's would be;
# a cross tree would build GoogleTest from its sources instead.
function(build_windows_native)
  set(toolchain ${SOURCE}/cmake/mingw-w64-x86_64.cmake)
  run(${cmake} -S /usr/src/googletest -B ${WORK}/googletest -DCMAKE_TOOLCHAIN_FILE=${toolchain}
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX=${WORK}/prefix)
  run(${cmake} --build ${WORK}/googletest)
  run(${cmake} --install ${WORK}/googletest)
  run(${cmake} -S ${SOURCE} -B ${WORK}/tree -DCMAKE_TOOLCHAIN_FILE=${toolchain}
    -DCMAKE_PROJECT_TOP_LEVEL_INCLUDES=${SOURCE}/cmake/windows-native.cmake -DCMAKE_PREFIX_PATH=${WORK}/prefix
    -DTAVOLOZZA_WERROR=ON)
  file(STRINGS ${WORK}/tree/CMakeCache.txt found REGEX "^GTest_DIR:PATH=${WORK}/prefix/lib/cmake/GTest$")
  if(NOT found)
    message(FATAL_ERROR "the native Windows tree did not find GoogleTest in ${WORK}/prefix")
  endif()
  run(${cmake} --build ${WORK}/tree)
  tests(${WORK}/tree windows-native)
endfunction()

# A tree configured where GoogleTest is not found: its test run fails,
# saying what is missing and how to get it, or to build without tests.
function(build_no_googletest)
  execute_process(COMMAND ${cmake} -S ${SOURCE} -B ${WORK}/tree -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
    OUTPUT_QUIET ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${ctest} --test-dir ${WORK}/tree -R "^GoogleTestMissing$" --output-on-failure
    RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
  message("${said}")
  if(rc EQUAL 0)
    message(FATAL_ERROR "the test run without GoogleTest passed")
  endif()
  foreach(words "GoogleTest not found" "libgtest-dev on Debian and Ubuntu" "gtest-devel on Fedora" "gtest on Arch"
      "-DBUILD_TESTING=OFF")
    string(FIND "${said}" "${words}" at)
    if(at LESS 0)
      message(FATAL_ERROR "the test run without GoogleTest does not say \"${words}\"")
    endif()
  endforeach()
endfunction()

if(NOT COMMAND build_${BUILD})
  message(FATAL_ERROR "no build \"${BUILD}\"")
endif()
cmake_language(CALL build_${BUILD})
