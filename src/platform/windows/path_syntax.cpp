#include "platform/path_syntax.h"

#include <windows.h>

namespace platform {

namespace {

// The ANSI code page's own test (code page 932: 0x81-0x9F and 0xE0-0xFC).
bool AnsiLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != 0; }

}  // namespace

rules::PathSyntax NativePathSyntax() { return rules::WindowsPathSyntax(AnsiLeadByte); }

}  // namespace platform
