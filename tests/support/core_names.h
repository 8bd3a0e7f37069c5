#pragma once
// The window's behaviour under the names its members carry (TKelpraMain, Memo1,
// Compress1Click…), as the tests call it.

#include "core/Main.h"
#include "core/UPXThrd.h"
#include "core/texts.h"

using core::TKelpraMain;
using core::TUPXThread;
using core::kAskFileName;
using core::kNameNotGivable;
using core::kProgramPathUnknown;
using core::kStatusNoOutput;
using core::kStatusRunning;
using core::kStatusStartFailed;
using core::kStatusCut;
using core::kAnnounceFinished;
using core::kAboutText;
using core::kAboutSettingsFile;
