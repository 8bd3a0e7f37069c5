// How often loading and saving the window's five settings touch the file, watched with
// inotify: a load opens the file once; a save reads it once and puts one new file in its
// place, whatever the number of keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

#include "platform/ini_file.h"
#include "scratch_folder.h"

namespace {

using testing_support::ScratchFolder;

// The events of one folder since the last Take, each as "<kind> <name>": the settings
// file by its name, the folder itself as ".", any other file (a temporary one) as "other".
// Closes are watched too: inotify folds an event into an equal one just before it, so
// five opens in a row would show as one.
class FolderEvents {
public:
    FolderEvents(const std::string& folder, std::string fileName)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), fileName_(std::move(fileName))
    {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(inotify_add_watch(fd_, folder.c_str(),
                                    IN_OPEN | IN_CLOSE | IN_CREATE | IN_MODIFY | IN_MOVED_TO),
                  0);
    }
    ~FolderEvents() { close(fd_); }
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    // The events are queued by the calls that cause them, so all are there on return.
    std::vector<std::string> Take()
    {
        std::vector<std::string> events;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                const std::string name = e->len > 0 ? e->name : "";
                events.push_back(Kind(e->mask) + " " +
                                 (name.empty() ? "." : name == fileName_ ? name : "other"));
                p += sizeof(inotify_event) + e->len;
            }
        }
        return events;
    }

private:
    static std::string Kind(uint32_t mask)
    {
        if (mask & IN_OPEN) return "open";
        if (mask & IN_CREATE) return "create";
        if (mask & IN_MODIFY) return "modify";
        if (mask & IN_CLOSE_WRITE) return "written";
        if (mask & IN_CLOSE_NOWRITE) return "closed";
        if (mask & IN_MOVED_TO) return "renamed-to";
        return "?";
    }

    int fd_;
    std::string fileName_;
};

long Count(const std::vector<std::string>& events, const std::string& event)
{
    return std::count(events.begin(), events.end(), event);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

const char kName[] = "kelpra.INI";

TEST(IniFileAccess, LoadingFiveKeysOpensTheFileOnce)
{
    ScratchFolder scratch;
    const std::string path = scratch.File(
        kName, "; mine\n[Main]\nLeft=1\nTop=2\nHeight=3\nWidth=4\nEditFileNameAdd=1\n");
    FolderEvents events(scratch.Path(), kName);

    platform::TIniFile ini(path);
    EXPECT_EQ(events.Take(), std::vector<std::string>{}) << "creating the object touched the file";
    EXPECT_EQ(ini.ReadInteger("Main", "Left", 0), 1);
    EXPECT_EQ(ini.ReadInteger("Main", "Top", 0), 2);
    EXPECT_EQ(ini.ReadInteger("Main", "Height", 0), 3);
    EXPECT_EQ(ini.ReadInteger("Main", "Width", 0), 4);
    EXPECT_TRUE(ini.ReadBool("Main", "EditFileNameAdd", false));
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"open kelpra.INI", "closed kelpra.INI"}));
}

TEST(IniFileAccess, SavingFiveKeysReplacesTheFileOnce)
{
    const struct {
        const char* what;
        const char* before;  // nullptr: no file
        long reads;
        std::string after;
    } cases[] = {
        {"no file", nullptr, 0,
         "[Main]\nLeft=245\nTop=131\nHeight=400\nWidth=520\nEditFileNameAdd=0\n"},
        {"a file with other keys", "[Other]\r\nX=1\r\n[Main]\r\nLeft=7\r\nTop=8\r\n", 1,
         "[Other]\r\nX=1\r\n[Main]\r\nLeft=245\r\nTop=131\r\nHeight=400\r\nWidth=520\r\n"
         "EditFileNameAdd=0\r\n"},
    };
    for (const auto& c : cases) {
        ScratchFolder scratch;
        const std::string path = scratch.Path() + "/" + kName;
        if (c.before != nullptr) scratch.File(kName, c.before);
        FolderEvents events(scratch.Path(), kName);

        platform::TIniFile ini(path);
        ini.WriteInteger("Main", "Left", 245);
        ini.WriteInteger("Main", "Top", 131);
        ini.WriteInteger("Main", "Height", 400);
        ini.WriteInteger("Main", "Width", 520);
        ini.WriteBool("Main", "EditFileNameAdd", false);
        std::vector<std::string> seen = events.Take();
        // The keys are only gathered: at most the one read, nothing written yet.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(2 * c.reads)) << c.what;
        EXPECT_EQ(Count(seen, "open kelpra.INI"), c.reads) << c.what;
        EXPECT_EQ(Count(seen, "closed kelpra.INI"), c.reads) << c.what;

        ini.UpdateFile();
        seen = events.Take();
        // One new file written and renamed over the old one (and closed after, holding
        // its lock till then), and one opening of the folder, to look for what a save cut
        // short left and to sync the rename: so one fsync of each. The file is never
        // changed in place.
        EXPECT_EQ(Count(seen, "create other"), 1) << c.what;
        EXPECT_EQ(Count(seen, "written kelpra.INI"), 1) << c.what;
        EXPECT_EQ(Count(seen, "renamed-to kelpra.INI"), 1) << c.what;
        EXPECT_EQ(Count(seen, "open ."), 1) << c.what;
        EXPECT_EQ(Count(seen, "open kelpra.INI"), 0) << c.what;
        EXPECT_EQ(Count(seen, "modify kelpra.INI"), 0) << c.what;
        EXPECT_EQ(ReadFile(path), c.after) << c.what;
    }
}

}  // namespace
