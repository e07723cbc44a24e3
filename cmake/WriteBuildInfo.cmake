# Writes the build's version and commit into a source file, at every build: `cmake -P` this with
# SOURCE_DIR, VERSION and OUTPUT set. The file is rewritten only when its text changes, so a build
# on an unchanged commit relinks nothing. A source tree that is not a git work tree of its own
# (a release tarball, even one unpacked inside another repository) says "unknown".
set(commit "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --show-toplevel
                  OUTPUT_VARIABLE top RESULT_VARIABLE topStatus OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(topStatus EQUAL 0)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
    if(top STREQUAL source)
      # The hash alone (no tag names), marked when tracked files differ from it.
      execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" describe --always --dirty=-modified --abbrev=12
                              --exclude=*
                      OUTPUT_VARIABLE described RESULT_VARIABLE describeStatus OUTPUT_STRIP_TRAILING_WHITESPACE
                      ERROR_QUIET)
      if(describeStatus EQUAL 0 AND described MATCHES "^[0-9a-f]+(-modified)?$")
        set(commit "${described}")
      endif()
    endif()
  endif()
endif()
set(text "// Made by cmake/WriteBuildInfo.cmake at build time.
#include \"app/BuildInfo.h\"

namespace sf {
const char* BuildVersion() { return \"${VERSION}\"; }
const char* BuildCommit() { return \"${commit}\"; }
}  // namespace sf
")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
