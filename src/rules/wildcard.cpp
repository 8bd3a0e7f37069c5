/*
 * Matches file names against '*' and '?' patterns and expands command arguments into the files
 * they match. Characters first turns both the pattern and the name into 32-bit characters.
 * Wildcards, chosen by their positions, and stray bytes get values above Unicode, so no decoded
 * character can equal them. Matches does a greedy scan that backtracks to the last star, and
 * MatchesName adds the hidden-dot and DOS dot rules on top. ExpandArguments joins these to
 * WildcardsOf, SplitPattern, the folder listing, SortedIgnoringCase and MatchedName.
 */
#include "rules/wildcard.h"

#include <algorithm>

#include "rules/case_folding.h"
#include "rules/file_path.h"
#include "rules/utf8.h"

namespace rules {

namespace {

// Characters as matched: a UTF-8 sequence as its value; a byte that is no part of one as a
// value beyond Unicode of its own, equal only to itself; a pattern's wildcards as two
// more such values.
constexpr char32_t kByteBase = 0x110000;
// Both values lie above kByteBase + 0xFF, so neither can equal a stray byte's value.
constexpr char32_t kStar = 0x110100;
constexpr char32_t kAny = 0x110101;

std::u32string Characters(const std::string& text, const std::vector<std::size_t>& wildcards = {})
{
    std::u32string result;
    const std::size_t to = text.size();
    for (std::size_t at = 0; at < to;) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // Only the listed positions count as wildcards; a '*' or '?' anywhere else falls through
        // as an ordinary character. binary_search needs the list sorted.
        if (std::binary_search(wildcards.begin(), wildcards.end(), at)) {
            result += byte == '*' ? kStar : kAny;
            ++at;
            continue;
        }
        const Utf8Sequence seq = byte < 0x80 ? Utf8Sequence{} : Utf8At(text, at);
        if (seq.length == 0 || at + seq.length > to) {
            // A stray byte such as 0xFF becomes kByteBase + 0xFF, which differs from U+00FF and
            // from every decoded character.
            result += byte < 0x80 ? char32_t{byte} : kByteBase + byte;
            ++at;
        } else {
            result += seq.value;
            at += seq.length;
        }
    }
    return result;
}

bool Same(char32_t p, char32_t c, SameLetter sameLetter)
{
    // sameLetter is consulted only below kByteBase, so stray bytes and wildcards match by equality
    // alone.
    return p == c || (p < kByteBase && c < kByteBase && sameLetter(p, c));
}

bool Matches(std::u32string_view pattern, std::u32string_view name, SameLetter sameLetter)
{
    std::size_t p = 0;
    std::size_t s = 0;
    // Where the last '*' was seen and how far it has been stretched; on a mismatch the
    // star takes one more character and matching resumes after it.
    std::size_t starP = std::u32string_view::npos;
    std::size_t starS = 0;
    while (s < name.size()) {
        if (p < pattern.size() && pattern[p] == kStar) {
            starP = ++p;
            starS = s;
        } else if (p < pattern.size() &&
                   (pattern[p] == kAny || Same(pattern[p], name[s], sameLetter))) {
            ++p;
            ++s;
        } else if (starP != std::u32string_view::npos) {
            p = starP;
            s = ++starS;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == kStar) ++p;
    // Only stars may remain unused, and the loop above skips them; pattern ab* thus matches ab.
    return p == pattern.size();
}

bool EndsWith(std::u32string_view text, std::u32string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool MatchesName(std::u32string_view pattern, std::u32string_view name, const PatternSyntax& syntax)
{
    // With dotNamesHidden, .profile is refused by * but matched by .*. The pattern's first
    // character must be a literal '.', and '?' is not one.
    if (syntax.dotNamesHidden && !name.empty() && name.front() == U'.' &&
        (pattern.empty() || pattern.front() != U'.'))
        return false;
    if (Matches(pattern, name, syntax.sameLetter)) return true;
    // The DOS fallbacks apply only to names without a dot. A dotted name that failed the plain
    // match fails.
    if (name.find(U'.') != std::u32string_view::npos) return false;
    // The DOS rules for names without a dot: "x.*" and "x." match them as "x" does.
    static const std::u32string kDotStar{U'.', kStar};
    // The ".*" case cuts two characters: setup.* is retried as setup. The "." case cuts one: *. is
    // retried as *.
    if (EndsWith(pattern, kDotStar)) return Matches(pattern.substr(0, pattern.size() - 2), name, syntax.sameLetter);
    if (EndsWith(pattern, U".")) return Matches(pattern.substr(0, pattern.size() - 1), name, syntax.sameLetter);
    return false;
}

// Only ASCII A-Z are lowered; bytes from 0x80 up compare by their unsigned value.
unsigned char Fold(char c)
{
    auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

std::vector<std::size_t> AllWildcards(const std::string& text)
{
    std::vector<std::size_t> places;
    // Positions come out in ascending order, which suits the binary_search in Characters.
    for (std::size_t i = text.find_first_of("*?"); i != std::string::npos; i = text.find_first_of("*?", i + 1))
        places.push_back(i);
    return places;
}

}  // namespace

bool SameLetterFoldedCase(char32_t a, char32_t b) { return SameLetterFolded(a, b); }

std::vector<std::size_t> WildcardsOf(const CommandArgument& argument, const PatternSyntax& syntax)
{
    std::vector<std::size_t> places = AllWildcards(argument.text);
    if (syntax.quotesKeepWildcards) {
        // On Linux the quoted places recorded by the splitter are dropped, so a quoted * stays
        // part of the name.
        std::erase_if(places, [&](std::size_t at) {
            return std::find(argument.quotedWildcards.begin(), argument.quotedWildcards.end(), at) !=
                   argument.quotedWildcards.end();
        });
    }
    return places;
}

bool HasWildcard(const std::string& text)
{
    return text.find_first_of("*?") != std::string::npos;
}

bool WildcardMatches(const std::string& pattern, const std::string& name, const PatternSyntax& syntax)
{
    return WildcardMatchesAt(pattern, AllWildcards(pattern), name, syntax);
}

bool WildcardMatchesAt(const std::string& pattern, const std::vector<std::size_t>& wildcards,
                       const std::string& name, const PatternSyntax& syntax)
{
    return MatchesName(Characters(pattern, wildcards),
                       Characters(name), syntax);
}

std::vector<std::string> SortedIgnoringCase(std::vector<std::string> names)
{
    auto foldedLess = [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return Fold(x) < Fold(y); });
    };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        if (foldedLess(a, b)) return true;
        if (foldedLess(b, a)) return false;
        // Names equal after folding fall back to byte order. README therefore comes before Readme,
        // because 'E' is below 'e'.
        return a < b;
    });
    return names;
}

