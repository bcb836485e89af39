#include "triage/ProposedTimeLine.h"

#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"

#include <gtest/gtest.h>

namespace brx::proposed_time {
namespace {

const QTimeZone kNewYork("America/New_York");
const Calendar kCalendar{kNewYork};

struct When {
    int month = 0, day = 0, hour = 0, minute = 0;
};

struct Case {
    const char* text;
    When sent; // read at once
    std::optional<When> want;
};

Timestamp at(When w) {
    return test::inZone(kNewYork, 2027, w.month, w.day, w.hour, w.minute);
}

TEST(ProposedTime, OneDayAndOneTimeFromAMessageOnWednesdayMorning) {
    const When wed{3, 3, 9, 0}; // Wednesday, March 3
    const Case cases[] = {
        {"Could we do Thursday at 3?", wed, When{3, 4, 15, 0}},
        {"Thursday at 10", wed, When{3, 4, 10, 0}},
        {"Thursday at 12", wed, When{3, 4, 12, 0}},
        {"Thursday 3pm", wed, When{3, 4, 15, 0}},
        {"Thursday 12am", wed, When{3, 4, 0, 0}},
        {"THURSDAY 2:30 P.M.", wed, When{3, 4, 14, 30}},
        {"Thursday at 3pm. Again: Thursday at 3pm", wed, When{3, 4, 15, 0}},
        {"Tomorrow at 9", wed, When{3, 4, 9, 0}},
        {"Wednesday at 5pm", wed, When{3, 10, 17, 0}},
        {"Saturday at 10am", wed, When{3, 6, 10, 0}},
        {"Does March 9th at 2pm suit?", wed, When{3, 9, 14, 0}},
        {"Let\u2019s say Mar. 5 at 11am", wed, When{3, 5, 11, 0}},
        {"March 3rd at 2pm", When{2, 25, 9, 0}, When{3, 3, 14, 0}},
        // Ambiguous or out of reach: nothing.
        {"Thursday 3pm or 4pm", wed, std::nullopt},
        {"Thursday 3-4pm", wed, std::nullopt},
        {"Thursday 2 to 3", wed, std::nullopt},
        {"Thursday 3pm PT", wed, std::nullopt},
        {"Thursday 3pm your time", wed, std::nullopt},
        {"next Thursday at 3pm", wed, std::nullopt},
        {"Thursday or Friday at 3pm", wed, std::nullopt},
        {"Thursday at 3pm, say 4pm", wed, std::nullopt},
        {"sat down at 10am", wed, std::nullopt},
        {"Thursday works", wed, std::nullopt},
        {"Thursday at 13", wed, std::nullopt},
        {"March 3rd at 2pm", When{4, 7, 9, 0}, std::nullopt}, // next year
        {"March 3 at 8am", wed, std::nullopt},                // already past
        {"March 25 at 10am", wed, std::nullopt},              // more than 14 days ahead
        {"Thursday at \u0663pm", wed, std::nullopt},          // not an ASCII hour
    };
    for (const Case& c : cases) {
        const std::optional<Timestamp> got =
            findProposedTime(QString::fromUtf8(c.text), at(c.sent), at(c.sent), std::nullopt, kCalendar);
        EXPECT_EQ(got, c.want ? std::optional(at(*c.want)) : std::nullopt) << c.text;
    }
}

TEST(ProposedTime, AWriterAtAnotherOffsetGivesNothing) {
    const Timestamp wed = at({3, 3, 9, 0});
    const QString text = QStringLiteral("Thursday 3pm");
    // Three hours behind, whatever the text says.
    EXPECT_EQ(findProposedTime(text, wed, wed, QTimeZone("America/Los_Angeles"), kCalendar), std::nullopt);
    // Another zone at our offset reads as ours.
    EXPECT_EQ(findProposedTime(text, wed, wed, QTimeZone("America/Toronto"), kCalendar), at({3, 4, 15, 0}));
    // Without a base date the day counts from now.
    EXPECT_EQ(findProposedTime(text, std::nullopt, wed, std::nullopt, kCalendar), at({3, 4, 15, 0}));
}

TEST(ProposedTime, ADaylightSavingWeekKeepsTheWallClock) {
    // Clocks go forward on Sunday, March 14: Monday 15:00 is 19:00 UTC, not 20:00.
    const Timestamp wed = at({3, 10, 9, 0});
    EXPECT_EQ(findProposedTime(u"Monday at 3pm", wed, wed, std::nullopt, kCalendar),
              test::utc(2027, 3, 15, 19, 0));
    EXPECT_EQ(findProposedTime(u"Tuesday at 9", wed, wed, std::nullopt, kCalendar),
              test::utc(2027, 3, 16, 13, 0));
    // On the day of the change 2:30 does not exist: the next existing time
    // is 3:00 (07:00 UTC).
    EXPECT_EQ(findProposedTime(u"Sunday at 2:30am", wed, wed, std::nullopt, kCalendar),
              test::utc(2027, 3, 14, 7, 0));
    // Clocks go back on Sunday, November 7: 1:30 comes twice, the first is
    // still daylight time (05:30 UTC).
    const Timestamp novWed = at({11, 3, 9, 0});
    EXPECT_EQ(findProposedTime(u"Sunday at 1:30am", novWed, novWed, std::nullopt, kCalendar),
              test::utc(2027, 11, 7, 5, 30));
    // A writer in London is five hours ahead before the change: nothing.
    EXPECT_EQ(findProposedTime(u"Monday at 3pm", wed, wed, QTimeZone("Europe/London"), kCalendar),
              std::nullopt);
}

TEST(ProposedTime, WordsAndWhetherTheHalfHourIsFree) {
    const test::ScopedLocale english;
    const Timestamp three = at({3, 4, 15, 0});
    const auto busy = [&](int h1, int m1, int h2, int m2) {
        const Timestamp s = at({3, 4, h1, m1});
        return std::vector<DateInterval>{{s, at({3, 4, h2, m2}) - s}};
    };
    struct Row {
        std::vector<DateInterval> busy;
        bool free;
    };
    const Row rows[] = {{{}, true},
                        {busy(14, 30, 15, 0), true},
                        {busy(15, 30, 16, 0), true},
                        {busy(15, 20, 16, 0), false},
                        {busy(14, 0, 15, 1), false}};
    for (const Row& r : rows) {
        const Drafter::ProposedTime got = proposedTimeAt(three, r.busy, QLocale(), kNewYork);
        EXPECT_EQ(got.at, three);
        EXPECT_EQ(QString(got.words).replace(QChar(0x202F), u' '),
                  QStringLiteral("Thursday, Mar 4, 3:00 PM"));
        EXPECT_EQ(got.free, r.free);
        EXPECT_TRUE(
            proposedTimeLine(got)->contains(r.free ? u"calendar is free then" : u"calendar is busy then"));
    }
}

} // namespace
} // namespace brx::proposed_time
