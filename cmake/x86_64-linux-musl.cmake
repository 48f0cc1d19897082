# x86-64 Linux with musl, Zig's own (Alpine, Void, small container images),
# built by Zig's clang (cmake/zig.cmake) and linked statically; this kernel
# runs its programs itself.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(tavolozza_triplet x86_64-linux-musl)
set(tavolozza_emulator "")
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
