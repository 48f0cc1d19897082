# The scans held to the byte loop, in every build, the cross ones included,
# here and under emulated processors; built and left unrun where this
# kernel runs none of the target's programs (tests/CMakeLists.txt says so).
# A target whose emulator's own processor the test cannot ask names the
# scan chosen there (its preset's TAVOLOZZA_EXPECT_SCAN).
set(TAVOLOZZA_EXPECT_SCAN "" CACHE STRING "The scan chosen on the emulator's own processor, where the test cannot ask it")
add_executable(scan_test scan_test.cpp)
target_link_libraries(scan_test PRIVATE tavolozza_core tavolozza_options GTest::gtest_main)
# On x86 the test asks the compiler's runtime what the processor has
# (__builtin_cpu_supports), which libgcc and compiler-rt bring; Zig's clang
# links neither for musl, and there the test reads the kernel's word for
# it, /proc/cpuinfo.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckCXXSourceCompiles)
  check_cxx_source_compiles([[
int main() { __builtin_cpu_init(); return __builtin_cpu_supports("sse2") ? 0 : 1; }
]] TAVOLOZZA_HAVE_CPU_SUPPORTS)
  if(NOT TAVOLOZZA_HAVE_CPU_SUPPORTS)
    target_compile_definitions(scan_test PRIVATE TAVOLOZZA_NO_CPU_SUPPORTS=1)
  endif()
endif()
if(NOT tavolozza_runs_here)
  return()
endif()
if(TAVOLOZZA_EXPECT_SCAN)
  gtest_discover_tests(scan_test DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TAVOLOZZA_EXPECT_SCAN=${TAVOLOZZA_EXPECT_SCAN}" LABELS unit)
else()
  gtest_discover_tests(scan_test DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endif()

# The scan tests and the listing's on a processor `model` of qemu's
# user-mode `emulator` (a model and the features taken from it:
# Haswell,-rtm), where the chooser must take `scan`, and nothing may die of
# an instruction that processor lacks outside a scan chosen only where it
# runs. Under qemu the processor's flags in /proc/cpuinfo are the host's, so
# the test is told which scan that is.
function(scans_on_processor emulator model scan)
  string(REGEX REPLACE ",.*" "" cpu "${model}")
  add_test(NAME cpu-${cpu}:scan_test
    COMMAND ${emulator} ${tavolozza_emulator_options} -cpu ${model} $<TARGET_FILE:scan_test>)
  add_test(NAME cpu-${cpu}:palette_test
    COMMAND ${emulator} ${tavolozza_emulator_options} -cpu ${model} $<TARGET_FILE:palette_test>)
  set_tests_properties(cpu-${cpu}:scan_test PROPERTIES ENVIRONMENT "TAVOLOZZA_EXPECT_SCAN=${scan}")
  set_tests_properties(cpu-${cpu}:scan_test cpu-${cpu}:palette_test PROPERTIES LABELS processor)
endfunction()

# A target that chooses its scan at start names in its preset the
# processors where the choice differs, as model=scan (TAVOLOZZA_TEST_CPUS),
# run by qemu's user-mode emulator for it (TAVOLOZZA_CPU_EMULATOR: the
# target's own emulator unless the preset says otherwise; qemu-x86_64 for
# this machine's). Without the emulator those tests are skipped, by name.
set(TAVOLOZZA_TEST_CPUS "" CACHE STRING "Processors to test on besides the emulator's own, as model=scan (qemu -cpu models)")
if(tavolozza_emulator)
  set(cpu_emulator ${tavolozza_emulator})
else()
  set(cpu_emulator qemu-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(TAVOLOZZA_CPU_EMULATOR ${cpu_emulator} CACHE STRING "qemu's user-mode emulator for TAVOLOZZA_TEST_CPUS")
if(TAVOLOZZA_TEST_CPUS)
  find_program(TAVOLOZZA_CPU_EMULATOR_PATH ${TAVOLOZZA_CPU_EMULATOR})
endif()
foreach(model_scan IN LISTS TAVOLOZZA_TEST_CPUS)
  string(REPLACE "=" ";" model_scan "${model_scan}")
  list(GET model_scan 0 model)  # a model and the features taken from it: Haswell,-rtm
  list(GET model_scan 1 scan)
  if(TAVOLOZZA_CPU_EMULATOR_PATH)
    scans_on_processor(${TAVOLOZZA_CPU_EMULATOR_PATH} ${model} ${scan})
  else()
    string(REGEX REPLACE ",.*" "" cpu "${model}")
    foreach(test scan_test palette_test)
      add_test(NAME cpu-${cpu}:${test} COMMAND ${CMAKE_COMMAND} -E echo
        "skipped: no ${TAVOLOZZA_CPU_EMULATOR} to run the ${model} processor")
      set_tests_properties(cpu-${cpu}:${test} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped:"
        LABELS processor)
    endforeach()
  endif()
endforeach()
