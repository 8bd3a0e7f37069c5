#pragma once
// Shift-JIS (code page 932) bytes for path tables: characters whose second byte is 0x5C,
// the byte of '\'.

#define SJIS_SO "\x83\x5c"       // ソ
#define SJIS_FUTO "\x83\x74\x83\x67"  // フト
#define SJIS_HYO "\x95\x5c"      // 表
#define SJIS_NO "\x94\x5c"       // 能
#define SJIS_A "\x83\x41"        // ア: second byte 'A'

namespace testing_support {

// Lead bytes of code page 932.
inline bool ShiftJisLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc);
}

}  // namespace testing_support
