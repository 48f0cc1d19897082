# The fuzz target run for a minute, a test of the fuzzing tree
# (fuzz/CMakeLists.txt, label fuzz):
#   cmake -DFUZZER=<listing_fuzz> -DSEEDS=<fuzz/corpus> -DFOUND=<folder> -P fuzz/minute.cmake
# FUZZ_SECONDS in the environment makes it another time. New inputs land in
# FOUND/corpus, emptied first, the seeds stay as committed; a crash-, leak-,
# timeout- or oom- file lands in FOUND and is printed in hex. Inputs are
# chosen the more often the faster they run, so that those repeated into
# megabytes leave the minute to the many short ones. The slowest runs in
# well under a second: one past 20 s is a fault.
cmake_minimum_required(VERSION 3.22...4.3)

foreach(var FUZZER SEEDS FOUND)
  if("${${var}}" STREQUAL "")
    message(FATAL_ERROR "usage: cmake -DFUZZER=<listing_fuzz> -DSEEDS=<folder> -DFOUND=<folder> -P fuzz/minute.cmake")
  endif()
endforeach()
# Up to 50 minutes, within the test's time-out of an hour.
set(seconds 60)
if(NOT "$ENV{FUZZ_SECONDS}" STREQUAL "")
  set(seconds $ENV{FUZZ_SECONDS})
endif()
if(NOT seconds MATCHES "^[1-9][0-9]*$" OR seconds GREATER 3000)
  message(FATAL_ERROR "FUZZ_SECONDS is \"${seconds}\", not a number of seconds from 1 to 3000")
endif()
file(REMOVE_RECURSE ${FOUND})
file(MAKE_DIRECTORY ${FOUND}/corpus)
execute_process(COMMAND ${FUZZER} -max_total_time=${seconds} -print_final_stats=1 -entropic_scale_per_exec_time=1
  -timeout=20 -artifact_prefix=${FOUND}/ ${FOUND}/corpus ${SEEDS}
  RESULT_VARIABLE rc OUTPUT_FILE ${FOUND}/log ERROR_FILE ${FOUND}/log)
if(rc EQUAL 0)
  file(STRINGS ${FOUND}/log said REGEX "INITED|DONE|stat::")
  list(JOIN said "\n" said)
  message("${said}")
  return()
endif()
# The end of its log, where it says what it found.
file(READ ${FOUND}/log said)
string(LENGTH "${said}" size)
if(size GREATER 6000)
  math(EXPR from "${size} - 6000")
  string(SUBSTRING "${said}" ${from} -1 said)
endif()
message("...\n${said}")
file(GLOB found ${FOUND}/crash-* ${FOUND}/leak-* ${FOUND}/timeout-* ${FOUND}/oom-*)
foreach(input IN LISTS found)
  file(SIZE ${input} size)
  file(READ ${input} hex HEX)
  message("${input}: ${size} bytes, in hex (xxd -r -p turns it back; ${FUZZER} FILE runs it again):\n${hex}")
endforeach()
message(FATAL_ERROR "the fuzzer found a crash or a mismatch (${rc})")
