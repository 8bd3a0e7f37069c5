#pragma once
// The words of a run: the status line while it goes and at its end, and the lines that end
// the pane. The worker reports what happened; these say it with the texts of core/texts.h.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/run_files.h"
#include "platform/packer_file_watch.h"
#include "platform/packer_process.h"
#include "rules/terminal_output.h"

namespace core {

// The status line while a run goes: the running text, the time gone by (0:07, 1:02:03;
// none in the first second, unless with the progress), the file the packer is on and
// which of how many (as the file system shows it) and, where the packer draws it, its
// progress: the pass of all passes (none for a file packed in one) and how far its bar is.
// The file is the one the progress names where it names one; the count then goes with it
// only where both name the same file.
std::string RunningStatusText(long long seconds, const std::optional<rules::PackerProgress>& progress,
                              const std::optional<platform::PackerFilePosition>& position = std::nullopt);

// The status line at the end of a run that started: that it was stopped, else how the
// packer ended when that was not well (an abnormal end, else an error exit status, else no
// output), then whether a stream was cut at `limit`. Empty after a run that went well.
std::string EndStatusText(const platform::PackerEnd& end, std::size_t limit);
// The lines that end the pane after such a run: one for each stream cut at `limit`,
// saying how much was left out, then one for an abnormal end; for a stopped run instead,
// one for each file of the run that is not as it was, then that it was stopped.
std::vector<std::string> EndLines(const platform::PackerEnd& end, std::size_t limit,
                                  const std::vector<StopOutcome>& recovered = {});

}  // namespace core
