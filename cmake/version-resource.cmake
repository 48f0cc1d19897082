# The Windows program's version resource (cmake/version.rc.in), made at
# configure time and compiled with the toolchain's windres: the version as
# Windows wants it, four numbers (1.3.0 is 1,3,0,0), and as written; the
# copyright line from LICENSE; the vendor the packages name. Nothing of the
# machine or the moment goes in, so the program stays the same bytes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

# `text` as a string of a resource script, into `out`: " doubled, \ escaped.
function(rc_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\"\"" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(rc_version_numbers "")
foreach(field MAJOR MINOR PATCH TWEAK)
  set(n "${PROJECT_VERSION_${field}}")
  if(n STREQUAL "")
    set(n 0)
  endif()
  list(APPEND rc_version_numbers ${n})
endforeach()
list(JOIN rc_version_numbers "," rc_version_numbers)

file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT copyright)
  message(FATAL_ERROR "LICENSE has no \"Copyright ...\" line for the program's version resource")
endif()
rc_string(rc_copyright "${copyright}")
rc_string(rc_company "${CPACK_PACKAGE_VENDOR}")
rc_string(rc_description "${PROJECT_DESCRIPTION}")
rc_string(rc_version "${PROJECT_VERSION}")
rc_string(rc_name "${PROJECT_NAME}")
rc_string(rc_file "tavolozza${CMAKE_EXECUTABLE_SUFFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.rc.in ${PROJECT_BINARY_DIR}/version.rc @ONLY)
target_sources(tavolozza PRIVATE ${PROJECT_BINARY_DIR}/version.rc)
