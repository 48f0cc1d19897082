# The tests that may skip in each tree CI runs, and why. CI's machine has
# everything the tests ask for (.ci/install-deps), so any other skip is a
# test that stopped running unseen: a tool gone, a probe gone wrong, a
# build that lost what a test needs. .ci/run and the recipe tests
# (tests/recipes.cmake) check each test run of theirs against this list
# and fail on a skip it does not name:
#   cmake -DTREE=<tree> -DRESULTS=<file> [-DSKIPS_EXPECTED=ON] -P tests/skips.cmake
# RESULTS is ctest's JUnit file (ctest --output-junit, a test preset's
# outputJUnitFile), or, where another command runs ctest (dh, rpmbuild, the
# README's), ctest's own output, which names the tests skipped but not why.
# With SKIPS_EXPECTED, a run in which nothing skipped fails too.
#
# One entry a line: the tree, as .ci/run and tests/recipes.cmake name it; the
# test, as ctest names it; and the reason the test gives when it skips
# there (GoogleTest's skip message, or what follows "skipped: "), so that a
# test let skip for one reason still fails for another. All three are
# globs, as the shell's: * stands for any run of characters, ? for any one,
# {a,b} for either a or b. Where the results keep no reason (ctest's own
# output), the tree and the test decide.
set(may_skip [[
# The cap on the address space would fall on the sanitizers' shadow memory,
# or on qemu, which needs far more (its code buffer alone is 128 MiB), or
# on wine.
sanitize       Program.MemoryRunningOutEndsTheListingQuietly                 needs an uninstrumented native program
sanitize       Program/FailedWrite.IsTheLast/DevFullShortOfMemory*           needs an uninstrumented native program
{ci,Recipe.unity_build}  cpu-*:Program.MemoryRunningOutEndsTheListingQuietly  needs an uninstrumented native program
{ci,Recipe.unity_build}  cpu-*:Program/FailedWrite.IsTheLast/DevFullShortOfMemory*  needs an uninstrumented native program
ci             {arm64,armhf,armel,s390x,riscv64,ppc64el,windows,win32}:Program.MemoryRunningOutEndsTheListingQuietly  needs an uninstrumented native program
ci             {arm64,armhf,armel,s390x,riscv64,ppc64el}:Program/FailedWrite.IsTheLast/DevFullShortOfMemory*    needs an uninstrumented native program
# A Windows program run by wine has no pty or FIFO of its own to read, and
# strace cannot watch its calls, which go through wine's server.
ci             {windows,win32}:Program.TerminalAsThePaletteHangsUpQuietly    a pty is no Windows file
ci             {windows,win32}:Fifo.*                                        a FIFO is no Windows file
ci             {windows,win32}:Program.{ReadErrorEndsTheListingQuietly,WritesEachLineInOneCall,InterruptedWaitForAFullOutputLosesNoLine}  strace cannot watch a program run by wine*
ci             {windows,win32}:Program/FailedWrite.IsTheLast/*               strace cannot watch a program run by wine*
# cmd is Windows' shell, and 0x1A ends only a Windows program's input: on
# a Linux terminal the console tests leave those two out.
*              Console.CmdSeesErrorlevelZero                                 cmd is Windows' shell
*              *:Console.CmdSeesErrorlevelZero                               cmd is Windows' shell
*              Program/Screens.ShowEachEntryOnALineOfItsOwn/CrLfAndCtrlZ*    0x1A is a byte of an entry here*
*              *:Program/Screens.ShowEachEntryOnALineOfItsOwn/CrLfAndCtrlZ*  0x1A is a byte of an entry here*
# Under an outer tracer no strace of the tests' can attach: that is what
# the recipe shows, and it must see them skip (Recipe.in_source_build_under_a_tracer).
Recipe.in_source_build_under_a_tracer  Program.{ReadErrorEndsTheListingQuietly,WritesEachLineInOneCall,InterruptedWaitForAFullOutputLosesNoLine}  strace cannot trace here: *
Recipe.in_source_build_under_a_tracer  Program/FailedWrite.IsTheLast/*                   strace cannot trace here: *
]])

cmake_minimum_required(VERSION 3.22...4.3)

# A glob as an anchored regular expression.
function(glob_regex glob out)
  set(regex "")
  set(depth 0)
  string(LENGTH "${glob}" length)
  set(i 0)
  while(i LESS length)
    string(SUBSTRING "${glob}" ${i} 1 c)
    math(EXPR i "${i} + 1")
    if(c STREQUAL "*")
      string(APPEND regex ".*")
    elseif(c STREQUAL "?")
      string(APPEND regex ".")
    elseif(c STREQUAL "{")
      string(APPEND regex "(")
      math(EXPR depth "${depth} + 1")
    elseif(c STREQUAL "}" AND depth GREATER 0)
      string(APPEND regex ")")
      math(EXPR depth "${depth} - 1")
    elseif(c STREQUAL "," AND depth GREATER 0)
      string(APPEND regex "|")
    elseif(c MATCHES "[][^$.|+(){}\\]")
      string(APPEND regex "\\${c}")
    else()
      string(APPEND regex "${c}")
    endif()
  endwhile()
  if(depth GREATER 0)
    message(FATAL_ERROR "tests/skips.cmake: \"${glob}\" opens a { it does not close")
  endif()
  set(${out} "^${regex}$" PARENT_SCOPE)
endfunction()

foreach(var TREE RESULTS)
  if("${${var}}" STREQUAL "")
    message(FATAL_ERROR "usage: cmake -DTREE=<tree> -DRESULTS=<file> [-DSKIPS_EXPECTED=ON] -P tests/skips.cmake")
  endif()
endforeach()
if(NOT EXISTS "${RESULTS}")
  message(FATAL_ERROR "${TREE}: no test results in ${RESULTS}")
endif()

# CMake's lists are split at semicolons, which the results hold too (in
# XML's escapes, in the tests' output): they stand in for a byte no test
# prints while the results are taken apart, and come back at the end.
string(ASCII 1 semicolon)

# The entries for this tree: a regular expression for the test, one for
# its reason, and the reason as written.
set(entries "")
string(REPLACE ";" "${semicolon}" lines "${may_skip}")
string(REPLACE "\n" ";" lines "${lines}")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(NOT line MATCHES "^([^ \t]+)[ \t]+([^ \t]+)[ \t]+([^ \t].*[^ \t]|[^ \t])[ \t]*$")
    message(FATAL_ERROR "tests/skips.cmake: \"${line}\" is not a tree, a test and a reason")
  endif()
  set(test_glob "${CMAKE_MATCH_2}")
  set(why "${CMAKE_MATCH_3}")
  glob_regex("${CMAKE_MATCH_1}" tree_regex)
  if(TREE MATCHES "${tree_regex}")
    glob_regex("${test_glob}" test_regex)
    glob_regex("${why}" why_regex)
    list(APPEND entries "${test_regex}" "${why_regex}" "${why}")
  endif()
endforeach()
list(LENGTH entries count)

# Each test skipped, judged by its name and the reason it gave, where the
# results keep that.
set(listed "")
set(unlisted "")
set(skipped 0)
function(judge name reason)
  set(verdict unlisted)
  set(i 0)
  while(i LESS count)
    list(SUBLIST entries ${i} 3 entry)
    list(GET entry 0 test_regex)
    list(GET entry 1 why_regex)
    list(GET entry 2 why)
    math(EXPR i "${i} + 3")
    if(name MATCHES "${test_regex}" AND (reason STREQUAL "" OR reason MATCHES "${why_regex}"))
      set(verdict listed)
      if(reason STREQUAL "")
        set(reason "${why}")
      endif()
      break()
    endif()
  endwhile()
  if(reason STREQUAL "")
    set(reason "its output kept no reason")
  endif()
  string(REPLACE "${semicolon}" ";" line "${name}: ${reason}")
  set(${verdict} "${${verdict}}\n  ${line}" PARENT_SCOPE)
endfunction()

file(READ "${RESULTS}" results)
string(REPLACE ";" "${semicolon}" results "${results}")
if(results MATCHES "^<\\?xml")
  # ctest's JUnit: a test that did not run has status "notrun" and a
  # <skipped> element, its output in <system-out>, escaped.
  string(REGEX MATCHALL
    "<testcase name=\"[^\"]*\"[^>]*status=\"notrun\">[^<]*<skipped message=\"[^\"]*\"/>[^<]*<system-out>[^<]*"
    cases "${results}")
  foreach(case IN LISTS cases)
    # XML's five escapes, undone, the ampersand's last.
    foreach(escape "lt:<" "gt:>" "quot:\"" "apos:'" "amp:&")
      string(REGEX MATCH "^[a-z]+" entity "${escape}")
      string(REGEX REPLACE "^[a-z]+:" "" char "${escape}")
      string(REPLACE "&${entity}${semicolon}" "${char}" case "${case}")
    endforeach()
    string(REGEX MATCH "^<testcase name=\"([^\"]*)\"" name "${case}")
    set(name "${CMAKE_MATCH_1}")
    string(REGEX MATCH "<skipped message=\"([^\"]*)\"" message "${case}")
    set(message "${CMAKE_MATCH_1}")
    string(REGEX REPLACE ".*<system-out>" "" output "${case}")
    # GoogleTest's reason follows its "Skipped" line; a skip of the tree's
    # own says "skipped: <reason>"; else ctest's word for it (a return
    # code, a program not found).
    set(reason "")
    if(output MATCHES ": Skipped\n([^\n]+)")
      set(reason "${CMAKE_MATCH_1}")
    elseif(output MATCHES "skipped: ([^\n]+)")
      set(reason "${CMAKE_MATCH_1}")
    elseif(NOT message STREQUAL "SKIP_REGULAR_EXPRESSION_MATCHED")
      set(reason "${message}")
    endif()
    judge("${name}" "${reason}")
    math(EXPR skipped "${skipped} + 1")
  endforeach()
else()
  # ctest's output: "  12 - <name> (Skipped)" under "The following tests did not run:".
  string(REGEX MATCHALL "\n[ \t]*[0-9]+ - [^\n]+ \\(Skipped\\)" lines "\n${results}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\n[ \t]*[0-9]+ - (.+) \\(Skipped\\)$" "\\1" name "${line}")
    judge("${name}" "")
    math(EXPR skipped "${skipped} + 1")
  endforeach()
endif()

if(NOT listed STREQUAL "")
  message("${TREE}: skipped, as tests/skips.cmake lets them:${listed}")
endif()
if(NOT unlisted STREQUAL "")
  message(FATAL_ERROR "${TREE}: skipped, which tests/skips.cmake does not let them, though CI's "
    "machine has what they need:${unlisted}")
endif()
if(SKIPS_EXPECTED AND skipped EQUAL 0)
  message(FATAL_ERROR "${TREE}: no test skipped, though here some must")
endif()
