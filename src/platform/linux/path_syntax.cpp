/*
 * Gives the POSIX path syntax as this platform's native one.
 */
#include "platform/path_syntax.h"

namespace platform {

rules::PathSyntax NativePathSyntax() { return rules::kPosixPathSyntax; }

}  // namespace platform
