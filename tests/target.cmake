# Target.IsWhatItClaims: a program built for another target is what its
# preset says it is (TAVOLOZZA_FILE_SAYS, a regular expression file(1)'s
# words must match), and an ELF program is linked as TAVOLOZZA_STATIC asks:
# dynamically; or statically, and then a static PIE wherever the target's
# C library has the start file of one, rcrt1.o. Whether it has is asked of
# the target's compiler here, by the test itself: the build decides the
# same thing (cmake/hardening.cmake), and could be wrong about it.
#   cmake -DFILE=<file(1)> -DPROGRAM=<program> -DSAYS=<regex> [-DELF=ON -DSTATIC=ON|OFF
#         -DCOMPILER=<compiler> [-DCOMPILER_ARGS=<its first arguments>]] -P tests/target.cmake
cmake_minimum_required(VERSION 3.22...4.3)

execute_process(COMMAND ${FILE} -b ${PROGRAM} OUTPUT_VARIABLE says OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
set(expected "${SAYS}")
if(ELF)
  if(NOT STATIC)
    set(linked "dynamically linked")
    set(because "TAVOLOZZA_STATIC is off")
  else()
    separate_arguments(args UNIX_COMMAND "${COMPILER_ARGS}")
    execute_process(COMMAND ${COMPILER} ${args} -print-file-name=rcrt1.o OUTPUT_VARIABLE start
      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(IS_ABSOLUTE "${start}")
      set(linked "static-pie linked")
      set(because "TAVOLOZZA_STATIC is on and ${COMPILER} has a static PIE's start file, ${start}")
    else()
      set(linked "statically linked")
      set(because "TAVOLOZZA_STATIC is on and ${COMPILER} has no rcrt1.o")
    endif()
  endif()
  string(APPEND expected ".*${linked}")
endif()
if(NOT says MATCHES "${expected}")
  if(ELF)
    message(FATAL_ERROR "file says of ${PROGRAM}: ${says}\nnot ${SAYS} and ${linked}, which it must be: ${because}")
  endif()
  message(FATAL_ERROR "file says of ${PROGRAM}: ${says}\nnot ${SAYS}")
endif()
message("${PROGRAM}: ${says}")
