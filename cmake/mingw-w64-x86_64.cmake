# 64-bit Windows (msvcrt), with Debian's g++-mingw-w64-x86-64-posix; runs under wine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(tavolozza_triplet x86_64-w64-mingw32)
set(tavolozza_compiler_package g++-mingw-w64-x86-64-posix)  # Debian's package of its compilers
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
