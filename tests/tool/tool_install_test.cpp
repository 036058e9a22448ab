// The tool as installed: `cmake --install` of this build into a fresh prefix, moved elsewhere
// afterwards, runs from anywhere on its own plug-in and libraries and has its manual page.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdio.h>

#include <sstream>

#include "scratch_folder.h"
#include "sound_fixtures.h"
#include "tool_process.h"

namespace {

const std::vector<std::string> kLibraries = {"libodlflt32.so", "libodlkrn32.so", "libodlsig32.so", "libodlusr32.so",
                                             "libodlwin32.so"};

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// A program on PATH, or empty.
std::string FindExecutable(const std::string& name)
{
    ToolOutcome found = RunProgram("/usr/bin/which", {name});
    return found.exitStatus == 0 ? found.out : "";
}

class ToolInstall : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new ScratchFolder;
        ToolOutcome install =
            RunProgram(ODL_CMAKE_COMMAND, {"--install", ODL_BUILD_DIR, "--prefix", folder_->Path("installed")});
        ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;
        // Nothing may depend on where the prefix was when it was installed.
        ASSERT_EQ(rename(folder_->Path("installed").c_str(), folder_->Path("moved").c_str()), 0);
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }

    static std::string Prefix(const std::string& path) { return folder_->Path("moved/" + path); }

    static ScratchFolder* folder_;
};

ScratchFolder* ToolInstall::folder_ = nullptr;

TEST_F(ToolInstall, PutsTheToolItsPlugInAndTheHostLibrariesUnderThePrefix)
{
    EXPECT_EQ(FolderEntries(Prefix("")), (std::vector<std::string>{"bin", "lib", "share"}));
    EXPECT_EQ(FolderEntries(Prefix("bin")), std::vector<std::string>{"odlflt"});
    std::vector<std::string> lib = {"ladspa", "lv2", "odlflt"};
    if (*ODL_MULTIARCH) {
        lib.push_back(ODL_MULTIARCH);
        EXPECT_EQ(FolderEntries(Prefix("lib/") + ODL_MULTIARCH + "/ladspa"), std::vector<std::string>{"odlflt.so"});
    }
    EXPECT_EQ(FolderEntries(Prefix("lib")), lib);
    EXPECT_EQ(FolderEntries(Prefix("lib/odlflt")), kLibraries);
    EXPECT_EQ(FolderEntries(Prefix("lib/lv2")), std::vector<std::string>{"odlflt.lv2"});
    EXPECT_EQ(FolderEntries(Prefix("lib/lv2/odlflt.lv2")),
              (std::vector<std::string>{"manifest.ttl", "odlflt.so", "odlflt.ttl", "presets.ttl"}));
    EXPECT_EQ(FolderEntries(Prefix("lib/ladspa")), std::vector<std::string>{"odlflt.so"});
    EXPECT_EQ(FolderEntries(Prefix("share")), (std::vector<std::string>{"bash-completion", "man"}));
    EXPECT_EQ(FolderEntries(Prefix("share/man/man1")), std::vector<std::string>{"odlflt.1.gz"});
    EXPECT_EQ(FolderEntries(Prefix("share/bash-completion/completions")), std::vector<std::string>{"odlflt"});
}

// Every run path is relative to the file that holds it: none leads back into the build tree.
TEST_F(ToolInstall, RunPathsAreRelativeToTheInstalledFiles)
{
    std::vector<std::string> files = {Prefix("bin/odlflt"), Prefix("lib/lv2/odlflt.lv2/odlflt.so"),
                                      Prefix("lib/ladspa/odlflt.so")};
    for (const std::string& library : kLibraries)
        files.push_back(Prefix("lib/odlflt/" + library));
    for (const std::string& file : files) {
        ToolOutcome dynamic = RunProgram("/usr/bin/readelf", {"-d", file});
        ASSERT_EQ(dynamic.exitStatus, 0) << dynamic.err;
        size_t paths = 0;
        for (const std::string& line : SplitLines(dynamic.out)) {
            if (line.find("(RUNPATH)") == std::string::npos && line.find("(RPATH)") == std::string::npos)
                continue;
            ++paths;
            std::istringstream path(line.substr(line.find('[') + 1));
            for (std::string entry; std::getline(path, entry, ':');)
                EXPECT_EQ(entry.rfind("$ORIGIN", 0), 0u) << file << ": " << line;
        }
        EXPECT_EQ(paths, 1u) << file;
    }
}

TEST_F(ToolInstall, TheInstalledToolRunsFromAnywhere)
{
    const std::string tool = Prefix("bin/odlflt");
    ToolOutcome version = RunProgram(tool, {"--version"}, "/");
    EXPECT_EQ(version.exitStatus, 0) << version.err;
    EXPECT_EQ(version.out, std::string("odlflt ") + ODL_VERSION + "\n");

    ToolOutcome names = RunProgram(tool, {"list", "--names"}, "/");
    EXPECT_EQ(names.out, RunTool({"list", "--names"}).out);
    EXPECT_NE(names.out.find("graphic"), std::string::npos) << names.err;

    ScratchFolder sounds;
    ASSERT_TRUE(WriteFixture(sounds.Path("in.wav"), MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 4000)));
    ToolOutcome run =
        RunProgram(tool, {"run", "graphic", "in.wav", "-o", "installed.wav", "--preset", "2"}, sounds.Path(""));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ASSERT_EQ(
        RunTool({"run", "graphic", sounds.Path("in.wav"), "-o", sounds.Path("built.wav"), "--preset", "2"}).exitStatus,
        0);
    EXPECT_EQ(ReadWholeFile(sounds.Path("installed.wav")), ReadWholeFile(sounds.Path("built.wav")));
}

