# The trees where the project's users build it, each showing what no other
# tree does, one a test labelled builds (tests/CMakeLists.txt registers them
# under TAVOLOZZA_TEST_BUILDS). Those that are only configure options are
# presets' workflows instead (Workflow.gcc-11, and the rest that
# tests/CMakeLists.txt lists in user_builds); these are the ones that need
# more than a preset says: another CMake, a prefix built first, a check of
# a failure or of a fresh clone.
#   cmake -DBUILD=<name> -DSOURCE=<top of the tree> -DWORK=<folder>
#         [-DOLD_CMAKE=<folder of CMake 3.22's cmake and ctest>]
#         [-DPROGRAM=<the program built in SOURCE's tree>] [-DPYTHON3=<python3>] -P tests/builds.cmake
# BUILD is one of the functions build_<name> below. Each works in WORK
# alone, emptied first; its trees' tests are held to tests/skips.py. The
# jobs are CMAKE_BUILD_PARALLEL_LEVEL's and CTEST_PARALLEL_LEVEL's, as the
# caller sets them (CI's tree gives each build its share), else 2 for the
# newcomer's nproc, and what the tools do by themselves for the rest.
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
if(NOT PYTHON3)
  find_program(PYTHON3 python3 REQUIRED)
endif()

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

# The tree's tests, their JUnit held to tests/skips.py as tree `as`;
# what follows goes to ctest.
function(tests tree as)
  run(${ctest} --test-dir ${tree} --output-on-failure --no-tests=error --output-junit ctest-results.xml ${ARGN})
  run(${PYTHON3} ${SOURCE}/tests/skips.py ${as} ${tree}/ctest-results.xml)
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

# Ends the test as failed where `what` is not `wanted`, saying `why`.
function(expect what wanted why)
  if(NOT "${what}" STREQUAL "${wanted}")
    message(FATAL_ERROR "${why}")
  endif()
endfunction()

# A newcomer's: a fresh clone of SOURCE's commit, in a folder whose path
# holds a space, a + and a (, and the README's two commands run there
# exactly as written, with nothing configured and nothing in the
# environment but HOME and PATH, whose first CMake is the oldest tried
# (OLD_CMAKE), and OMP_NUM_THREADS, which caps what nproc answers them. The
# first must end in the sample's listing, as PROGRAM lists it, and build
# the program alone (any other program is time a newcomer waits for and
# never runs; CMake's own probes are in CMakeFiles/); its tree installs
# whole, with the project's own papers alone (Debian's are for the
# project's .debs). The second's tests are held to tests/skips.py, which
# fails where they ran none.
function(build_newcomer)
  if(NOT EXISTS "${PROGRAM}")
    message(FATAL_ERROR "the newcomer's listing is held to -DPROGRAM=<the program built in SOURCE's tree>: no \"${PROGRAM}\"")
  endif()
  set(clone "${WORK}/new user+ (1)/tavolozza")
  execute_process(COMMAND git -C ${SOURCE} rev-parse HEAD OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  run(git clone -q ${SOURCE} ${clone})
  run(git -C ${clone} checkout -q --detach ${head})
  set(pattern_run "build/tavolozza")
  set(pattern_test "ctest")
  foreach(command run test)
    file(STRINGS ${clone}/README.md ${command} REGEX "^cmake -S \\. -B build .*${pattern_${command}}" LIMIT_COUNT 1)
    if(NOT ${command})
      message(FATAL_ERROR "README.md has no command that builds and runs the ${command}s"
        " (^cmake -S . -B build .*${pattern_${command}})")
    endif()
  endforeach()
  set(path $ENV{PATH})
  if(OLD_CMAKE)
    set(path ${OLD_CMAKE}:${path})
  endif()
  set(jobs 2)
  if("$ENV{CMAKE_BUILD_PARALLEL_LEVEL}" MATCHES "^[1-9][0-9]*$")
    set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  endif()
  set(newcomer env -i HOME=$ENV{HOME} PATH=${path} OMP_NUM_THREADS=${jobs})

  execute_process(COMMAND ${PROGRAM} WORKING_DIRECTORY ${SOURCE}/examples OUTPUT_VARIABLE listing
    COMMAND_ERROR_IS_FATAL ANY)
  message("$ ${run}")
  execute_process(COMMAND ${newcomer} bash -c "${run}" WORKING_DIRECTORY ${clone} OUTPUT_VARIABLE out
    COMMAND_ERROR_IS_FATAL ANY)
  # The listing, after whatever the build printed, on lines of its own.
  string(LENGTH "${listing}" size)
  string(LENGTH "${out}" out_size)
  math(EXPR from "${out_size} - ${size}")
  set(ends "")
  if(from GREATER_EQUAL 0)
    string(SUBSTRING "${out}" ${from} -1 ends)
    if(from GREATER 0)
      math(EXPR before "${from} - 1")
      string(SUBSTRING "${out}" ${before} 1 line_end)
      if(NOT line_end STREQUAL "\n")
        set(ends "")
      endif()
    endif()
  endif()
  expect("${ends}" "${listing}" "the README's first command does not end in the sample's listing:\n${out}")
  # The first cmake on the newcomer's PATH.
  execute_process(COMMAND ${newcomer} sh -c "command -v cmake" OUTPUT_VARIABLE first OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(STRINGS ${clone}/build/CMakeCache.txt used REGEX "^CMAKE_COMMAND:INTERNAL=")
  expect("${used}" "CMAKE_COMMAND:INTERNAL=${first}" "the README's commands ran with ${used}, not ${first}")
  execute_process(COMMAND find . -name CMakeFiles -prune -o -type f -perm -u+x ! -path ./tavolozza -printf "%P "
    WORKING_DIRECTORY ${clone}/build OUTPUT_VARIABLE others COMMAND_ERROR_IS_FATAL ANY)
  expect("${others}" "" "the README's first command built programs it never runs: ${others}")
  run(${newcomer} cmake --install ${clone}/build --strip --prefix ${WORK}/prefix)
  file(GLOB_RECURSE installed RELATIVE ${WORK}/prefix ${WORK}/prefix/*)
  list(SORT installed)
  set(papers bin/tavolozza share/doc/tavolozza/CHANGELOG.md share/doc/tavolozza/LICENSE
    share/doc/tavolozza/README.md share/doc/tavolozza/tavolozza.txt share/man/man1/tavolozza.1.gz)
  expect("${installed}" "${papers}" "cmake --install after the README's first command installed: ${installed}")
  message("the README's first command lists the sample, builds the program alone, and its tree installs whole")

  message("$ ${test}")
  execute_process(COMMAND ${newcomer} bash -c "${test}" WORKING_DIRECTORY ${clone} OUTPUT_FILE ${WORK}/test.out
    RESULT_VARIABLE rc)
  file(READ ${WORK}/test.out said)
  message("${said}")
  expect("${rc}" "0" "the README's second command failed (${rc})")
  run(${PYTHON3} ${SOURCE}/tests/skips.py newcomer ${WORK}/test.out)
endfunction()

if(NOT COMMAND build_${BUILD})
  message(FATAL_ERROR "no build \"${BUILD}\"")
endif()
cmake_language(CALL build_${BUILD})
