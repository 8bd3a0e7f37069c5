#pragma once
// The window's state as the tests and benchmarks look at it, from outside the window.

#include <string>
#include <vector>

#include "core/Main.h"

struct KelpraMainProbe {
    static bool& EditFileNameAdd(core::TKelpraMain& k) { return k.FEditFileNameAdd; }
    static int RunCount(const core::TKelpraMain& k) { return k.FRunCount; }
    static const std::vector<core::StatusPanel>& StatusPanels(const core::TKelpraMain& k)
    {
        return k.StatusPanels;
    }
    static const core::LineList& MemoLines(const core::TKelpraMain& k) { return k.MemoLines; }
    static void ShowStatus(core::TKelpraMain& k, int index, const std::string& text)
    {
        k.ShowStatus(index, text);
    }
};
