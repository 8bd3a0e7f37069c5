// The settings file's text: any bytes as the file, then what the program does with it. A
// load reads the five keys of [Main]; a save writes them back, changed, one key at a time.
// Each write may only replace the value on one key's line or insert the key's line (and
// the section's header at the end), so every other byte of the file is kept; and the next
// load gives back what was saved.
//
// The bytes are decoded as the file's encoding says (8-bit, UTF-16 either way round) and
// must come back from the text unchanged. The same cycle runs for a new file's LF and CR LF
// line ends, and on the 8-bit input turned into UTF-16 (each byte a code unit): that file
// must read the same numbers and save to the UTF-16 form of what the 8-bit one saves.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "check.h"
#include "rules/profile_number.h"
#include "rules/profile_text.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string TrimBlanks(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Lines with their LF kept; the last may have none.
std::vector<std::string> LinesOf(const std::string& s)
{
    std::vector<std::string> lines;
    for (size_t pos = 0; pos < s.size();) {
        const size_t nl = s.find('\n', pos);
        const size_t next = nl == std::string::npos ? s.size() : nl + 1;
        lines.push_back(s.substr(pos, next - pos));
        pos = next;
    }
    return lines;
}

std::string EndingOf(const std::string& line)
{
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) return "\r\n";
    if (!line.empty() && line.back() == '\n') return "\n";
    return "";
}

// `after` is `before` with the value on one line of `key` replaced by `value`: the line is
// kept up to its first '=' (the key's spelling, a prefix of the blanks after it) and its
// ending; only the old value and the blanks behind it may go.
bool ValueReplaced(const std::vector<std::string>& before, const std::vector<std::string>& after,
                   const std::string& key, const std::string& value)
{
    if (before.size() != after.size()) return false;
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const std::string& b = before[i];
        const std::string& a = after[i];
        if (a == b) continue;
        if (++changed > 1) return false;
        const size_t eq = b.find('=');
        if (eq == std::string::npos || Lower(TrimBlanks(b.substr(0, eq))) != Lower(key)) return false;
        const std::string ending = EndingOf(b);
        if (a.compare(0, eq + 1, b, 0, eq + 1) != 0) return false;
        size_t blanks = 0;
        while (eq + 1 + blanks < b.size() && IsBlank(b[eq + 1 + blanks])) ++blanks;
        bool fits = false;
        for (size_t k = 0; k <= blanks && !fits; ++k)
            fits = a == b.substr(0, eq + 1 + k) + value + ending;
        if (!fits) return false;
    }
    return true;
}

// `after` is `before` with the line "key=value" inserted somewhere, or with "[section]" and
// that line appended; a last line without an ending gets one first, unless it is only a
// UTF-8 mark. New lines end as the first line does, or with `newFileLineEnd` when no line
// has an ending.
bool LineInserted(std::vector<std::string> before, const std::vector<std::string>& after,
                  const std::string& content, const std::string& section, const std::string& key,
                  const std::string& value, const std::string& newFileLineEnd)
{
    const size_t nl = content.find('\n');
    std::string eol = newFileLineEnd;
    if (nl != std::string::npos) eol = nl > 0 && content[nl - 1] == '\r' ? "\r\n" : "\n";
    if (content == rules::kUtf8Mark)
        return after == std::vector<std::string>{content + "[" + section + "]" + eol,
                                                 key + "=" + value + eol};
    const std::vector<std::string> keyLine{key + "=" + value + eol};
    const std::vector<std::string> sectionLines{"[" + section + "]" + eol, key + "=" + value + eol};
    auto insertedAt = [&](const std::vector<std::string>& b, const std::vector<std::string>& added) {
        if (after.size() != b.size() + added.size()) return false;
        size_t i = 0;
        while (i < b.size() && b[i] == after[i]) ++i;
        for (size_t k = 0; k < added.size(); ++k)
            if (after[i + k] != added[k]) return false;
        for (size_t k = i; k < b.size(); ++k)
            if (b[k] != after[k + added.size()]) return false;
        return true;
    };
    auto appended = [&](const std::vector<std::string>& b) {
        return after.size() == b.size() + 2 && std::equal(b.begin(), b.end(), after.begin()) &&
               after[b.size()] == sectionLines[0] && after[b.size() + 1] == sectionLines[1];
    };
    if (insertedAt(before, keyLine) || appended(before)) return true;
    if (before.empty() || !EndingOf(before.back()).empty()) return false;
    before.back() += eol;
    return insertedAt(before, keyLine) || appended(before);
}

