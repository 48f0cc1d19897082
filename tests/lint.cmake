# The lint checks, each a test of its own labelled lint, where
# TAVOLOZZA_TEST_TOOLS is on (the ci preset): shellcheck on every shell
# script, clang-format on the C++ sources, the processor probe and the x86
# scans as MSVC sees them, the man page's groff lint, cppcheck, and
# clang-tidy on each source file. A check whose tool is missing is skipped,
# naming it. The checks of the tree's files as they are when the test runs,
# not when the tree was configured (a script or a source added since is
# checked too), and the MSVC view's two compiles run this file as a script:
#   cmake -DCHECK=shellcheck|clang-format -DTOOL=<program> -DGIT=<git> -DSOURCES=<dir> -P tests/lint.cmake
#   cmake -DCHECK=msvc -DTOOL=<clang> -DTARGET=<triple> "-DFLAGS=<warnings>" -DPOISON=<header>
#         -DUNIT=<source> -DSOURCES=<dir> -P tests/lint.cmake
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.22...4.3)
  # Runs the command in ARGN in the sources; where it fails, the check
  # fails, saying `what` failed.
  function(run what)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${SOURCES} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${what} (${rc})")
    endif()
  endfunction()
  # The tree's files that git tracks or would, as pathspecs in ARGN select
  # them, less those deleted from the working tree.
  function(tree_files out)
    execute_process(COMMAND ${GIT} ls-files --cached --others --exclude-standard -- ${ARGN}
      WORKING_DIRECTORY ${SOURCES} OUTPUT_VARIABLE listed RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "git ls-files failed (${rc}) in ${SOURCES}")
    endif()
    string(REGEX REPLACE "\n$" "" listed "${listed}")
    string(REPLACE "\n" ";" listed "${listed}")
    set(files "")
    foreach(f IN LISTS listed)
      if(EXISTS ${SOURCES}/${f} AND NOT IS_DIRECTORY ${SOURCES}/${f})
        list(APPEND files ${f})
      endif()
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
  endfunction()

  if(CHECK STREQUAL "shellcheck")
    # Every shell script, by its first line.
    tree_files(files)
    set(scripts "")
    foreach(f IN LISTS files)
      file(READ ${SOURCES}/${f} head LIMIT 256)
      if(head MATCHES "^#![^\n]*[/ ](ba)?sh([ \t\r\n]|$)")
        list(APPEND scripts ${f})
      endif()
    endforeach()
    if(NOT scripts)
      message(FATAL_ERROR "no shell script found")
    endif()
    run("shellcheck failed" ${TOOL} ${scripts})
    string(REPLACE ";" " " scripts "${scripts}")
    message("shellcheck: clean, ${scripts}")
  elseif(CHECK STREQUAL "clang-format")
    tree_files(files "*.cpp" "*.hpp")
    run("clang-format would change the lines above (.clang-format)" ${TOOL} --dry-run --Werror ${files})
  elseif(CHECK STREQUAL "msvc")
    # MSVC defines neither __GNUC__ nor __clang__, so clang's branches of the
    # sources stay out of its view too; and it needs no target attribute for
    # an instruction set's intrinsics, which -mavx2 stands for.
    set(view ${TOOL} --target=${TARGET} -fms-compatibility -ffreestanding -fsyntax-only -std=c++17
      ${FLAGS} -Werror -U__clang__ -mavx2 -I ${SOURCES}/src)
    run("${UNIT} does not compile as MSVC sees it" ${view} ${UNIT})
    # clang takes GCC's attributes even for MSVC's targets: compiled again
    # with __attribute__ poisoned once the intrinsics' headers, which are
    # made of it, are read. (The first compile includes only the headers
    # the unit includes itself, as MSVC would.)
    run("${UNIT} holds a GCC attribute where MSVC sees it" ${view} -include ${POISON} ${UNIT})
  else()
    message(FATAL_ERROR "no check \"${CHECK}\"")
  endif()
  return()
endif()

if(NOT TAVOLOZZA_TEST_TOOLS)
  return()
endif()

