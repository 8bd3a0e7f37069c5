#pragma once
// The files of one packer run, as they are before it starts, and after a stop what is done
// with them and what each one is now. Only a file the stopped packer was making (held open
// for writing, none of the run's own files) is removed, and only while it is still that
// file; every other file stays as it is and is named where it changed.

#include <string>
#include <vector>

#include "platform/packer_process.h"
#include "rules/stop_tidy.h"

namespace core {

// What the pane says of one file after a stop.
struct StopOutcome {
    enum class Kind {
        Removed,     // an unfinished file of the packer's, removed
        NotRemoved,  // the same, but the system refused
        Packed,      // a file of the run the packer finished
        Unpacked,
        Rewritten,   // the same for a command that is neither
        Changed,     // changed, where the packer could not be ended between two steps
        Gone,        // a file of the run that is not there any more
        Made,        // a name of the packer's, taken during the run, left as it is
    };
    Kind kind;
    std::string name;  // as the packer was given it, or the name of the packer's beside it
    bool operator==(const StopOutcome&) const = default;
};

class RunFiles {
public:
    // Before the run, from the packer's arguments, read in the run's working folder (a
    // full path; empty: the current directory): for a command that writes files, each
    // file's facts and those of the first name the packer would make for it that is free
    // now (and its backup's names with -k, the -o file). A command that writes none gets
    // no tidy-up.
    RunFiles(const std::vector<std::string>& packerArguments, const std::string& folder);

    bool WritesFiles() const { return writes_; }

    // The stop's check (PackerProcess::SetStopCheck): a packer with these files open may be
    // ended now.
    bool SafeToEnd(const std::vector<rules::HeldFile>& held) const;

    // After a stopped run: the files the packer held unfinished when it was ended at a
    // safe moment removed, then for each name of the run that is not as it was, what it is.
    std::vector<StopOutcome> AfterStop(const platform::PackerEnd& end) const;

private:
    struct Name {
        std::string name;  // as the packer was given it, and the pane names it
        std::string path;  // where the packer reads it
        bool runFile;
        rules::FileFacts before;
    };
    // The files the run's names lead to now: a file the packer has removed is none of
    // them (the system may give its number to the next file made), its result under the
    // file's name is.
    std::vector<rules::FileIdentity> RunFilesNow() const;
    // Whether a held file lies under one of the names the packer makes for the run's files.
    bool PackerMadeName(const rules::HeldFile& file) const;

    bool writes_ = false;
    char command_ = 0;  // 'c' to pack, 'd' to unpack
    std::vector<Name> names_;
    std::vector<std::string> arguments_;
    std::string output_;  // the -o file, where the packer writes it
};

}  // namespace core