PatternParts SplitPattern(const std::string& pattern, const PathSyntax& syntax)
{
    std::string folder = ExtractFilePath(pattern, syntax);
    // The name is whatever follows the folder's length, so the folder is taken to be a leading
    // part of the pattern.
    return {folder, pattern.substr(folder.size())};
}

std::string MatchedName(const std::string& folder, const std::string& name,
                        const PatternSyntax& syntax)
{
    std::string path = folder + name;
    // Only the first byte of the joined path is checked, so a folder starting with '-' gets the
    // prefix too.
    if (!path.empty() && path.front() == '-') return std::string(syntax.currentFolder) + path;
    return path;
}

std::vector<ExpandedArgument> ExpandArguments(const std::vector<CommandArgument>& arguments,
                                              const FolderListing& list,
                                              const PatternSyntax& syntax)
{
    std::vector<ExpandedArgument> result;
    for (const CommandArgument& arg : arguments) {
        // Starts as the typed text alone, with both flags false. It is replaced only when the
        // listing yields matches.
        ExpandedArgument expanded{arg, {arg.text}, false, false};
        std::vector<std::size_t> wildcards = WildcardsOf(arg, syntax);
        if (!wildcards.empty()) {
            expanded.pattern = true;
            const PatternParts parts = SplitPattern(arg.text, syntax.separators);
            const std::size_t inName = parts.folder.size();
            // A wildcard in a folder part names no folder to look in.
            if (wildcards.front() >= inName) {
                for (std::size_t& at : wildcards) at -= inName;
                const std::u32string pattern = Characters(parts.name, wildcards);
                std::vector<std::string> matches;
                // Entries are moved out of the listing's temporary vector; only matching files are
                // kept.
                for (FolderEntry& entry : list(parts.folder)) {
                    if (entry.file &&
                        MatchesName(pattern, Characters(entry.name), syntax))
                        matches.push_back(std::move(entry.name));
                }
                // With no matches, names stays as the typed text, pattern stays true and matched
                // stays false.
                if (!matches.empty()) {
                    expanded.names.clear();
                    expanded.matched = true;
                    for (const std::string& name : SortedIgnoringCase(std::move(matches)))
                        expanded.names.push_back(MatchedName(parts.folder, name, syntax));
                }
            }
        }
        result.push_back(std::move(expanded));
    }
    return result;
}

}  // namespace rules
