#include "rules/profile_text.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "rules/utf8.h"

namespace rules {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

struct Range {
    size_t begin = 0;
    size_t end = 0;
};

Range Trim(std::string_view s, Range r)
{
    while (r.begin < r.end && IsBlank(s[r.begin])) ++r.begin;
    while (r.end > r.begin && IsBlank(s[r.end - 1])) --r.end;
    return r;
}

bool EqualNoCase(std::string_view s, Range r, const std::string& name)
{
    if (r.end - r.begin != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char a = s[r.begin + i];
        char b = name[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

std::string Trimmed(std::string_view s)
{
    const Range r = Trim(s, {0, s.size()});
    return std::string(s.substr(r.begin, r.end - r.begin));
}

enum class Kind { Blank, Comment, Section, Key, Other };

// One line of the content, classified. `text` excludes the line ending; `next` is where
// the following line starts (the content's size after the last line).
struct Line {
    Range text;
    size_t next = 0;
    Kind kind = Kind::Other;
    Range name;   // section or key name, trimmed
    Range value;  // key value, trimmed
};

Line ClassifyLine(std::string_view s, size_t begin)
{
    Line line;
    const size_t nl = s.find('\n', begin);
    line.next = nl == std::string_view::npos ? s.size() : nl + 1;
    line.text = {begin, nl == std::string_view::npos ? s.size() : nl};
    if (nl != std::string_view::npos && nl > begin && s[nl - 1] == '\r') --line.text.end;

    const Range t = Trim(s, line.text);
    // Searches stay inside the line: over the whole content they would make a large file
    // take quadratic time.
    const std::string_view text(s.data() + t.begin, t.end - t.begin);
    if (text.empty()) {
        line.kind = Kind::Blank;
    } else if (text.front() == ';') {
        line.kind = Kind::Comment;
    } else if (const size_t close = text.front() == '[' ? text.rfind(']') : std::string_view::npos;
               close != std::string_view::npos && close > 0) {
        line.kind = Kind::Section;
        line.name = Trim(s, {t.begin + 1, t.begin + close});
    } else if (const size_t eq = text.find('='); eq != std::string_view::npos) {
        line.kind = Kind::Key;
        line.name = Trim(s, {t.begin, t.begin + eq});
        line.value = Trim(s, {t.begin + eq + 1, t.end});
    }
    return line;
}

// Where the first line starts: after a UTF-8 mark.
size_t TextStart(std::string_view s)
{
    return s.substr(0, kUtf8Mark.size()) == kUtf8Mark ? kUtf8Mark.size() : 0;
}

// Where the line of the first section header named `section` starts; npos when there is
// none. Only a line whose first non-blank character is '[' can be a header, so the search
// goes from one '[' to the next instead of through every line.
size_t FindSection(std::string_view s, const std::string& section)
{
    const size_t start = TextStart(s);
    for (size_t at = s.find('['); at != std::string_view::npos; at = s.find('[', at + 1)) {
        size_t begin = at;
        while (begin > start && IsBlank(s[begin - 1])) --begin;
        if (begin > start && s[begin - 1] != '\n') continue;
        const Line line = ClassifyLine(s, begin);
        if (line.kind == Kind::Section && EqualNoCase(s, line.name, section)) return begin;
    }
    return std::string_view::npos;
}

// The first section named `section`, and the first key named `key` in it. Only that
// section's lines are looked at, and only up to the key.
struct Match {
    bool header = false;
    std::optional<Line> key;
    Line lastContent;  // last non-blank line of the section (the header at least) before the key
};

Match Find(std::string_view s, const std::string& section, const std::string& key)
{
    Match m;
    const size_t header = FindSection(s, section);
    if (header == std::string_view::npos) return m;
    m.header = true;
    m.lastContent = ClassifyLine(s, header);
    for (size_t pos = m.lastContent.next; pos < s.size();) {
        const Line line = ClassifyLine(s, pos);
        pos = line.next;
        if (line.kind == Kind::Section) break;
        if (line.kind == Kind::Key && EqualNoCase(s, line.name, key)) {
            m.key = line;
            break;
        }
        if (line.kind != Kind::Blank) m.lastContent = line;
    }
    return m;
}

std::string LineEndingOf(std::string_view s, std::string_view newFileLineEnd)
{
    const size_t nl = s.find('\n');
    if (nl == std::string_view::npos) return std::string(newFileLineEnd);
    return nl > 0 && s[nl - 1] == '\r' ? "\r\n" : "\n";
}

}  // namespace

std::size_t FindProfileSection(std::string_view content, const std::string& section)
{
    return FindSection(content, Trimmed(section));
}

std::optional<std::string> ReadProfileString(std::string_view content,
                                             const std::string& section,
                                             const std::string& key)
{
    const Match m = Find(content, Trimmed(section), Trimmed(key));
    if (!m.key) return std::nullopt;

    Range v = m.key->value;
    if (v.end - v.begin >= 2) {
        const char q = content[v.begin];
        if ((q == '"' || q == '\'') && content[v.end - 1] == q) {
            ++v.begin;
            --v.end;
        }
    }
    return std::string(content.substr(v.begin, std::min(v.end - v.begin, kProfileValueMax)));
}

std::string WriteProfileString(std::string content, const std::string& section,
                               const std::string& key, const std::string& value,
                               std::string_view newFileLineEnd)
{
    const std::string sectionName = Trimmed(section);
    const std::string keyName = Trimmed(key);
    const Match m = Find(content, sectionName, keyName);
    const std::string eol = LineEndingOf(content, newFileLineEnd);

    // Edited in place: a settings file may be large, and a copy per key would cost more
    // than reading it.
    if (m.key) {
        // The line is kept up to where its old value starts, so the key's spelling and
        // the blanks around '=' stay as the user wrote them.
        content.replace(m.key->value.begin, m.key->text.end - m.key->value.begin, value);
        return content;
    }

    const std::string keyLine = keyName + "=" + value + eol;
    if (m.header) {
        const size_t at = m.lastContent.next;
        const bool ended = content[at - 1] == '\n';
        content.insert(at, (ended ? "" : eol) + keyLine);
        return content;
    }

    const bool ended = content.size() == TextStart(content) || content.back() == '\n';
    content += (ended ? "" : eol) + "[" + sectionName + "]" + eol + keyLine;
    return content;
}

namespace {

// One UTF-16 code unit of a file in the given byte order.
char32_t UnitAt(std::string_view bytes, size_t at, bool bigEndian)
{
    const auto b0 = static_cast<unsigned char>(bytes[at]);
    const auto b1 = static_cast<unsigned char>(bytes[at + 1]);
    return bigEndian ? b0 << 8 | b1 : b1 << 8 | b0;
}

}  // namespace

ProfileFile DecodeProfileFile(std::string bytes)
{
    ProfileFile file;
    const std::string_view mark(bytes.data(), std::min<size_t>(bytes.size(), 2));
    if (mark == "\xFF\xFE") {
        file.encoding = ProfileEncoding::Utf16Le;
    } else if (mark == "\xFE\xFF") {
        file.encoding = ProfileEncoding::Utf16Be;
    } else {
        file.text = std::move(bytes);
        return file;
    }

    // Measured first, so that a large file's text is allocated once and no larger than it is.
    const bool bigEndian = file.encoding == ProfileEncoding::Utf16Be;
    size_t length = 0;
    const auto unit = [&](size_t i) { return UnitAt(bytes, 2 * i, bigEndian); };
    ForEachUtf16CodePoint(bytes.size() / 2, unit, [&](char32_t c) { length += Utf8Length(c); });
    file.text.resize(length);
    char* out = file.text.data();
    ForEachUtf16CodePoint(bytes.size() / 2, unit, [&](char32_t c) { out = PutUtf8(out, c); });
    if (bytes.size() % 2 != 0) file.oddByte = bytes.substr(bytes.size() - 1);
    return file;
}

std::string EncodeProfileFile(const ProfileFile& file)
{
    if (file.encoding == ProfileEncoding::Bytes) return file.text;

    // Every byte of the text gives at most two bytes of UTF-16.
    const std::string_view s = file.text;
    std::string bytes(2 * s.size() + file.oddByte.size(), '\0');
    char* out = bytes.data();
    const int high = file.encoding == ProfileEncoding::Utf16Be ? 0 : 1;
    auto put = [&](char16_t unit) {
        out[high] = static_cast<char>(unit >> 8);
        out[1 - high] = static_cast<char>(unit & 0xFF);
        out += 2;
    };
    ForEachUtf16Unit(s, put);
    out = std::copy(file.oddByte.begin(), file.oddByte.end(), out);
    bytes.resize(static_cast<size_t>(out - bytes.data()));
    return bytes;
}

}  // namespace rules
