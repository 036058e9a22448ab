// How the batch reads a worker's standard error: the worker's bar draws and its message lines.
#include <gtest/gtest.h>

#include "worker_report.h"

namespace {

struct ReportCase {
    std::vector<std::string> chunks;  // as the pipe hands them over
    int32_t percent;
    std::vector<std::string> lines;
};

class WorkerReportOf : public testing::TestWithParam<ReportCase> {};

TEST_P(WorkerReportOf, TellsBarsFromMessages)
{
    WorkerReport report;
    for (const std::string& chunk : GetParam().chunks)
        report.Take(chunk.data(), chunk.size());
    report.End();
    EXPECT_EQ(report.Percent(), GetParam().percent);
    EXPECT_EQ(report.Lines(), GetParam().lines);
}

const std::string kBar40 = "\rFiltering [############..................]  40%";
const std::string kBar100 = "\rFiltering [##############################] 100%";

INSTANTIATE_TEST_SUITE_P(
    Streams, WorkerReportOf,
    testing::Values(ReportCase{{}, 0, {}}, ReportCase{{kBar40}, 40, {}},
                    // A draw split anywhere between reads, then the bar's line ended, then a message.
                    ReportCase{{kBar40.substr(0, 7), kBar40.substr(7) + kBar100.substr(0, 20),
                                kBar100.substr(20) + "\n", "odlflt: in.wav: broken\n"},
                               100,
                               {"odlflt: in.wav: broken"}},
                    // A title drawn alone is a bar's, not a message; a last line without its end still counts.
                    ReportCase{{"\rDesigning", "\n", "first\nsecond"}, 0, {"first", "second"}},
                    // Text that only looks like a bar on a line of its own is a message.
                    ReportCase{{"odlflt: [##] 5%\n"}, 0, {"odlflt: [##] 5%"}}));

TEST(PercentOfBar, ReadsOnlyWhatABarDraws)
{
    EXPECT_EQ(PercentOfBar("Filtering [#####.....]   7%"), 7);
    EXPECT_EQ(PercentOfBar("x [..........]   0%"), 0);
    EXPECT_EQ(PercentOfBar("Filtering"), -1);
    EXPECT_EQ(PercentOfBar("Filtering [##x.] 7%"), -1);
    EXPECT_EQ(PercentOfBar("Filtering [####] 1 7%"), -1);
    EXPECT_EQ(PercentOfBar("Filtering [####] 170%"), -1);
}

}  // namespace
