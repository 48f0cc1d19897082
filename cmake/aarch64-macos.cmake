# macOS on Apple silicon (arm64), built by Zig's clang (cmake/macos.cmake).
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR arm64)
set(tavolozza_triplet aarch64-macos)
include(${CMAKE_CURRENT_LIST_DIR}/macos.cmake)
