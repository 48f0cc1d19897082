# Prints the name of every target other than this machine's, one a line: the
# configure presets in CMakePresets.json that inherit "cross". That list is
# the one place targets are named; .ci/run loops over what this prints.
#   cmake -P cmake/targets.cmake
file(READ ${CMAKE_CURRENT_LIST_DIR}/../CMakePresets.json presets)
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON inherits ERROR_VARIABLE none GET "${presets}" configurePresets ${i} inherits)
  if(inherits STREQUAL "cross")
    string(JSON name GET "${presets}" configurePresets ${i} name)
    message("${name}")
  endif()
endforeach()
