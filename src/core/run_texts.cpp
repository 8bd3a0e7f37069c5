/*
 * Turns what a run reports into the words of the status line and the pane, using the texts of
 * core/texts.h. The anonymous helpers each word one part: a grouped count, an abnormal end, or a
 * stopped run's file outcome. RunningStatusText builds the line shown while the packer runs.
 * EndStatusText and EndLines word the end, and both check a stop before an abnormal end, so the
 * status line and the pane tell the same story.
 */
#include "core/run_texts.h"

#include <cstdio>

#include "core/texts.h"

namespace core {

namespace {

// A count with its thousands grouped: "1,234,567".
std::string Grouped(std::size_t n)
{
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that starts a group of three counted from the right, and
        // never before the first digit: "1234567" gets commas before i=1 and i=4, giving
        // "1,234,567", and "123" gets none.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// How an abnormal end is worded; empty for an end that is not one.
std::string AbnormalEndText(const platform::PackerEnd& end)
{
    using Way = platform::PackerEnd::Way;
    if (end.way == Way::Signal) {
        std::string how = kSignalCause + std::to_string(end.code);
        // The signal's number, then its name only where the end carries one.
        if (!end.signalName.empty()) how += " " + end.signalName;
        return AbnormalEndLine(how);
    }
    if (end.way == Way::Exception) {
        char code[16];
        // The code is padded to eight uppercase hex digits, so 0x1F is shown as "0x0000001F".
        std::snprintf(code, sizeof code, "0x%08lX", end.code);
        return AbnormalEndLine(kExceptionCause + std::string(code));
    }
    return {};
}

// What the pane says of a file of a stopped run.
std::string RecoveredLine(const StopOutcome& outcome)
{
    using Kind = StopOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Removed:
        return kTemporaryRemoved + outcome.name;
    case Kind::NotRemoved:
        return kTemporaryNotRemoved + outcome.name;
    case Kind::Packed:
        return kFilePacked + outcome.name;
    case Kind::Unpacked:
        return kFileUnpacked + outcome.name;
    case Kind::Rewritten:
        return kFileRewritten + outcome.name;
    case Kind::Changed:
        return kFileChanged + outcome.name;
    case Kind::Gone:
        return kFileGone + outcome.name;
    case Kind::Made:
        return kFileMade + outcome.name;
    }
    // Reached only for a kind value outside the enumerators above, and gives an empty line.
    return {};
}

}  // namespace

std::string RunningStatusText(long long seconds, const std::optional<rules::PackerProgress>& progress,
                              const std::optional<platform::PackerFilePosition>& position)
{
    // A run of less than a second, as most are, shows no time.
    if (seconds < 1 && !progress) return kStatusRunning;
    char elapsed[32];
    // Hours appear only from 3600 seconds on: 3723 gives "1:02:03", and 62 gives "1:02", with
    // minutes not wrapped below an hour.
    if (seconds >= 3600)
        std::snprintf(elapsed, sizeof elapsed, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(elapsed, sizeof elapsed, "%lld:%02lld", seconds / 60, seconds % 60);
    std::string text = std::string(kStatusRunning) + " " + elapsed;
    const bool named = progress && !progress->file.empty();
    if (named) text += "  " + progress->file;
    // The file position's name and count are shown only where the progress names no file or names
    // the same one: with progress on a.exe and position on b.exe, only a.exe is shown, with no
    // count.
    if (position && (!named || progress->file == position->file)) {
        if (!named) text += "  " + position->file;
        text += "  " + std::to_string(position->number) + "/" + std::to_string(position->count);
    }
    if (!progress) return text;
    if (progress->passes > 0)
        text += std::string("  ") + kPass + std::to_string(progress->pass) + "/" + std::to_string(progress->passes);
    // Integer percent, where cells > 0 keeps the division defined: 1 of 3 cells gives 33%.
    if (progress->cells > 0) text += "  " + std::to_string(progress->filled * 100 / progress->cells) + "%";
    return text;
}

std::string EndStatusText(const platform::PackerEnd& end, std::size_t limit)
{
    // Asked for: neither an abnormal end nor an error.
    std::string text = end.stopped ? kStatusStopped : AbnormalEndText(end);
    // A stop's or an abnormal end's text takes precedence, and a nonzero exit code is reported
    // only after a normal exit.
    if (text.empty() && end.way == platform::PackerEnd::Way::Exited && end.code != 0)
        text = ErrorExitText(static_cast<int>(end.code));
    // A silent run that otherwise went well gets the no-output text.
    if (text.empty() && end.outputBytes == 0) text = kStatusNoOutput;
    // The cut note is appended to whatever came before, and stands alone after a run that went
    // well.
    if (end.outputBytes > limit || end.errorBytes > limit) text += kStatusCut;
    return text;
}

std::vector<std::string> EndLines(const platform::PackerEnd& end, std::size_t limit,
                                  const std::vector<StopOutcome>& recovered)
{
    std::vector<std::string> lines;
    if (end.outputBytes > limit)
        lines.push_back(OutputLeftOutLine(Grouped(end.outputBytes - limit)));
    if (end.errorBytes > limit)
        lines.push_back(ErrorOutputLeftOutLine(Grouped(end.errorBytes - limit)));
    // A stopped run lists its file outcomes and ends with the stop line, and its abnormal end is
    // not worded.
    if (end.stopped) {
        for (const StopOutcome& outcome : recovered)
            lines.push_back(RecoveredLine(outcome));
        lines.push_back(kStatusStopped);
    } else if (std::string abnormal = AbnormalEndText(end); !abnormal.empty()) {
        lines.push_back(std::move(abnormal));
    }
    return lines;
}

}  // namespace core
