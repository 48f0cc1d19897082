# The part both macOS targets share: Zig's clang with the macOS headers and
# libraries Zig carries (cmake/zig.cmake). Nothing here runs a macOS
# program, so there is no emulator: their trees build and link the program
# and the unit tests, which are left unrun, saying why.
set(tavolozza_emulator "")
set(tavolozza_not_run_here "nothing here runs a macOS program: the tree builds and links the program and its tests")
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
# CMake's Darwin platform wants an install_name_tool, which no macOS
# program of the tree needs (none links a library of its own):
# llvm-14's is one (.ci/install-deps installs it).
if(NOT CMAKE_SCRIPT_MODE_FILE)
  find_program(CMAKE_INSTALL_NAME_TOOL NAMES install_name_tool llvm-install-name-tool-14 llvm-install-name-tool)
endif()
