# A preset's workflow, a test labelled workflow or, for every target but
# this machine's, cross (tests/CMakeLists.txt registers them under
# TAVOLOZZA_TEST_BUILDS):
#   cmake -DPRESET=<name> -DSOURCE=<top of the tree> [-DDEB=<Debian arch>]
#         [-DNEWEST=<folder of the newest CMake's cmake>] [-DPYTHON3=<python3>] -P tests/workflow.cmake
# It runs in SOURCE, whose build-<name> the preset's tree is, with the
# CMake in NEWEST (as Arch, Fedora and Homebrew ship CMake 4), else this
# one. A workflow takes no -Werror=deprecated, so any warning CMake prints,
# a deprecation or any other, fails it; so does a test skipped or disabled
# where tests/skips.py does not let it, read from the JUnit file the
# preset's test step must write (a workflow without one builds, and that is
# its check). A workflow that packages must leave in its tree the .deb that
# the packaged configuration's facts name, whose Depends dpkg-deb reads.
# With DEB, the target's program linked
# against its C library, as the .deb holds it, is packaged too, in
# build-<name>-deb: a library the package's Depends cannot name stops
# cpack at the target's own test.
cmake_minimum_required(VERSION 3.22...4.3)

foreach(var PRESET SOURCE)
  if("${${var}}" STREQUAL "")
    message(FATAL_ERROR "usage: cmake -DPRESET=<name> -DSOURCE=<top> [-DDEB=<arch>] [-DNEWEST=<folder>] "
      "-P tests/workflow.cmake")
  endif()
endforeach()
set(cmake ${CMAKE_COMMAND})
if(NEWEST)
  set(cmake ${NEWEST}/cmake)
endif()
get_filename_component(bin ${cmake} DIRECTORY)
if(NOT PYTHON3)
  find_program(PYTHON3 python3 REQUIRED)
endif()
set(tree ${SOURCE}/build-${PRESET})
# An earlier run's results and packages must not stand in for this run's.
file(GLOB earlier ${tree}/*.deb)
file(REMOVE ${tree}/ctest-results.xml ${earlier})

# The workflow's steps, as `<type>_step` the name of each type's preset;
# the package step's configuration.
file(READ ${SOURCE}/CMakePresets.json presets)
string(JSON workflows LENGTH "${presets}" workflowPresets)
math(EXPR last "${workflows} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${presets}" workflowPresets ${i} name)
  if(NOT name STREQUAL PRESET)
    continue()
  endif()
  string(JSON steps LENGTH "${presets}" workflowPresets ${i} steps)
  math(EXPR steps "${steps} - 1")
  foreach(j RANGE ${steps})
    string(JSON type GET "${presets}" workflowPresets ${i} steps ${j} type)
    string(JSON ${type}_step GET "${presets}" workflowPresets ${i} steps ${j} name)
  endforeach()
endforeach()
if(NOT configure_step)
  message(FATAL_ERROR "CMakePresets.json has no workflow ${PRESET}")
endif()
set(packaged "")
if(package_step)
  string(JSON packages LENGTH "${presets}" packagePresets)
  math(EXPR last "${packages} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${presets}" packagePresets ${i} name)
    if(name STREQUAL package_step)
      string(JSON packaged GET "${presets}" packagePresets ${i} configurations 0)
    endif()
  endforeach()
endif()

execute_process(COMMAND ${cmake} --workflow --preset ${PRESET} WORKING_DIRECTORY ${SOURCE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
message("${said}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the ${PRESET} workflow failed (${rc})")
endif()
if(said MATCHES "(^|\n)(CMake (Deprecation )?(Warning|Error)[^\n]*)")
  message(FATAL_ERROR "${cmake} warns in the ${PRESET} workflow: ${CMAKE_MATCH_2}")
endif()
file(STRINGS ${tree}/CMakeCache.txt used REGEX "^CMAKE_COMMAND:INTERNAL=")
if(NOT used STREQUAL "CMAKE_COMMAND:INTERNAL=${cmake}")
  message(FATAL_ERROR "the ${PRESET} workflow's tree was made with ${used}, not ${cmake}")
endif()
if(test_step)
  execute_process(COMMAND ${PYTHON3} ${SOURCE}/tests/skips.py ${PRESET} ${tree}/ctest-results.xml
    COMMAND_ERROR_IS_FATAL ANY)
endif()
if(package_step)
  # A multi-config tree's facts are in the folder of the configuration.
  set(facts ${tree}/tavolozza-facts.txt)
  if(packaged AND EXISTS ${tree}/${packaged}/tavolozza-facts.txt)
    set(facts ${tree}/${packaged}/tavolozza-facts.txt)
  endif()
  file(STRINGS ${facts} deb REGEX "^deb=")
  string(REGEX REPLACE "^deb=" "" deb "${deb}")
  if(NOT EXISTS "${tree}/${deb}")
    message(FATAL_ERROR "the ${PRESET} workflow's package step made no ${tree}/${deb}")
  endif()
  execute_process(COMMAND dpkg-deb -f ${tree}/${deb} Depends OUTPUT_VARIABLE depends COMMAND_ERROR_IS_FATAL ANY)
  message("${tree}/${deb}: Depends: ${depends}")
endif()
if(NOT DEB)
  return()
endif()

set(tree ${SOURCE}/build-${PRESET}-deb)
execute_process(COMMAND ${cmake} --preset ${PRESET} -B ${tree} -DTAVOLOZZA_STATIC=OFF -DBUILD_TESTING=OFF
  --no-warn-unused-cli WORKING_DIRECTORY ${SOURCE} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${cmake} --build ${tree} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${bin}/cpack -G DEB WORKING_DIRECTORY ${tree} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS ${tree}/tavolozza-facts.txt deb REGEX "^deb=")
string(REGEX REPLACE "^deb=" "" deb "${deb}")
execute_process(COMMAND dpkg-deb -f ${tree}/${deb} Depends OUTPUT_VARIABLE depends COMMAND_ERROR_IS_FATAL ANY)
message("${tree}/${deb}: Depends: ${depends}")
