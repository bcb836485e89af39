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
    // An unset check state drops the last part of the line. An unset failure count keeps that part
    // but leaves out the number.
    struct Case {
        qint64 files;
        std::optional<C> checks;
        std::optional<qint64> failed;
        const char* line;
    };
    // One file or one failed check takes the singular; 0 files takes the plural. The minus is the
    // sign U+2212, not a hyphen.
    const Case cases[] = {
        {1, std::nullopt, std::nullopt, "1 file \u00B7 +5 \u22122"},
        {0, std::nullopt, std::nullopt, "0 files \u00B7 +5 \u22122"},
        {3, C::passed, std::nullopt, "3 files \u00B7 +5 \u22122 \u00B7 \u2713 Checks passed"},
        {3, C::running, std::nullopt, "3 files \u00B7 +5 \u22122 \u00B7 Checks running"},
        {3, C::failed, 1, "3 files \u00B7 +5 \u22122 \u00B7 1 check failed"},
        {3, C::failed, 4, "3 files \u00B7 +5 \u22122 \u00B7 4 checks failed"},
        {3, C::failed, std::nullopt, "3 files \u00B7 +5 \u22122 \u00B7 Checks failed"},
    };
    for (const Case& c : cases) {
        Loop l;
        l.kind = Loop::Kind::review;
        l.pullDetails = PullDetails{c.files, 5, 2, c.checks, c.failed, Timestamp{}};
        // A missing line becomes an empty string, so it shows up as a mismatch instead of reading
        // an unset value.
        EXPECT_EQ(str(pullDetailsLine(l).value_or(QString())), c.line);
    }
    Loop review;
    review.kind = Loop::Kind::review;
    EXPECT_FALSE(pullDetailsLine(review));
    // The card's kind decides too: a reply gets no line even with full details, while the size
    // line below takes the details alone and needs no card.
    Loop reply = review;
    reply.kind = Loop::Kind::reply;
    reply.pullDetails = PullDetails{12, 340, 25, std::nullopt, std::nullopt, Timestamp{}};
    EXPECT_FALSE(pullDetailsLine(reply));
    EXPECT_EQ(str(pullSizeLine(*reply.pullDetails)), "12 files \u00B7 +340 \u221225");
}

} // namespace
} // namespace brx
