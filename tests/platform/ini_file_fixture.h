#pragma once
// A settings file in a fresh folder of its own, for the profile tests of every system.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/ini_file.h"

namespace fs = std::filesystem;

class IniFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::random_device seed;
        do {
            dir_ = (fs::temp_directory_path() / ("kelpra-ini-" + std::to_string(seed()))).string();
        } while (!fs::create_directory(dir_));
        path_ = (fs::path(dir_) / "kelpra.INI").string();
    }
    void TearDown() override
    {
        // Give back write bits the test took, so everything can be removed.
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_all,
                                                     fs::perm_options::add);
        fs::remove_all(dir_);
    }

    static void Put(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Get(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Only the settings file itself and nothing left over beside it.
    void ExpectNoTempFiles(size_t expected = 1)
    {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++n;
        EXPECT_EQ(n, expected);
    }
    static void WriteOne(const std::string& path, const std::string& key, int value)
    {
        platform::TIniFile ini(path);
        ini.WriteInteger("Main", key, value);
        ini.UpdateFile();
    }
    void ExpectWriteRefused(platform::TIniFile& ini, const std::string& key)
    {
        try {
            ini.WriteInteger("Main", key, 1);
            ini.UpdateFile();
            ADD_FAILURE() << "write of " << key << " was not refused";
        } catch (const platform::IniWriteError& e) {
            // The file refused, with the system's reason where it told one, its full stop
            // left to the report.
            EXPECT_EQ(e.path(), ini.FileName());
            EXPECT_FALSE(e.reason().ends_with("."));
        }
    }

    std::string dir_;
    std::string path_;
};
