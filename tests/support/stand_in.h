#pragma once
// The environment variables the stand-in packer (tests/fixtures/fake-upx and its Windows
// twin) acts on; a test clears them all before it sets its own.

inline constexpr const char* kStandInVariables[] = {
    "FAKE_UPX_SLEEP",  "FAKE_UPX_RECORD", "FAKE_UPX_STDOUT", "FAKE_UPX_FLOOD",
    "FAKE_UPX_STDERR", "FAKE_UPX_EXIT",   "FAKE_UPX_LINGER", "FAKE_UPX_LINGER_PIDFILE",
    "FAKE_UPX_TRICKLE", "FAKE_UPX_END",
};
