/*
 * Tests SplitIntoBatches, which spreads expanded packer arguments over runs whose summed cost
 * stays within a given room. Every run repeats all option arguments at its front, and the file
 * names follow in their original order. A name that no run can hold ends up in tooLong instead.
 * Cost charges each name its length plus one, and NamesOf flattens each run through
 * PackerArguments so that runs compare as plain string lists.
 */
#include "rules/argument_batches.h"
#include "rules/packer_arguments.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

using Names = std::vector<std::string>;

// Each name costs its length and a blank, as on a command line.
std::size_t Cost(const std::string& name) { return name.size() + 1; }

// A typed argument carries its own text as its single name. Matches differs only in carrying the
// pattern's expanded names and in setting both trailing flags.
ExpandedArgument Typed(const char* text) { return {{text, false, {}}, {text}, false, false}; }
ExpandedArgument Matches(const char* pattern, Names names)
{
    return {{pattern, false, {}}, std::move(names), true, true};
}

// Each run becomes the strings the packer would receive, with a pattern's part replaced by the
// names it holds.
std::vector<Names> NamesOf(const ArgumentBatches& batches)
{
    std::vector<Names> result;
    for (const auto& batch : batches.batches) result.push_back(PackerArguments(batch));
    return result;
}

TEST(SplitIntoBatches, SpreadsTheNamesAndRepeatsTheOptions)
{
    // Worked case "options first": in a room of 12, -9 and -k cost 3 each and leave 6, so a1 and
    // a2 fill the first run, and a3 and b1 go to the second. The -k typed after the pattern still
    // leads both runs. In the too-long case, -t (3) plus toolongname (12) exceeds 8, and no run is
    // made at all, not even for "a".
    const struct {
        const char* what;
        std::vector<ExpandedArgument> arguments;
        std::size_t room;
        std::vector<Names> batches;
        Names tooLong;
    } cases[] = {
        {"all fit: one run, as typed", {Typed("-9"), Typed("a.exe"), Typed("-k")}, 100,
         {{"-9", "a.exe", "-k"}}, {}},
        {"exactly the room", {Typed("-9"), Typed("aa")}, 6, {{"-9", "aa"}}, {}},
        {"options first in every run, names spread in order",
         {Typed("-9"), Matches("*.exe", {"a1", "a2", "a3"}), Typed("-k"), Typed("b1")}, 12,
         {{"-9", "-k", "a1", "a2"}, {"-9", "-k", "a3", "b1"}}, {}},
        {"a match starting with a dash is a file", {Typed("-t"), Matches("*", {"./-d", "x"})}, 8,
         {{"-t", "./-d"}, {"-t", "x"}}, {}},
        {"after -- every argument is a file",
         {Typed("-t"), Typed("--"), Typed("-f1"), Typed("-f2")}, 11,
         {{"-t", "--", "-f1"}, {"-t", "--", "-f2"}}, {}},
        {"a lone dash is a file", {Typed("-t"), Typed("-"), Typed("abcd")}, 8,
         {{"-t", "-"}, {"-t", "abcd"}}, {}},
        {"a name no run can hold: none", {Typed("-t"), Typed("a"), Typed("toolongname")}, 8,
         {}, {"toolongname"}},
    };
    for (const auto& c : cases) {
        const ArgumentBatches batches = SplitIntoBatches(c.arguments, c.room, Cost);
        EXPECT_EQ(NamesOf(batches), c.batches) << c.what;
        EXPECT_EQ(batches.tooLong, c.tooLong) << c.what;
    }
}

// A pattern's names over several runs: each run carries its part under the same typed text.
TEST(SplitIntoBatches, APatternsPartsKeepItsTypedText)
{
    Names names;
    // The names cost 16 to 18 each, about 15,000 in all, far over the room of 1000, so the pattern
    // must be split.
    for (int i = 0; i < 900; ++i) names.push_back("long-name-" + std::to_string(i) + ".exe");
    const ArgumentBatches batches =
        SplitIntoBatches({Typed("-9"), Matches("*.exe", names)}, 1000, Cost);
    ASSERT_GT(batches.batches.size(), 1u);
    Names all;
    for (const auto& batch : batches.batches) {
        std::size_t used = 0;
        for (const std::string& name : PackerArguments(batch)) used += Cost(name);
        EXPECT_LE(used, 1000u);
        // Each run holds exactly the option and its share of the pattern, still under the typed
        // "*.exe".
        ASSERT_EQ(batch.size(), 2u);
        EXPECT_EQ(batch[0].typed.text, "-9");
        EXPECT_EQ(batch[1].typed.text, "*.exe");
        all.insert(all.end(), batch[1].names.begin(), batch[1].names.end());
    }
    // Joined back in order, the parts must give every name once, with none dropped or repeated.
    EXPECT_EQ(all, names);
}

}  // namespace
}  // namespace rules
