// FFTW's measured plans kept as wisdom in the user's cache: measured once, then read back by
// the next run; estimated, silently, when there is no cache to keep them in.
#include <gtest/gtest.h>

#include <fftw3.h>
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fft_script.h"
#include "abi/host_signal_fft.h"

namespace {

constexpr int32_t kLength = 2048;

// A variable's value before the test, put back afterwards.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name)
    {
        if (const char* value = getenv(name))
            value_ = value, had_ = true;
    }
    ~SavedVariable() { had_ ? setenv(name_, value_.c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::string value_;
    bool had_ = false;
};

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

std::vector<double> Forward(int32_t backend)
{
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> data(kLength);
    for (double& v : data)
        v = value(generator);
    OdSigScript_SetFftBackend(backend);
    OdSigFft* fft = OdSig_PrepareFFT(0, kLength, 0);
    EXPECT_NE(fft, nullptr);
    if (fft) {
        OdSig_FFT(fft, data.data(), kLength, 1.0);
        OdSig_UnprepareFFT(fft);
    }
    OdSigScript_SetFftBackend(OD_SIG_FFT_DEFAULT);
    return data;
}

class FftwWisdom : public testing::Test {
protected:
    void SetUp() override
    {
        if (!OdSigScript_HasFftw())
            GTEST_SKIP() << "FFTW is not built in";
        char pattern[] = "/tmp/odlflt-wisdom-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch_ = pattern;
        unsetenv("ODLSIG_FFTW_PLANNER");
        unsetenv("XDG_CACHE_HOME");
        setenv("HOME", scratch_.c_str(), 1);
        fftw_forget_wisdom();
        own_ = Forward(OD_SIG_FFT_OWN);
    }

    void TearDown() override
    {
        fftw_forget_wisdom();  // no other test plans from what this one measured
        if (!scratch_.empty())
            nftw(scratch_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    // Plans the length with FFTW as a new handle does; answers how the plans were made, the
    // transform checked against our own.
    int32_t PlanAndTransform()
    {
        std::vector<double> fftw = Forward(OD_SIG_FFT_FFTW);
        for (size_t i = 0; i < fftw.size(); ++i)
            EXPECT_NEAR(fftw[i], own_[i], 1e-11) << "bin " << i;
        return OdSigScript_LastFftwPlanning();
    }

    // A new process knows only what the cache holds.
    void StartAnotherRun() { fftw_forget_wisdom(); }

    std::string WisdomFile(const std::string& cacheHome) const { return cacheHome + "/odlflt/fftw-wisdom"; }

    SavedVariable home_{"HOME"}, cache_{"XDG_CACHE_HOME"}, planner_{"ODLSIG_FFTW_PLANNER"};
    std::string scratch_;
    std::vector<double> own_;
};

std::string FirstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST_F(FftwWisdom, MeasuresALengthOnceAndReadsItBackInTheNextRun)
{
    std::string cacheHome = scratch_ + "/made/cache";  // neither folder there yet
    setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
    mkdir((scratch_ + "/made").c_str(), 0700);
    EXPECT_EQ(PlanAndTransform(), OD_SIG_FFTW_MEASURED);
    EXPECT_EQ(FirstLine(WisdomFile(cacheHome)).rfind("(fftw-3", 0), 0u) << "no wisdom in " << cacheHome;

    StartAnotherRun();
    EXPECT_EQ(PlanAndTransform(), OD_SIG_FFTW_FROM_WISDOM);
}

TEST_F(FftwWisdom, TheHomeCacheServesWhenXdgNamesNoneOrARelativeFolder)
{
    for (const char* xdg : {"", "relative/cache"}) {
        SCOPED_TRACE(std::string("XDG_CACHE_HOME=") + xdg);
        *xdg ? setenv("XDG_CACHE_HOME", xdg, 1) : unsetenv("XDG_CACHE_HOME");
        StartAnotherRun();
        PlanAndTransform();
        EXPECT_NE(FirstLine(WisdomFile(scratch_ + "/.cache")), "");
    }
    EXPECT_EQ(access("relative", F_OK), -1);
}

TEST_F(FftwWisdom, WithoutACacheToKeepPlansInTheyAreEstimatedSilently)
{
    std::string notAFolder = scratch_ + "/file";
    std::ofstream(notAFolder) << "x";
    struct Case {
        const char* what;
        const char* home;
        const char* xdg;
    };
    for (const Case& c :
         {Case{"no home at all", nullptr, nullptr}, Case{"a cache that is a file", nullptr, notAFolder.c_str()},
          Case{"a home that is a file", notAFolder.c_str(), nullptr}}) {
        SCOPED_TRACE(c.what);
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        c.xdg ? setenv("XDG_CACHE_HOME", c.xdg, 1) : unsetenv("XDG_CACHE_HOME");
        StartAnotherRun();
        EXPECT_EQ(PlanAndTransform(), OD_SIG_FFTW_ESTIMATED);
    }
}

TEST_F(FftwWisdom, ThePlannerVariableEstimatesOrMeasuresAndLeavesTheCacheAlone)
{
    setenv("ODLSIG_FFTW_PLANNER", "estimate", 1);
    EXPECT_EQ(PlanAndTransform(), OD_SIG_FFTW_ESTIMATED);
    setenv("ODLSIG_FFTW_PLANNER", "measure", 1);
    StartAnotherRun();
    EXPECT_EQ(PlanAndTransform(), OD_SIG_FFTW_MEASURED);
    EXPECT_EQ(access((scratch_ + "/.cache").c_str(), F_OK), -1);
}

}  // namespace
