#pragma once
// What a stop may do with the files of a run: the packer is held still, ended only at a
// moment when every file is whole, and the one kind of file it may leave half made (one it
// holds open for writing that is none of the run's own files) is the only kind removed.
// Everything else is compared with how it was before the run, and named where it changed.

#include <functional>
#include <string>
#include <vector>

#include "rules/file_path.h"

namespace rules {

// A file itself, whatever its names: the device and the file's number on it (on Windows
// the volume's serial number and the file's index).
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long index = 0;
    bool operator==(const FileIdentity&) const = default;
};

// What a name leads to (the name itself where it is a link).
struct FileFacts {
    bool exists = false;
    FileIdentity id;
    unsigned long long size = 0;
    long long modified = 0;  // nanoseconds
    long long accessed = 0;
    unsigned mode = 0;       // type and permission bits, where the system has them
    long long owner = -1;
    long long group = -1;
};

// A file the held packer has open.
struct HeldFile {
    FileIdentity id;
    bool writing = false;
    std::string path;  // the system's name for it at that moment
};

// Whether the command the arguments begin with writes files, as its row of the menu's
// commands says (a level or "-d" first): only those get a tidy-up.
bool CommandWritesFiles(const std::vector<std::string>& arguments);

// Whether a held file lies under a name the packer makes for one of the run's files (its
// temporary names, its backups, the -o file): a file it writes under such a name is one it
// made, as it makes them only where none is.
using PackerMadeName = std::function<bool(const HeldFile&)>;

// Whether ending the packer now leaves every file whole: it holds one of the run's files
// or writes a file under one of its own names, and it writes into none of the run's files (as it does when it
// copies a result back into a file with hard links). Between two files the packer holds
// nothing while it removes, renames and sets the mode of a file: no moment to end it.
// runFiles: the files the run's names lead to now.
bool SafeToEnd(const std::vector<HeldFile>& held, const std::vector<FileIdentity>& runFiles,
               const PackerMadeName& made);

// The files the packer was writing when it was ended at such a moment: each one it made
// (none of the run's files, under one of its own names), unfinished. Whatever else it
// holds, even for writing (a system's own files, which a program's runtime may hold
// so), is none of them.
std::vector<HeldFile> UnfinishedFiles(const std::vector<HeldFile>& held, const std::vector<FileIdentity>& runFiles,
                                      const PackerMadeName& made);

// How a name the run looks at changed between the start of the run and its end.
enum class NameChange {
    None,       // as it was
    Rewritten,  // the same name, another file or other contents
    Gone,       // there before, not now
    Made,       // not there before, there now
};
NameChange CompareFacts(const FileFacts& before, const FileFacts& now);

// The names besides a file's own that the packer may make for it, in the order it tries
// them: its temporary names, then with -k (--backup) the backup's names. `attempts` of the
// temporary names.
std::vector<std::string> PackerMadeNames(const std::string& file, const std::vector<std::string>& arguments,
                                         int attempts, const PathSyntax& syntax);

// The file the packer writes its result to with -o (-oNAME, -o NAME, --output=NAME);
// empty without.
std::string PackerOutputName(const std::vector<std::string>& arguments);

}  // namespace rules
