// The one line about an item's pull request: its size and its checks.
#include "trackers/PullSummary.h"

#include "model/Loop.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::str;

TEST(PullRequestSummary, SaysTheSizeAndHowTheChecksStand) {
    using C = PullDetails::Checks;
    struct Case {
        qint64 files;
        std::optional<C> checks;
        std::optional<qint64> failed;
        const char* line;
    };
    const Case cases[] = {
        {1, std::nullopt, std::nullopt, "1 file, +5 \u22122"},
        {3, C::passed, std::nullopt, "3 files, +5 \u22122 \u00B7 Checks passed"},
        {3, C::running, std::nullopt, "3 files, +5 \u22122 \u00B7 Checks running"},
        {3, C::failed, 1, "3 files, +5 \u22122 \u00B7 1 check failed"},
        {3, C::failed, 4, "3 files, +5 \u22122 \u00B7 4 checks failed"},
        {3, C::failed, std::nullopt, "3 files, +5 \u22122 \u00B7 Checks failed"},
    };
    for (const Case& c : cases) {
        Loop l;
        l.pullDetails = PullDetails{c.files, 5, 2, c.checks, c.failed, Timestamp{}};
        EXPECT_EQ(str(pullRequestSummary(l).value_or(QString())), c.line);
    }
    EXPECT_FALSE(pullRequestSummary(Loop{}));
}

} // namespace
} // namespace brx
