# The man page, made from man/tavolozza.1.in with this version and the date
# of its entry in CHANGELOG.md, so that the page a release installs names
# that release (cmake/version.cmake reads it). A version with no entry yet
# takes SOURCE_DATE_EPOCH's date, or today's.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
if(TAVOLOZZA_CHANGELOG_DATE)
  set(TAVOLOZZA_MAN_DATE ${TAVOLOZZA_CHANGELOG_DATE})
else()
  string(TIMESTAMP TAVOLOZZA_MAN_DATE "%Y-%m-%d" UTC)
endif()
set(tavolozza_man_page ${PROJECT_BINARY_DIR}/tavolozza.1)
configure_file(${PROJECT_SOURCE_DIR}/man/tavolozza.1.in ${tavolozza_man_page} @ONLY)
