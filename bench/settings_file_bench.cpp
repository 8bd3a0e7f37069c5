// Loading and saving the window's settings from a settings file of 50 MB (garbage lines,
// then the [Main] section) as the window does it, five keys each way, against reading and
// writing the same bytes with plain calls: the whole file read; a new file written,
// fsynced and renamed into place. Prints the medians and their ratio (target: below 1.5).
// Usage: settings_file_bench [runs] [megabytes] [folder] [utf16]   (defaults 7, 50, the
// temporary folder; "utf16" writes the file as Notepad's "Unicode", which a load turns
// into text and a save back into UTF-16). Prints figures only.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/ini_file.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

std::string Garbage(std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + 256);
    for (unsigned i = 0; text.size() < bytes; ++i) {
        switch (i % 4) {
        case 0: text += "garbage line " + std::to_string(i) + " without any equals sign\r\n"; break;
        case 1: text += "  Key" + std::to_string(i) + " = value that no section holds\r\n"; break;
        case 2: text += "; comment " + std::to_string(i) + " [not a section\r\n"; break;
        default: text += "\r\n"; break;
        }
    }
    return text + "[Main]\r\nLeft=245\r\nTop=131\r\nHeight=400\r\nWidth=520\r\nEditFileNameAdd=0\r\n";
}

// ASCII text as UTF-16LE behind its mark.
std::string Utf16(const std::string& ascii)
{
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 * ascii.size() + 2);
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// The window's left edge as loaded.
int Load(const std::string& path)
{
    platform::TIniFile ini(path);
    const int left = ini.ReadInteger("Main", "Left", 0);
    ini.ReadInteger("Main", "Top", 0);
    ini.ReadInteger("Main", "Height", 0);
    ini.ReadInteger("Main", "Width", 0);
    ini.ReadBool("Main", "EditFileNameAdd", false);
    return left;
}

// Saves bounds one digit longer or shorter than the last ones, as after a move.
void Save(const std::string& path, int left)
{
    platform::TIniFile ini(path);
    ini.WriteInteger("Main", "Left", left);
    ini.WriteInteger("Main", "Top", left / 2);
    ini.WriteInteger("Main", "Height", left + 155);
    ini.WriteInteger("Main", "Width", left + 275);
    ini.WriteBool("Main", "EditFileNameAdd", left % 2 != 0);
    ini.UpdateFile();
}

std::string PlainRead(const std::string& path)
{
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    bytes.resize(std::filesystem::file_size(path));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    return bytes;
}

void PlainWrite(const std::string& path, const std::string& bytes)
{
    const std::string temp = path + ".plain";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    fsync(fd);
    close(fd);
    rename(temp.c_str(), path.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const std::size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 50;
    std::string folder = argc > 3 ? argv[3] : std::filesystem::temp_directory_path().string();
    const bool utf16 = argc > 4 && std::string(argv[4]) == "utf16";
    folder += "/kelpra-bench-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string path = folder + "/kelpra.INI";
    const std::string content =
        utf16 ? Utf16(Garbage(megabytes * 1000 * 1000 / 2)) : Garbage(megabytes * 1000 * 1000);
    PlainWrite(path, content);

    std::vector<double> load, save, read, write;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        const int left = Load(path);
        load.push_back(MsSince(start));
        if (left != (i % 2 == 0 ? 245 : 1245)) std::fprintf(stderr, "loaded Left=%d\n", left);

        start = Clock::now();
        Save(path, i % 2 == 0 ? 1245 : 245);
        save.push_back(MsSince(start));

        start = Clock::now();
        const std::string bytes = PlainRead(path);
        read.push_back(MsSince(start));

        start = Clock::now();
        PlainWrite(path, bytes);
        write.push_back(MsSince(start));
    }
    std::filesystem::remove_all(folder);

    auto raw = [](const char* label, const std::vector<double>& ms) {
        std::printf("  %-22s", label);
        for (const double m : ms) std::printf(" %8.2f", m);
        std::printf("  ms\n");
    };
    std::printf("runs:\n");
    raw("load 5 keys", load);
    raw("save 5 keys", save);
    raw("plain read", read);
    raw("plain write+fsync+mv", write);

    const double settings = Median(load) + Median(save);
    const double plain = Median(read) + Median(write);
    std::printf("settings file of %zu bytes%s, %d runs, medians:\n", content.size(),
                utf16 ? " in UTF-16" : "", runs);
    std::printf("  load 5 keys   %9.2f ms    plain read           %9.2f ms    ratio %.2f\n",
                Median(load), Median(read), Median(load) / Median(read));
    std::printf("  save 5 keys   %9.2f ms    plain write+fsync+mv %9.2f ms    ratio %.2f\n",
                Median(save), Median(write), Median(save) / Median(write));
    std::printf("  load + save   %9.2f ms    plain read + write   %9.2f ms    ratio %.2f"
                " (target below 1.50)\n",
                settings, plain, settings / plain);
    return 0;
}
