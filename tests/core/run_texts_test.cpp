// The words of a run, as the window says what the worker reports.

#include <gtest/gtest.h>

#include "core/run_texts.h"

namespace {

TEST(RunningStatusText, TimeProgressAndCount)
{
    using rules::PackerProgress;
    using Position = platform::PackerFilePosition;
    const struct {
        long long seconds;
        std::optional<PackerProgress> progress;
        std::string text;
        std::optional<Position> position = std::nullopt;
    } cases[] = {
        {0, std::nullopt, "upxの実行中..."},
        {1, std::nullopt, "upxの実行中... 0:01"},
        {59, std::nullopt, "upxの実行中... 0:59"},
        {754, std::nullopt, "upxの実行中... 12:34"},
        {3600 + 62, std::nullopt, "upxの実行中... 1:01:02"},
        {12, PackerProgress{"bigtest", 3, 9, 31, 50}, "upxの実行中... 0:12  bigtest  パス 3/9  62%"},
        {12, PackerProgress{"", 2, 9, 52, 52}, "upxの実行中... 0:12  パス 2/9  100%"},
        {0, PackerProgress{"a b", 1, 8, 0, 0}, "upxの実行中... 0:00  a b  パス 1/8"},
        {7, PackerProgress{"h.exe", 0, 0, 29, 58}, "upxの実行中... 0:07  h.exe  50%"},
        // Windows: the count alone; none in the first second.
        {12, std::nullopt, "upxの実行中... 0:12  b3.exe  3/5", Position{"b3.exe", 3, 5}},
        {0, std::nullopt, "upxの実行中...", Position{"b3.exe", 3, 5}},
        // Linux: the count joins the progress of the same file; a name left out of the
        // frame is the count's.
        {12, PackerProgress{"b3", 2, 9, 26, 52}, "upxの実行中... 0:12  b3  3/5  パス 2/9  50%", Position{"b3", 3, 5}},
        {12, PackerProgress{"", 2, 9, 26, 52}, "upxの実行中... 0:12  " + std::string(31, 'n') + "  3/5  パス 2/9  50%",
         Position{std::string(31, 'n'), 3, 5}},
        {12, PackerProgress{"b4", 1, 8, 0, 52}, "upxの実行中... 0:12  b4  パス 1/8  0%", Position{"b3", 3, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::RunningStatusText(c.seconds, c.progress, c.position), c.text) << c.text;
}

}  // namespace
