#include "rules/file_names.h"

#include <gtest/gtest.h>

namespace {

TEST(JoinFileNames, JoiningRule)
{
    const struct {
        const char* name;
        std::string field;
        bool append;
        std::vector<std::string> names;
        std::string text;
    } cases[] = {
        {"replace: the dropped path alone", "old.exe", false, {"/d/new.exe"}, "/d/new.exe"},
        {"append a name with a blank", "old.exe", true, {"/d/my app.exe"}, "old.exe \"/d/my app.exe\""},
        {"append to an empty field: no leading blank", "", true, {"/d/a.exe"}, "/d/a.exe"},
        {"append after a trailing blank: a second blank", "old.exe ", true, {"/d/a"}, "old.exe  /d/a"},
        {"three names, only the blank one quoted", "x", false,
         {"/d/a.exe", "/d/b c.exe", "/d/d.exe"}, "/d/a.exe \"/d/b c.exe\" /d/d.exe"},
        {"full-width space is no blank", "", false, {"/d/圧縮\u3000ツール"}, "/d/圧縮\u3000ツール"},
        {"tab is no blank", "", false, {"/d/a\tb"}, "/d/a\tb"},
        {"quotes in a name are not escaped", "", false, {"/d/say \"hi\""}, "\"/d/say \"hi\"\""},
        {"leading hyphen kept", "", false, {"-o", "/d/-x"}, "-o /d/-x"},
        {"no names leaves replace mode empty", "keep", false, {}, ""},
        {"no names in append mode keeps the field", "keep", true, {}, "keep"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules::JoinFileNames(c.field, c.append, c.names), c.text) << c.name;
}

}  // namespace
