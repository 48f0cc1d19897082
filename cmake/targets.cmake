# Prints every target other than this machine's on standard output, one
# key=value a line, each target beginning with its name= line:
#   name=       its configure preset
#   toolchain=  its toolchain file, relative to the top of the tree
#   system=     linux or windows
#   triplet=    its toolchain's
#   release=    what its release file is named after (tavolozza-<version>-
#               <release>.tar.gz on Linux, .zip on Windows), its preset's
#               TAVOLOZZA_RELEASE_NAME
#   deb=        Debian's name of its architecture where it is released as a
#               .deb as well, its preset's TAVOLOZZA_DEB_ARCH; else empty
#   runner=     what runs its programs here; empty where this kernel runs
#               them itself
#   emulator=   the command that runs them here, as its tree runs them:
#               the runner found on the PATH with its options, words
#               joined by spaces; empty where there is none or none is found
#   not_run_here= why nothing here runs its programs, where its toolchain
#               file says so (macOS); else empty
#   compilers=  the commands its build compiles with, joined by commas (the
#               C++ compiler, and the resource compiler where its toolchain
#               names one: the Windows program's version resource)
#   package=    Debian's package that brings them
#   file_says=  a pattern of what file(1) says of its program's kind, its
#               preset's TAVOLOZZA_FILE_SAYS; empty where it has none
#   released=   yes, or no where its preset says "vendor": {"tavolozza":
#               {"released": false}}: CI builds and tests it, and
#               scripts/release makes nothing of it
# A reader takes the keys it knows and leaves the others, so a key may be
# added anywhere. The targets are the configure presets in
# CMakePresets.json that inherit "cross": that list is the one place
# targets are named, and tests/CMakeLists.txt, .ci/install-deps and scripts/release loop
# over what this prints (sed -n 's/^name=//p' lists the names). An error
# goes to standard error and fails the run, and so does an empty list.
#   cmake -P cmake/targets.cmake
file(READ ${CMAKE_CURRENT_LIST_DIR}/../CMakePresets.json presets)

# The target named $1, as that line: what its preset's cacheVariables ($3)
# and its vendor's released ($4) say of it, and what its toolchain file $2
# says of its toolchain. A toolchain file runs no compiler: it names them.
function(describe name toolchain cache released)
  include(${CMAKE_CURRENT_LIST_DIR}/../${toolchain})
  string(TOLOWER "${CMAKE_SYSTEM_NAME}" system)
  string(JSON release ERROR_VARIABLE none GET "${cache}" TAVOLOZZA_RELEASE_NAME)
  string(JSON deb ERROR_VARIABLE none GET "${cache}" TAVOLOZZA_DEB_ARCH)
  foreach(word release deb)
    if(${word} MATCHES "NOTFOUND$")
      set(${word} "")
    endif()
  endforeach()
  if(release STREQUAL "")
    message(FATAL_ERROR "CMakePresets.json: the preset ${name} has no TAVOLOZZA_RELEASE_NAME")
  endif()
  set(runner "${tavolozza_emulator}")
  # The toolchain file looks its runner up as the target's tree does.
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
  set(not_run_here "${tavolozza_not_run_here}")
  set(compilers ${CMAKE_CXX_COMPILER} ${CMAKE_RC_COMPILER})
  list(JOIN compilers , compilers)
  # A release checks for these before it builds: a toolchain file must say.
  foreach(word compilers tavolozza_compiler_package)
    if("${${word}}" STREQUAL "")
      message(FATAL_ERROR "${toolchain}: no ${word}")
    endif()
  endforeach()
  string(JSON file_says ERROR_VARIABLE none GET "${cache}" TAVOLOZZA_FILE_SAYS)
  if(file_says MATCHES "NOTFOUND$")
    set(file_says "")
  endif()
  set(lines "")
  foreach(word name toolchain system tavolozza_triplet release deb runner emulator not_run_here compilers
      tavolozza_compiler_package file_says released)
    if("${${word}}" MATCHES "\n")
      message(FATAL_ERROR "${toolchain}: ${word} \"${${word}}\" is more than one line")
    endif()
    string(REGEX REPLACE "^tavolozza_(compiler_)?" "" key ${word})
    string(APPEND lines "${key}=${${word}}\n")
  endforeach()
  # (echo -n: the lines end in their own newlines)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${lines}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
set(found 0)
foreach(i RANGE ${last})
  string(JSON inherits ERROR_VARIABLE none GET "${presets}" configurePresets ${i} inherits)
  if(inherits STREQUAL "cross")
    string(JSON name GET "${presets}" configurePresets ${i} name)
    string(JSON toolchain GET "${presets}" configurePresets ${i} toolchainFile)
    string(REPLACE "\${sourceDir}/" "" toolchain "${toolchain}")
    string(JSON cache ERROR_VARIABLE none GET "${presets}" configurePresets ${i} cacheVariables)
    if(cache MATCHES "NOTFOUND$")
      set(cache "{}")
    endif()
    string(JSON released ERROR_VARIABLE none GET "${presets}" configurePresets ${i} vendor tavolozza released)
    if(released STREQUAL "OFF")
      set(released no)
    elseif(released MATCHES "NOTFOUND$" OR released STREQUAL "ON")
      set(released yes)
    else()
      message(FATAL_ERROR "CMakePresets.json: the preset ${name}'s vendor tavolozza released is ${released}, "
        "not true or false")
    endif()
    describe(${name} ${toolchain} "${cache}" ${released})
    math(EXPR found "${found} + 1")
  endif()
endforeach()
if(found EQUAL 0)
  message(FATAL_ERROR "CMakePresets.json has no preset that inherits \"cross\"")
endif()
