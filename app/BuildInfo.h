// The version and commit the executable was built from (written at build time).
#pragma once

namespace sf {

/// The project's version, "0.1.0".
const char* BuildVersion();
/// The source commit's abbreviated hash, with "-modified" when tracked files differed from it;
/// "unknown" for a build from a source tree without git (a release tarball).
const char* BuildCommit();

}  // namespace sf