# Each tool, and what is said in its place where it is missing.
foreach(tool_package shellcheck clang-format-14 clang-14 clang-tidy-14 cppcheck groff:groff-base git)
  string(REGEX REPLACE ":.*" "" tool "${tool_package}")
  string(REGEX REPLACE ".*:" "" package "${tool_package}")
  string(MAKE_C_IDENTIFIER "lint_${tool}" program)
  find_program(${program} ${tool})
  set(no_${tool} "")
  if(NOT ${program})
    set(no_${tool} "no ${tool} on the PATH (Debian: ${package})")
  endif()
endforeach()
# The test `name`, running the command in ARGN in the sources; where
# `missing`, a list, says what it lacks, a test that says it is skipped,
# and why.
function(lint_test name missing)
  list(REMOVE_ITEM missing "")
  list(JOIN missing "; " missing)
  if(missing)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: ${missing}")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped:")
  else()
    add_test(NAME ${name} COMMAND ${ARGN} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS lint)
endfunction()
set(script ${CMAKE_CURRENT_LIST_FILE})
set(sources -DSOURCES=${PROJECT_SOURCE_DIR} -DGIT=${lint_git})

lint_test(Lint.Shellcheck "${no_shellcheck};${no_git}" ${CMAKE_COMMAND} -DCHECK=shellcheck
  -DTOOL=${lint_shellcheck} ${sources} -P ${script})
lint_test(Lint.ClangFormat "${no_clang-format-14};${no_git}" ${CMAKE_COMMAND} -DCHECK=clang-format
  -DTOOL=${lint_clang_format_14} ${sources} -P ${script})

# The processor probe and the scans built for one instruction set, for
# 64-bit and 32-bit x86 as MSVC names them, held to the project's warnings:
# MSVC's intrinsics (__cpuid, __cpuidex, _xgetbv, _BitScanForward and, on
# x86-64 alone, _BitScanForward64, SSE2's and AVX2's), and no GCC attribute
# or pragma. They include no C++ library header, which MSVC's would have to
# provide.
set(poison ${CMAKE_CURRENT_BINARY_DIR}/lint/msvc-view.hpp)
file(WRITE ${poison} "#include <immintrin.h>\n#include <intrin.h>\n#pragma GCC poison __attribute__\n")
foreach(arch_target x64:x86_64-pc-windows-msvc x86:i686-pc-windows-msvc)
  string(REGEX REPLACE ":.*" "" arch "${arch_target}")
  string(REGEX REPLACE ".*:" "" target "${arch_target}")
  foreach(unit cpuid sse2 avx2)
    lint_test(Lint.MsvcView.${arch}.${unit} "${no_clang-14}" ${CMAKE_COMMAND} -DCHECK=msvc
      -DTOOL=${lint_clang_14} -DTARGET=${target} "-DFLAGS=${tavolozza_warning_flags}" -DPOISON=${poison}
      -DUNIT=src/scan/${unit}.cpp ${sources} -P ${script})
  endforeach()
endforeach()

# The man page as the tree makes it: any warning fails it.
lint_test(Lint.ManPage "${no_groff}" ${lint_groff} -man -ww -z ${tavolozza_man_page})
if(NOT no_groff)
  set_tests_properties(Lint.ManPage PROPERTIES FAIL_REGULAR_EXPRESSION ".")
endif()

# cppcheck reads the GoogleTest macros through its googletest library; it
# takes the cases' fields, used through structured bindings, for unused.
lint_test(Lint.Cppcheck "${no_cppcheck}" ${lint_cppcheck} --enable=warning,style,performance,portability
  --std=c++17 --library=googletest --error-exitcode=1 --inline-suppr --quiet
  --suppress=unusedStructMember:tests/palette_test.cpp --suppress=toomanyconfigs -I src src tests fuzz)

# clang-tidy on each unit as this tree compiles it, from its compile
# commands: a test a unit, so that ctest runs them side by side with the
# rest (one unit's takes as long as all the others').
set(no_commands "")
if(NOT CMAKE_EXPORT_COMPILE_COMMANDS)
  set(no_commands "the tree has no compile commands for clang-tidy (configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)")
endif()
file(GLOB units CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src/*.cpp
  ${PROJECT_SOURCE_DIR}/src/scan/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)
foreach(unit IN LISTS units)
  lint_test(Lint.ClangTidy.${unit} "${no_clang-tidy-14};${no_commands}" ${lint_clang_tidy_14}
    -p ${PROJECT_BINARY_DIR} --quiet ${unit})
endforeach()
