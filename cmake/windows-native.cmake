# A native Windows tree, as MSYS2's CMake makes one on Windows itself, made
# on this machine: given as CMAKE_PROJECT_TOP_LEVEL_INCLUDES (CMake 3.24)
# with a mingw toolchain file, it has the tree take itself for one that is
# not cross-compiling, so that the tree builds what a Windows machine's
# would, the tests included, against a GoogleTest found by find_package.
# Natively no search is made inside a target's root folder, so a prefix
# named by CMAKE_PREFIX_PATH (GoogleTest's) is found where it is. wine,
# the toolchain's emulator, still runs the tests, as Windows would: CMake
# runs them through it in a tree that is not cross-compiling up to 3.28.
#   cmake -S . -B build-native-windows \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#     -DCMAKE_PROJECT_TOP_LEVEL_INCLUDES=cmake/windows-native.cmake \
#     -DCMAKE_PREFIX_PATH=<GoogleTest built for mingw, installed>
set(CMAKE_CROSSCOMPILING OFF)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
