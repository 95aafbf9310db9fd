# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCE_DIR=<checkout> -DCLANG_FORMAT=<program> -P FormatCheck.cmake: fails when a C++ file
# that git tracks drifts from .clang-format (clang-format --dry-run -Werror), naming the lines. Outside
# a git checkout it checks every .cpp and .h of the source folders instead.
execute_process(COMMAND git -C ${SOURCE_DIR} ls-files -- *.cpp *.h
  OUTPUT_VARIABLE listed RESULT_VARIABLE git_result ERROR_QUIET)
if(git_result EQUAL 0 AND listed)
  string(REPLACE "\n" ";" files "${listed}")
  list(FILTER files EXCLUDE REGEX "^$")
else()
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h
    ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/testkit/*.h ${SOURCE_DIR}/bench/*.cpp
    ${SOURCE_DIR}/bench/*.h)
endif()
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no sources found below ${SOURCE_DIR}")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${files}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${out}\nFormat them with: clang-format -i <file>...")
endif()
message(STATUS "${count} files follow .clang-format")
