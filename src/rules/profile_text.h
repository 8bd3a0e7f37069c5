#pragma once
// A settings file's text, read and edited one key at a time the way the Windows profile
// functions do it. Pure: the whole file content in, a value or the new content out.
//
// The format as understood here:
// - A UTF-8 byte-order mark at the start is no part of the first line (Notepad writes one;
//   the profile functions skip it). It stays in the content and is kept by a write.
// - A line is ended by LF or CR LF; the last line may have no ending.
// - A section starts at a line whose first non-blank character is '[' and that has a ']'
//   after it; the name is the text between '[' and the last ']', blanks trimmed. Text after
//   that ']' is ignored.
// - A line whose first non-blank character is ';' is a comment.
// - Any other line with an '=' in it is a key: the name is the text before the first '=',
//   the value the text after it, both with blanks (space, tab, CR, VT, FF) trimmed. A line
//   without '=' is not a key. Lines before the first section belong to no section.
// - Section and key names match without regard to ASCII case, and the names asked for are
//   trimmed the same way. Only the first section of a name is looked at, and in it the
//   first key of a name, both on reading and on writing; a repeated section is never
//   searched.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rules {

// The longest value a read delivers, in bytes (a 2048-byte buffer with its terminator).
inline constexpr std::size_t kProfileValueMax = 2047;

// The key's value, with a pair of enclosing double or single quotes removed (when the
// value is at least two characters long and starts and ends with the same quote) and then
// cut to kProfileValueMax bytes. nullopt when the section or the key is missing.
std::optional<std::string> ReadProfileString(std::string_view content,
                                             const std::string& section,
                                             const std::string& key);

// Where the line that starts the first section named `section` begins; npos when there is
// none. Reading that section's keys from the content from there on gives what reading
// them from the whole content gives, without looking for the section again.
std::size_t FindProfileSection(std::string_view content, const std::string& section);

// The content with `key` set to `value` in `section`:
// - an existing key keeps its line as it was up to the start of the old value (the key's
//   spelling and any blanks included); only the value is replaced, the line ending stays;
// - a missing key is added as "key=value" right after the last non-blank line of the
//   section (its header when it has nothing else), before any blank lines that follow;
// - a missing section is added at the end as "[section]" and "key=value", after a line
//   break when the content does not end with one.
// New lines end like the content's first line does (CR LF or LF), so a file keeps the line
// ends it has; content without any line break gets `newFileLineEnd`. Every other byte of
// the content is kept. The content is edited in place: moved in, it is not copied.
std::string WriteProfileString(std::string content, const std::string& section,
                               const std::string& key, const std::string& value,
                               std::string_view newFileLineEnd);

// How a settings file's bytes hold its text, told by its first bytes as the profile
// functions tell it.
enum class ProfileEncoding {
    Bytes,    // no UTF-16 mark: 8-bit text (the ANSI code page, or UTF-8 after its mark)
    Utf16Le,  // FF FE, Notepad's "Unicode"
    Utf16Be,  // FE FF
};

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A settings file as the rules above read and edit it.
//
// An 8-bit file's text is its bytes. A UTF-16 file's text is its code units as UTF-8,
// its mark included (so the text starts with the UTF-8 mark, which the rules skip). Names
// and values are ASCII wherever the program reads or writes them, and ASCII is the same
// in both, so only the key lines a write touches change; every other code unit comes back
// as it was, a lone surrogate too (held as the three bytes UTF-8 would give its value, as
// WTF-8 does). A last byte that makes no whole code unit is kept aside and written back
// last.
struct ProfileFile {
    ProfileEncoding encoding = ProfileEncoding::Bytes;
    std::string text;
    std::string oddByte;
};

// The file's bytes as text; an 8-bit file is moved, not copied.
ProfileFile DecodeProfileFile(std::string bytes);

// The bytes of the file whose text is `file.text`: for a text that DecodeProfileFile gave
// and WriteProfileString edited, the file it came from with only the edits changed. (A
// byte that is no part of a UTF-8 sequence, which decoding never gives, becomes the code
// unit of its value.)
std::string EncodeProfileFile(const ProfileFile& file);

}  // namespace rules
