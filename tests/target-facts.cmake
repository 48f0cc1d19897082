# What CI's tree took a target's tree to be when it was configured, before
# the tree existed (tests/CMakeLists.txt, from cmake/targets.cmake), held
# to what the tree, built, says of itself in tavolozza-target.cmake: the
# tree's end-to-end tests run the program CI's tree named, as it named it.
#   cmake -DFACTS=<tree>/tavolozza-target.cmake -DNAME=<target> -DPROGRAM=<program>
#         -DEMULATOR=<command> -DRUNS_HERE=ON|OFF -DOWN_FILE_LIMITS=ON|OFF -P tests/target-facts.cmake
cmake_minimum_required(VERSION 3.22...4.3)

if(NOT FACTS OR NOT NAME)
  message(FATAL_ERROR "usage: cmake -DFACTS=<file> -DNAME=<target> -DPROGRAM=<program> -DEMULATOR=<command> "
    "-DRUNS_HERE=ON|OFF -DOWN_FILE_LIMITS=ON|OFF -P tests/target-facts.cmake")
endif()
if(NOT EXISTS ${FACTS})
  message(FATAL_ERROR "the ${NAME} tree says nothing of itself: no ${FACTS}")
endif()
include(${FACTS})
set(wrong "")
foreach(fact name program emulator runs_here own_file_limits)
  string(TOUPPER ${fact} taken)
  set(says "${target_${fact}}")
  if(fact MATCHES "runs_here|own_file_limits")
    # ON or OFF either way, as a boolean
    if(says)
      set(says ON)
    else()
      set(says OFF)
    endif()
  endif()
  if(NOT "${says}" STREQUAL "${${taken}}")
    string(APPEND wrong "\n  ${fact}: CI's tree took \"${${taken}}\", the tree says \"${says}\"")
  endif()
endforeach()
if(wrong)
  if(target_refused)
    string(APPEND wrong "\n  (the tree: ${target_refused})")
  endif()
  message(FATAL_ERROR "${FACTS}: the ${NAME} tree is not what CI's tree took it for:${wrong}")
endif()
if(RUNS_HERE AND NOT EXISTS "${PROGRAM}")
  message(FATAL_ERROR "the ${NAME} tree has no program ${PROGRAM}")
endif()
message("the ${NAME} tree is as CI's tree took it: ${PROGRAM}, run by \"${EMULATOR}\"")
