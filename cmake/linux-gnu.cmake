# The part every Linux cross target shares. Its toolchain file sets
# CMAKE_SYSTEM_PROCESSOR, tavolozza_triplet (Debian's name of the toolchain),
# tavolozza_compiler_package (Debian's package of its compilers, which
# scripts/release names when one is missing) and tavolozza_emulator (what
# runs its programs here; empty where the kernel runs them itself). What
# the target is beyond its toolchain is its preset's (CMakePresets.json).
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${tavolozza_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${tavolozza_triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${tavolozza_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# qemu finds a dynamically linked program's loader and libraries, the
# target's, in the toolchain's root (/usr/<triplet>/lib), given it with -L;
# a static program opens none there. The options go with every qemu that
# runs the tree's programs (tests/scans.cmake's for other processors too).
set(tavolozza_emulator_options -L /usr/${tavolozza_triplet})
if(tavolozza_emulator)
  find_program(TAVOLOZZA_EMULATOR_${CMAKE_SYSTEM_PROCESSOR} ${tavolozza_emulator})
  if(TAVOLOZZA_EMULATOR_${CMAKE_SYSTEM_PROCESSOR})
    set(CMAKE_CROSSCOMPILING_EMULATOR
      ${TAVOLOZZA_EMULATOR_${CMAKE_SYSTEM_PROCESSOR}} ${tavolozza_emulator_options})
  endif()
endif()
