#pragma once
// A file as the system knows it, apart from its name: what the stop's tidy-up compares
// (rules/stop_tidy.h), and the one change it makes, which acts on a file only while its
// name still leads to that very file.

#include <string>

#include "rules/stop_tidy.h"

namespace platform {

// What a name (as the program holds it: UTF-8 on Windows, bytes on Linux) leads to now,
// not following a last part that is a link. exists is false where nothing is there.
rules::FileFacts LookAt(const std::string& name);

// The folder a name lies in, by its identity (the name's folder part, or the current
// folder), and the name's last part: two names of one file in one folder give the same.
struct NamePlace {
    rules::FileIdentity folder;
    std::string last;
    bool operator==(const NamePlace&) const = default;
};
NamePlace PlaceOf(const std::string& name);
// A name's last part as PlaceOf gives it (in one letter case on Windows).
std::string NameKey(const std::string& last);

enum class RemoveResult {
    Removed,
    NotThatFile,  // the name leads to another file now, or to none: left alone
    Failed,       // the system refused
};
// Removes the name where it leads to the file `id`, in one step that cannot take another
// file that a different program puts under the name meanwhile.
RemoveResult RemoveIfSame(const std::string& path, const rules::FileIdentity& id);

}  // namespace platform
