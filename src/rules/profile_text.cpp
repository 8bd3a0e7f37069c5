#include "rules/profile_text.h"

#include <algorithm>
#include <string_view>
#include <vector>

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

Range Trim(const std::string& s, Range r)
{
    while (r.begin < r.end && IsBlank(s[r.begin])) ++r.begin;
    while (r.end > r.begin && IsBlank(s[r.end - 1])) --r.end;
    return r;
}

bool EqualNoCase(const std::string& s, Range r, const std::string& name)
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

std::string Trimmed(const std::string& s)
{
    const Range r = Trim(s, {0, s.size()});
    return s.substr(r.begin, r.end - r.begin);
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

Line ClassifyLine(const std::string& s, size_t begin)
{
    Line line;
    const size_t nl = s.find('\n', begin);
    line.next = nl == std::string::npos ? s.size() : nl + 1;
    line.text = {begin, nl == std::string::npos ? s.size() : nl};
    if (nl != std::string::npos && nl > begin && s[nl - 1] == '\r') --line.text.end;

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

std::vector<Line> SplitLines(const std::string& s)
{
    std::vector<Line> lines;
    for (size_t pos = 0; pos < s.size();) {
        lines.push_back(ClassifyLine(s, pos));
        pos = lines.back().next;
    }
    return lines;
}

// Where the first section named `section` lies in `lines`, and the first key named `key`
// in it.
struct Match {
    std::optional<size_t> header;
    std::optional<size_t> key;
    size_t lastContent = 0;  // last non-blank line of the section (the header at least)
};

Match Find(const std::string& s, const std::vector<Line>& lines, const std::string& section,
           const std::string& key)
{
    Match m;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (!m.header) {
            if (line.kind == Kind::Section && EqualNoCase(s, line.name, section)) {
                m.header = i;
                m.lastContent = i;
            }
            continue;
        }
        if (line.kind == Kind::Section) break;
        if (line.kind != Kind::Blank) m.lastContent = i;
        if (!m.key && line.kind == Kind::Key && EqualNoCase(s, line.name, key)) m.key = i;
    }
    return m;
}

std::string LineEndingOf(const std::string& s)
{
    const size_t nl = s.find('\n');
    return nl != std::string::npos && nl > 0 && s[nl - 1] == '\r' ? "\r\n" : "\n";
}

}  // namespace

std::optional<std::string> ReadProfileString(const std::string& content,
                                             const std::string& section,
                                             const std::string& key)
{
    const std::vector<Line> lines = SplitLines(content);
    const Match m = Find(content, lines, Trimmed(section), Trimmed(key));
    if (!m.key) return std::nullopt;

    Range v = lines[*m.key].value;
    if (v.end - v.begin >= 2) {
        const char q = content[v.begin];
        if ((q == '"' || q == '\'') && content[v.end - 1] == q) {
            ++v.begin;
            --v.end;
        }
    }
    return content.substr(v.begin, std::min(v.end - v.begin, kProfileValueMax));
}

std::string WriteProfileString(const std::string& content, const std::string& section,
                               const std::string& key, const std::string& value)
{
    const std::vector<Line> lines = SplitLines(content);
    const std::string sectionName = Trimmed(section);
    const std::string keyName = Trimmed(key);
    const Match m = Find(content, lines, sectionName, keyName);
    const std::string eol = LineEndingOf(content);

    if (m.key) {
        // The line is kept up to where its old value starts, so the key's spelling and
        // the blanks around '=' stay as the user wrote them.
        const Line& line = lines[*m.key];
        return content.substr(0, line.value.begin) + value + content.substr(line.text.end);
    }

    const std::string keyLine = keyName + "=" + value + eol;
    if (m.header) {
        const Line& after = lines[m.lastContent];
        const bool ended = content[after.next - 1] == '\n';
        return content.substr(0, after.next) + (ended ? "" : eol) + keyLine +
               content.substr(after.next);
    }

    const bool ended = content.empty() || content.back() == '\n';
    return content + (ended ? "" : eol) + "[" + sectionName + "]" + eol + keyLine;
}

}  // namespace rules