constexpr const char* kSection = "Main";
constexpr const char* kKeys[] = {"Left", "Top", "Height", "Width", "EditFileNameAdd"};

// The load: the five numbers as read.
std::vector<int> Load(const std::string& text)
{
    const int defaults[] = {245, 131, 370, 536, 0};
    std::vector<int> read;
    for (int k = 0; k < 5; ++k) {
        const auto value = rules::ReadProfileString(text, kSection, kKeys[k]);
        Check(!value || value->size() <= rules::kProfileValueMax, "value longer than a read delivers");
        read.push_back(value ? rules::ParseProfileInteger(*value, defaults[k]) : defaults[k]);
    }
    return read;
}

// The save of values that all differ from what was read, so each write has to change the
// text; the sum wraps in unsigned arithmetic. Checks each write and the next load, and
// gives the saved text.
std::string Save(std::string text, const std::vector<int>& read, const std::string& newFileLineEnd)
{
    std::string written[5];
    for (int k = 0; k < 4; ++k)
        written[k] = std::to_string(static_cast<int32_t>(static_cast<uint32_t>(read[k]) + 1));
    written[4] = read[4] != 0 ? "0" : "1";
    for (int k = 0; k < 5; ++k) {
        const std::string next =
            rules::WriteProfileString(text, kSection, kKeys[k], written[k], newFileLineEnd);
        const auto before = LinesOf(text);
        const auto after = LinesOf(next);
        Check(ValueReplaced(before, after, kKeys[k], written[k]) ||
                  LineInserted(before, after, text, kSection, kKeys[k], written[k], newFileLineEnd),
              "a write changed more than its key's value or line");
        text = next;
    }

    for (int k = 0; k < 5; ++k) {
        const auto value = rules::ReadProfileString(text, kSection, kKeys[k]);
        Check(value && *value == written[k], "the next load does not give back what was saved");
        Check(rules::ParseProfileInteger(*value, 12345) == std::stoi(written[k]),
              "a saved number reads back as another");
    }
    return text;
}

// The 8-bit bytes as a UTF-16 file, each byte one code unit, behind the mark.
std::string Widened(const std::string& bytes, bool bigEndian)
{
    std::string wide = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : bytes) {
        wide += bigEndian ? '\0' : c;
        wide += bigEndian ? c : '\0';
    }
    return wide;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const rules::ProfileFile file = rules::DecodeProfileFile(bytes);
    Check(rules::EncodeProfileFile(file) == bytes, "decoding and encoding changed the file");

    const std::vector<int> read = Load(file.text);
    for (const std::string eol : {"\n", "\r\n"}) {
        rules::ProfileFile saved = file;
        saved.text = Save(file.text, read, eol);
        const rules::ProfileFile again = rules::DecodeProfileFile(rules::EncodeProfileFile(saved));
        Check(again.encoding == saved.encoding && again.text == saved.text &&
                  again.oddByte == saved.oddByte,
              "a saved file does not read back as the text that was saved");

        // 8-bit text without a mark, once more as UTF-16.
        if (file.encoding != rules::ProfileEncoding::Bytes ||
            bytes.compare(0, rules::kUtf8Mark.size(), rules::kUtf8Mark) == 0)
            continue;
        for (const bool bigEndian : {false, true}) {
            rules::ProfileFile wide = rules::DecodeProfileFile(Widened(bytes, bigEndian));
            Check(Load(wide.text) == read, "a UTF-16 file reads other numbers than its 8-bit text");
            wide.text = Save(std::move(wide.text), read, eol);
            Check(rules::EncodeProfileFile(wide) == Widened(saved.text, bigEndian),
                  "a UTF-16 file saves other than its 8-bit text");
        }
    }
    return 0;
}
