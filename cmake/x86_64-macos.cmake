# macOS on x86-64, built by Zig's clang (cmake/macos.cmake).
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(tavolozza_triplet x86_64-macos)
include(${CMAKE_CURRENT_LIST_DIR}/macos.cmake)
