# The part both Windows targets share: Debian's mingw-w64 with POSIX threads
# for CMAKE_SYSTEM_PROCESSOR, tavolozza_triplet and tavolozza_compiler_package
# (Debian's package of its compilers), and wine to run what it
# builds, the tests included (tavolozza_emulator, as the Linux targets name
# theirs).
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${tavolozza_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${tavolozza_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${tavolozza_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${tavolozza_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# wine-run starts wine's server and services apart from the tests' output,
# so that a fresh prefix runs the tests as a warm one does.
set(tavolozza_emulator wine)
find_program(WINE ${tavolozza_emulator})
if(WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${WINE})
endif()
