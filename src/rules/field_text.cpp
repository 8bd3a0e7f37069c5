/*
 * Flattens line breaks to single blanks, and tests whether a text holds only spaces, tabs or
 * U+3000, compared as its UTF-8 bytes.
 */
#include "rules/field_text.h"

namespace rules {

std::string SingleLineText(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // A CR followed by LF is taken as one break, so "a\r\nb" becomes "a b", not "a  b".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            result += ' ';
        } else {
            result += c;
        }
    }
    return result;
}

bool HoldsOnlyBlanks(const std::string& text)
{
    static const std::string kIdeographicSpace = "\u3000";
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
        } else if (text.compare(i, kIdeographicSpace.size(), kIdeographicSpace) == 0) {
            i += kIdeographicSpace.size();
        } else {
            return false;
        }
    }
    // An empty text counts as blank too.
    return true;
}

}  // namespace rules