// The installed plug-ins load in their hosts from where they were installed, with the host
// libraries of the prefix, and filter exactly as the built ones do.
TEST_F(ToolInstall, TheInstalledPlugInsRunInTheirHosts)
{
    ScratchFolder sounds;
    ASSERT_TRUE(WriteFixture(sounds.Path("in.wav"), MakeFixture(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 4000)));
    // A 15 dB notch at 1 kHz, every control in port order, at 16-bit precision.
    const std::vector<std::string> paragraphic = {"0", "-25", "-15",  "1", "1000", "0", "1", "300",  "0", "1", "1000",
                                                  "0", "1",   "5000", "0", "300",  "0", "0", "5000", "0", "1"};
    const struct {
        std::string host, variable, folder;
        std::vector<std::string> args;
    } runs[] = {
        {"lv2file",
         "LV2_PATH",
         "lib/lv2",
         {"-i", "in.wav", "-o", "out.wav", "-P", "Boost bass around 125 Hz by 6 dB", "urn:odlflt:lv2:graphic_stereo"}},
        {"applyplugin", "LADSPA_PATH", "lib/ladspa", {"in.wav", "out.wav", "odlflt.so", "paragraphic_stereo"}}};
    for (const auto& run : runs) {
        if (FindExecutable(run.host).empty()) {
            ADD_FAILURE() << run.host << " is not installed";
            continue;
        }
        // The samples, not the bytes: a float WAV's PEAK chunk carries the second it was written.
        std::vector<int32_t> outputs[2];
        for (int built = 0; built < 2; ++built) {
            const std::string folder = built ? std::string(ODL_BUILD_DIR) + "/" + run.folder : Prefix(run.folder);
            std::vector<std::string> args = {run.variable + "=" + folder};
            // An instrumented plug-in needs the sanitizers' runtime in its host.
            if (*ODL_HOST_PRELOAD)
                args.insert(args.end(), {std::string("LD_PRELOAD=") + ODL_HOST_PRELOAD, "ASAN_OPTIONS=detect_leaks=0"});
            args.push_back(run.host);
            args.insert(args.end(), run.args.begin(), run.args.end());
            if (run.host == "applyplugin")
                args.insert(args.end(), paragraphic.begin(), paragraphic.end());
            ToolOutcome outcome = RunProgram("/usr/bin/env", args, sounds.Path(""));
            EXPECT_EQ(outcome.exitStatus, 0) << run.host << ": " << outcome.err;
            outputs[built] = ReadFixture(sounds.Path("out.wav")).samples;
        }
        EXPECT_EQ(outputs[0].size(), 2u * 4000) << run.host;
        EXPECT_EQ(outputs[0], outputs[1]) << run.host;
        EXPECT_NE(outputs[0], ReadFixture(sounds.Path("in.wav")).samples) << run.host;
    }
}

// Debian's sox looks for LADSPA libraries in lib/MULTIARCH/ladspa alone (ffmpeg and applyplugin
// in lib/ladspa): the installed library is found there too, and loads its host libraries.
TEST_F(ToolInstall, SoxFindsTheLadspaLibraryWhereItLooks)
{
    if (FindExecutable("sox").empty() || !*ODL_MULTIARCH)
        GTEST_SKIP() << "no sox, or not a multiarch system";
    ScratchFolder sounds;
    ASSERT_TRUE(WriteFixture(sounds.Path("in.wav"), MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 4000)));
    std::vector<std::string> args = {"LADSPA_PATH=" + Prefix(std::string("lib/") + ODL_MULTIARCH + "/ladspa")};
    if (*ODL_HOST_PRELOAD)
        args.insert(args.end(), {std::string("LD_PRELOAD=") + ODL_HOST_PRELOAD, "ASAN_OPTIONS=detect_leaks=0"});
    // The README's command: the Parametric EQ as its preset "Phone line effect".
    for (const char* word : {"sox", "-D", "in.wav", "out.wav", "ladspa", "-l", "-r", "odlflt.so", "parametric_mono",
                             "2", "250", "600", "700", "2000", "-25", "0", "1", "1"})
        args.push_back(word);
    const ToolOutcome outcome = RunProgram("/usr/bin/env", args, sounds.Path(""));
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    const std::vector<int32_t> out = ReadFixture(sounds.Path("out.wav")).samples;
    EXPECT_EQ(out.size(), 2u * 4000);
    EXPECT_NE(out, ReadFixture(sounds.Path("in.wav")).samples);
}

// The manual page says what `odlflt help` says, word for word and in the same order; only the
// synopsis loses its "Usage:" and "or:".
// The manual page says what `odlflt help` says, word for word and in the same order, and then
// what `odlflt help PROCESS` says for each process; only the synopsis loses its "Usage:" and "or:".
TEST_F(ToolInstall, TheManualPageIsTheHelpText)
{
    ToolOutcome page = RunProgram("/usr/bin/env", {"LC_ALL=C", "MANWIDTH=1000", "man", "--no-hyphenation", "-P", "cat",
                                                   "-l", Prefix("share/man/man1/odlflt.1.gz")});
    ASSERT_EQ(page.exitStatus, 0) << page.err;
    std::vector<std::string> pageWords = Words(page.out);

    size_t at = 0;
    for (const char* process : {"", "parametric", "paragraphic", "graphic"}) {
        std::vector<std::string> args = {"help"};
        if (*process)
            args.push_back(process);
        for (const std::string& word : Words(RunProgram(Prefix("bin/odlflt"), args).out)) {
            if (word == "Usage:" || word == "or:")
                continue;
            while (at < pageWords.size() && pageWords[at] != word)
                ++at;
            ASSERT_LT(at, pageWords.size())
                << "the manual page lacks '" << word << "' where help " << process << " has it:\n"
                << page.out;
        }
    }
}

}  // namespace
