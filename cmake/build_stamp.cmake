# Writes the build stamp: days since 2000-01-01 and two-second steps since midnight, UTC, of
# now (or of SOURCE_DATE_EPOCH, for reproducible builds). Run at every build; the file is
# rewritten only when the stamp changed.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(now $ENV{SOURCE_DATE_EPOCH})
else()
  string(TIMESTAMP now "%s" UTC)
endif()
math(EXPR since2000 "${now} - 946684800")
math(EXPR days "${since2000} / 86400")
math(EXPR revision "(${since2000} % 86400) / 2")
set(text "// Made by cmake/build_stamp.cmake at build time.\n#pragma once\n#define YOINK_BUILD_DAYS ${days}\n#define YOINK_BUILD_REVISION ${revision}\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
