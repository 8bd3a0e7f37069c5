#pragma once
// Letters without regard to case, as Linux programs compare them: Unicode's simple case
// folding, one character to one (its data as of Unicode 14).

namespace rules {

// The character a letter folds to ('A' and 'a' to 'a', 'É' to 'é', 'Ａ' to 'ａ'); any
// other character is itself. One character never folds to several: 'ß' stays 'ß'.
char32_t FoldCase(char32_t c);

// Whether two characters are one letter in different case.
bool SameLetterFolded(char32_t a, char32_t b);

}  // namespace rules
