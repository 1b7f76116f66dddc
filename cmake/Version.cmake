# The commit the build comes from, as `git describe` tells it when configured ("unknown"
# outside a git checkout of this source tree, e.g. from a tarball). drive --version prints it
# with the project's version, and replays carry both.
set(TC_COMMIT "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE TC_GIT_TOP OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE TC_GIT_TOP_RESULT ERROR_QUIET)
  # Only this tree's own checkout: a tarball unpacked inside another repository is not one.
  if(TC_GIT_TOP_RESULT EQUAL 0 AND TC_GIT_TOP STREQUAL PROJECT_SOURCE_DIR)
    execute_process(COMMAND ${GIT_EXECUTABLE} describe --always --dirty --tags
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE TC_GIT_DESCRIBE OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE TC_GIT_RESULT ERROR_QUIET)
    if(TC_GIT_RESULT EQUAL 0 AND NOT TC_GIT_DESCRIBE STREQUAL "")
      set(TC_COMMIT "${TC_GIT_DESCRIBE}")
    endif()
  endif()
endif()
message(STATUS "Throttle City ${PROJECT_VERSION}, commit ${TC_COMMIT}")
