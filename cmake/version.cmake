# The version of tavolozza, set here alone: CMakeLists.txt includes this
# before its project(), and the release's scripts, which must know it
# before anything is configured, ask for it with
#   cmake -P cmake/version.cmake
# which prints three lines, a shell's to read as key=value:
#   version=<the version>
#   changelog_date=<the date of its entry in CHANGELOG.md, "## [<version>] -
#   YYYY-MM-DD"; empty while it has none>
#   maintainer=<who makes the packages, as a package's Maintainer field has it>
# Included, it sets TAVOLOZZA_VERSION, TAVOLOZZA_CHANGELOG_DATE and
# TAVOLOZZA_MAINTAINER.
set(TAVOLOZZA_VERSION 1.4.0)
# Every package's maintainer, the rpm recipe's and Debian's included, is
# made from this line. (.invalid: there is no mailbox yet.)
set(TAVOLOZZA_MAINTAINER "tavolozza maintainers <maintainers@tavolozza.invalid>")

if(NOT TAVOLOZZA_VERSION MATCHES "^[0-9]+(\\.[0-9]+)*$")
  message(FATAL_ERROR "cmake/version.cmake: the version \"${TAVOLOZZA_VERSION}\" is not digits and dots")
endif()
string(REPLACE "." "\\." tavolozza_version_regex "${TAVOLOZZA_VERSION}")
set(TAVOLOZZA_CHANGELOG_DATE "")
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG.md)
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG.md tavolozza_version_entry
    REGEX "^## \\[${tavolozza_version_regex}\\] - [0-9]+-[0-9]+-[0-9]+$")
  if(tavolozza_version_entry MATCHES "([0-9]+-[0-9]+-[0-9]+)$")
    set(TAVOLOZZA_CHANGELOG_DATE ${CMAKE_MATCH_1})
  endif()
endif()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "version=${TAVOLOZZA_VERSION}" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "changelog_date=${TAVOLOZZA_CHANGELOG_DATE}"
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "maintainer=${TAVOLOZZA_MAINTAINER}"
    COMMAND_ERROR_IS_FATAL ANY)
endif()
