# Read by cpack for each package it makes, once the program is built, and
# included by tests/recipes.cmake for its first two functions, with which
# the distributions' packages are held to the same rule as the .deb.

# The libraries a program needs, as objdump -p prints them in `dump`.
function(tavolozza_needed out dump)
  string(REGEX MATCHALL "\n *NEEDED +[^\n]+" needed "${dump}")
  list(TRANSFORM needed REPLACE "^\n *NEEDED +" "")
  set(${out} "${needed}" PARENT_SCOPE)
endfunction()

# The libraries of the list `libraries` other than the C library and its
# dynamic loader, both of libc6: the loader is ld-linux*.so.N, ld64.so.N on
# POWER and s390x, and ld.so.1 on MIPS, where programs built with a stack
# guard need it by name.
function(tavolozza_beyond_libc out libraries)
  list(FILTER libraries EXCLUDE REGEX "^(libc\\.so\\.6|ld-linux[-a-z0-9_]*\\.so\\.[0-9]+|ld64\\.so\\.[0-9]+|ld\\.so\\.1)$")
  set(${out} "${libraries}" PARENT_SCOPE)
endfunction()

# CPack's own source package (the package_source target) would pack the
# checkout as it stands, .git, build trees and whatever else lies there.
# The source tarball is the release's, made from the last commit alone.
if(CPACK_INSTALLED_DIRECTORIES)
  message(FATAL_ERROR "The source tarball is not cpack's: scripts/release makes it from the last "
    "commit (git archive HEAD, with the rpm recipe tavolozza.spec), beside the rest of the release: "
    "scripts/release [DIR]")
endif()

if(CPACK_GENERATOR STREQUAL "DEB")
  # The .deb takes the install component of Debian's papers alone.
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_TAVOLOZZA_DEB_PROJECTS}")
  # The program, as the tree's facts name it: a multi-config tree's are
  # those of the configuration packaged, each in a folder of its name.
  set(facts "${CPACK_TAVOLOZZA_TREE}/tavolozza-facts.txt")
  if(CPACK_TAVOLOZZA_MULTI_CONFIG)
    if(NOT CPACK_BUILD_CONFIG)
      message(FATAL_ERROR "${CPACK_TAVOLOZZA_TREE} builds several configurations: "
        "name the one to package, cpack -C Release say")
    endif()
    set(facts "${CPACK_TAVOLOZZA_TREE}/${CPACK_BUILD_CONFIG}/tavolozza-facts.txt")
  endif()
  if(NOT EXISTS "${facts}")
    message(FATAL_ERROR "No ${facts}: cpack -C takes one of the tree's configurations, as it is spelt there")
  endif()
  file(STRINGS "${facts}" program REGEX "^program=")
  string(REGEX REPLACE "^program=" "" program "${program}")
  # The .deb depends on the C library at least as new as the newest symbol
  # version the program uses, as dpkg-shlibdeps would say for the host's own.
  # That is all it depends on, so a program that needs any other library
  # than the C library (the C++ runtime, say, from a build with other
  # flags) stops the package.
  execute_process(COMMAND ${CPACK_TAVOLOZZA_OBJDUMP} -p -T ${program}
    OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  tavolozza_needed(needed "${symbols}")
  tavolozza_beyond_libc(others "${needed}")
  if(others)
    list(JOIN others ", " others)
    message(FATAL_ERROR "${program} needs ${others}, which the package's "
      "Depends (the C library alone) does not name")
  endif()
  string(REGEX MATCHALL "GLIBC_2\\.[0-9]+" versions "${symbols}")
  set(newest 0)
  foreach(v IN LISTS versions)
    string(REGEX REPLACE "GLIBC_2\\." "" minor "${v}")
    if(minor GREATER newest)
      set(newest ${minor})
    endif()
  endforeach()
  if(newest EQUAL 0)
    message(FATAL_ERROR "${program} uses no glibc symbol: statically linked?")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.${newest})")
endif()
