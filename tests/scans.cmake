# The scans held to the byte loop, in every build, the cross ones included.
# A target whose emulator's own processor the test cannot ask names the
# scan chosen there in its toolchain file (tavolozza_scan_expected).
add_executable(scan_test scan_test.cpp)
target_link_libraries(scan_test PRIVATE tavolozza_core tavolozza_options GTest::gtest_main)
if(CMAKE_CROSSCOMPILING AND tavolozza_scan_expected)
  gtest_discover_tests(scan_test DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TAVOLOZZA_EXPECT_SCAN=${tavolozza_scan_expected}" LABELS unit)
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

# A target that chooses its scan at start names in its toolchain file the
# processors where the choice differs, as model=scan
# (tavolozza_scan_processors), and the emulator that runs them
# (tavolozza_scan_emulator).
if(CMAKE_CROSSCOMPILING AND tavolozza_scan_processors)
  find_program(TAVOLOZZA_SCAN_EMULATOR ${tavolozza_scan_emulator})
  foreach(model_scan IN LISTS tavolozza_scan_processors)
    string(REPLACE "=" ";" model_scan "${model_scan}")
    list(GET model_scan 0 model)
    list(GET model_scan 1 scan)
    if(TAVOLOZZA_SCAN_EMULATOR)
      scans_on_processor(${TAVOLOZZA_SCAN_EMULATOR} ${model} ${scan})
    else()
      string(REGEX REPLACE ",.*" "" cpu "${model}")
      foreach(test scan_test palette_test)
        add_test(NAME cpu-${cpu}:${test} COMMAND ${CMAKE_COMMAND} -E echo
          "skipped: no ${tavolozza_scan_emulator} to run the ${model} processor")
        set_tests_properties(cpu-${cpu}:${test} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped:"
          LABELS processor)
      endforeach()
    endif()
  endforeach()
endif()
