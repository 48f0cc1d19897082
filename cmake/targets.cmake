# Prints every target other than this machine's, one a line: its name and
# its toolchain file, relative to the top of the tree. They are the
# configure presets in CMakePresets.json that inherit "cross": that list is
# the one place targets are named, and .ci/run and scripts/release loop over
# what this prints.
#   cmake -P cmake/targets.cmake
file(READ ${CMAKE_CURRENT_LIST_DIR}/../CMakePresets.json presets)
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON inherits ERROR_VARIABLE none GET "${presets}" configurePresets ${i} inherits)
  if(inherits STREQUAL "cross")
    string(JSON name GET "${presets}" configurePresets ${i} name)
    string(JSON toolchain GET "${presets}" configurePresets ${i} toolchainFile)
    string(REPLACE "\${sourceDir}/" "" toolchain "${toolchain}")
    message("${name} ${toolchain}")
  endif()
endforeach()
