# The x86-64 program and its tests on the processors of TAVOLOZZA_TEST_CPUS
# too (scans.cmake runs the unit tests there): the scan it should choose
# there is chosen, and nothing dies of an instruction that processor lacks,
# outside a scan chosen only where it runs.
if(NOT TAVOLOZZA_CPU_EMULATOR_PATH)
  return()
endif()
foreach(cpu_scan IN LISTS TAVOLOZZA_TEST_CPUS)
  string(REPLACE "=" ";" cpu_scan "${cpu_scan}")
  list(GET cpu_scan 0 model)  # a model and the features taken from it: Haswell,-rtm
  string(REGEX REPLACE ",.*" "" cpu "${model}")
  set(runner "${TAVOLOZZA_CPU_EMULATOR_PATH} -cpu ${model}")
  if(TARGET fuzz_replay)
    add_test(NAME cpu-${cpu}:FuzzCorpus.Replays
      COMMAND ${TAVOLOZZA_CPU_EMULATOR_PATH} -cpu ${model} $<TARGET_FILE:fuzz_replay> ${seeds})
    set_tests_properties(cpu-${cpu}:FuzzCorpus.Replays PROPERTIES LABELS processor)
  endif()
  gtest_discover_tests(program_test TEST_PREFIX "cpu-${cpu}:" TEST_FILTER "-LargeFile*"
    DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "TAVOLOZZA_PROGRAM=$<TARGET_FILE:tavolozza>"
    ENVIRONMENT_MODIFICATION "TAVOLOZZA_EMULATOR=set:${runner}" TIMEOUT 300 LABELS processor)
endforeach()
