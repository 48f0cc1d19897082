# The x86-64 build on other processors, under qemu's user-mode emulator
# (TAVOLOZZA_X86_CPUS: model=scan, e.g. Nehalem=sse2): the scan it should
# choose there is chosen, and nothing dies of an instruction that processor
# lacks, outside a scan chosen only where it runs.
set(TAVOLOZZA_X86_CPUS "" CACHE STRING "qemu-x86_64 -cpu models to test the x86-64 build on, as model=scan")
find_program(QEMU_X86_64 qemu-x86_64)
foreach(cpu_scan IN LISTS TAVOLOZZA_X86_CPUS)
  string(REPLACE "=" ";" cpu_scan "${cpu_scan}")
  list(GET cpu_scan 0 model)  # a model and the features taken from it: Haswell,-rtm
  list(GET cpu_scan 1 scan)
  string(REGEX REPLACE ",.*" "" cpu "${model}")
  set(runner "${QEMU_X86_64} -cpu ${model}")
  scans_on_processor(${QEMU_X86_64} ${model} ${scan})  # scans.cmake
  if(TARGET fuzz_replay)
    add_test(NAME cpu-${cpu}:FuzzCorpus.Replays
      COMMAND ${QEMU_X86_64} -cpu ${model} $<TARGET_FILE:fuzz_replay> ${seeds})
    set_tests_properties(cpu-${cpu}:FuzzCorpus.Replays PROPERTIES LABELS processor)
  endif()
  gtest_discover_tests(program_test TEST_PREFIX "cpu-${cpu}:" TEST_FILTER "-LargeFile*"
    DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "TAVOLOZZA_PROGRAM=$<TARGET_FILE:tavolozza>"
    ENVIRONMENT_MODIFICATION "TAVOLOZZA_EMULATOR=set:${runner}" TIMEOUT 300 LABELS processor)
endforeach()

