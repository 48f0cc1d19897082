# 32-bit Windows (msvcrt), with Debian's g++-mingw-w64-i686-posix; runs under
# wine with wine32.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(tavolozza_triplet i686-w64-mingw32)
set(tavolozza_compiler_package g++-mingw-w64-i686-posix)  # Debian's package of its compilers
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
