// The user preset store as a file: replaced whole or not at all, in its own line ends, a regular
// file and nothing else, lines bounded, presets of any sensible length.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#if !defined(_WIN32)
#include <glob.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <string>
#include <vector>

#include "odl_ui_script.h"

namespace {

std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    if (FILE* file = fopen(path.c_str(), "rb")) {
        char chunk[4096];
        for (size_t got; (got = fread(chunk, 1, sizeof chunk, file)) > 0;)
            bytes.append(chunk, got);
        fclose(file);
    }
    return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

std::string Problem()
{
    char text[512] = {};
    OdUi_PresetStoreProblem(text, sizeof text);
    return text;
}

std::string Load(const char* name)
{
    const int32_t length = OdUi_LoadPreset("odlflt", 266, name, nullptr, 0);
    if (length < 0)
        return "(none)";
    std::vector<char> text(static_cast<size_t>(length) + 1);
    return OdUi_LoadPreset("odlflt", 266, name, text.data(), length + 1) == length ? text.data() : "(cut)";
}

class PresetStoreFile : public testing::Test {
protected:
    void SetUp() override
    {
        remove(path_.c_str());
        OdUi_SetPresetStorePath(path_.c_str());
    }
    void TearDown() override
    {
        OdUi_SetPresetStorePath(nullptr);
        remove(path_.c_str());
    }

    std::string path_ = ::testing::TempDir() + "odl_preset_store_file.txt";
};

// A save keeps the line ends the store has: LF stays LF (also on Windows), CR LF stays CR LF.
TEST_F(PresetStoreFile, ASaveKeepsTheStoresLineEnds)
{
    for (const std::string end : {"\n", "\r\n"}) {
        WriteBytes(path_, "[odlflt:266]" + end + "Warm=1 0 15 60 15 0 0 0 0 0 0" + end);
        ASSERT_EQ(OdUi_SavePreset("odlflt", 266, "Bright", "1 0 0 0 0 0 0 0 60 60 60"), 0) << Problem();
        ASSERT_EQ(OdUi_SavePreset("odlflt", 266, "Bright", "1 0 0 0 0 0 0 0 50 50 50"), 0) << Problem();
        const std::string bytes = ReadBytes(path_);
        EXPECT_NE(bytes.find("Warm=1 0 15 60 15 0 0 0 0 0 0" + end + "Bright=1 0 0 0 0 0 0 0 50 50 50" + end),
                  std::string::npos)
            << bytes;
        size_t lineFeeds = 0, carriageReturns = 0;
        for (char c : bytes) {
            lineFeeds += c == '\n';
            carriageReturns += c == '\r';
        }
        EXPECT_EQ(carriageReturns, end == "\n" ? 0 : lineFeeds) << bytes;
    }
}

// A preset longer than any fixed buffer comes back whole, and its length can be asked first.
TEST_F(PresetStoreFile, ALongPresetComesBackWhole)
{
    const std::string text = "1" + std::string(6000, ' ') + "0 0 0 0 0 0 0 0 0 6";
    ASSERT_EQ(OdUi_SavePreset("odlflt", 266, "Long", text.c_str()), 0) << Problem();
    EXPECT_EQ(OdUi_LoadPreset("odlflt", 266, "Long", nullptr, 0), static_cast<int32_t>(text.size()));
    EXPECT_EQ(Load("Long"), text);
}

// A line longer than a store's line can be is a damaged store: it is said so, by line, and a save
// leaves the file as it is rather than dropping the line.
TEST_F(PresetStoreFile, ALineTooLongIsADamagedStoreThatASaveLeavesAlone)
{
    const std::string damaged = "[odlflt:266]\nWarm=1 0 15 60 15 0 0 0 0 0 0\nHuge=" + std::string(70000, '7') + "\n";
    WriteBytes(path_, damaged);
    EXPECT_EQ(Load("Warm"), "(none)");
    EXPECT_NE(Problem().find("line 3 is longer than 65536 bytes"), std::string::npos) << Problem();
    EXPECT_LT(OdUi_SavePreset("odlflt", 266, "Bright", "1 0 0 0 0 0 0 0 60 60 60"), 0);
    EXPECT_EQ(ReadBytes(path_), damaged);
}

#if !defined(_WIN32)

// Neither a pipe (whose reading would wait for a writer) nor a device (/dev/zero never ends) is
// a store: both are refused at once and never replaced.
TEST_F(PresetStoreFile, OnlyARegularFileIsAStore)
{
    const std::string pipe = ::testing::TempDir() + "odl_preset_store_pipe";
    remove(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& store : {pipe, std::string("/dev/zero")}) {
        OdUi_SetPresetStorePath(store.c_str());
        EXPECT_EQ(Load("Warm"), "(none)") << store;
        EXPECT_NE(Problem().find(store + ": the preset store is not a regular file"), std::string::npos) << Problem();
        EXPECT_LT(OdUi_SavePreset("odlflt", 266, "Warm", "1 0 15 60 15 0 0 0 0 0 0"), 0) << store;
        struct stat status {};
        ASSERT_EQ(lstat(store.c_str(), &status), 0);
        EXPECT_FALSE(S_ISREG(status.st_mode)) << store;
    }
    remove(pipe.c_str());
}

// The copies of a store being written beside it ("STORE.new-XXXXXX").
std::vector<std::string> CopiesBeside(const std::string& store)
{
    glob_t found{};
    std::vector<std::string> copies;
    if (glob((store + ".new-*").c_str(), 0, nullptr, &found) == 0)
        copies.assign(found.gl_pathv, found.gl_pathv + found.gl_pathc);
    globfree(&found);
    return copies;
}

// A save that cannot be written whole (here a file size limit stands in for a full disk) leaves
// the old store whole, and says why.
TEST_F(PresetStoreFile, ASaveThatCannotBeWrittenLeavesTheOldStoreWhole)
{
    std::string store = "[odlflt:266]\n";
    for (int i = 0; i < 40; ++i)
        store += "Preset " + std::to_string(i) + "=1 0 15 60 15 0 0 0 0 0 0\n";
    WriteBytes(path_, store);
    const std::vector<std::string> copiesBefore = CopiesBeside(path_);
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit tight{store.size() + 10, before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &tight);
    const int32_t saved = OdUi_SavePreset("odlflt", 266, "A name long enough to pass the limit", "1 0 0 0 0 0 0 6");
    setrlimit(RLIMIT_FSIZE, &before);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_LT(saved, 0);
    EXPECT_NE(Problem().find("the preset store cannot be saved (File too large)"), std::string::npos) << Problem();
    EXPECT_EQ(ReadBytes(path_), store);
    EXPECT_EQ(Load("Preset 39"), "1 0 15 60 15 0 0 0 0 0 0");
    EXPECT_EQ(CopiesBeside(path_), copiesBefore) << "the store's unfinished copy was left beside it";
}

#endif

}  // namespace
