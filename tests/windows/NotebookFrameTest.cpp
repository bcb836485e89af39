/*
 * Checks the text and link rules of the notebook frame: the time line, the meta line, the attendee
 * names, the write-up progress and the join link. The tests run tables of inputs against expected
 * results, so a new case is one more row. Times are built in one fixed zone and judged against a
 * fixed now, so the results don't hang on the machine's clock or zone.
 */
#include "windows/pages/NotebookFrame.h"

#include "model/records/Meeting.h"
#include "tests/support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>
#include <cmath>

namespace brx::windows::notebook_frame_test {
namespace {

// Both at() and the calendar under test use this zone. With two different zones a late meeting
// could land on another day, and "Today" and "Yesterday" would shift.
const QTimeZone kZone("America/New_York");

// Reads the numbers as wall time in kZone, always in 2026, and goes through Unix seconds. For
// example, 15:00 on June 10 is 19:00 UTC, as summer time is in force.
Timestamp at(int month, int day, int hour, int minute) {
    const QDateTime local(QDate(2026, month, day), QTime(hour, minute), kZone);
    return Timestamp::fromUnixSeconds(double(local.toSecsSinceEpoch()));
}

// ICU puts a narrow no-break space before AM and PM.
QString spaced(const char* text) { return QString::fromUtf8(text).replace(QStringLiteral(" PM"), QStringLiteral("\u202FPM")); }

// The end is shown only when it falls on the same day as the start: 11:00 PM to 12:30 AM keeps the
// start alone. A day weeks back loses its times altogether, even with an end given.
TEST(NotebookFrameLines, TheTimeLine) {
    test::ScopedLocale locale;
    const Calendar calendar{kZone};
    const Timestamp now = at(6, 10, 15, 0);
    struct Case {
        const char* name;
        Timestamp start;
        std::optional<Timestamp> end;
        const char* line;
    };
    const Case cases[] = {
        {"today with its end", at(6, 10, 13, 0), at(6, 10, 13, 30), "Today 1:00 PM \u2013 1:30 PM"},
        {"no end", at(6, 10, 13, 0), std::nullopt, "Today 1:00 PM"},
        {"ends the next day", at(6, 10, 23, 0), at(6, 11, 0, 30), "Today 11:00 PM"},
        {"yesterday", at(6, 9, 9, 0), at(6, 9, 9, 45), "Yesterday 9:00 AM \u2013 9:45 AM"},
        {"weeks back: the day without a time", at(5, 1, 9, 0), at(5, 1, 10, 0), "May 1"},
    };
    // The table is typed with ordinary spaces. spaced() swaps the one before PM and the second
    // replace the one before AM, so a row may use either half of the day.
    for (const Case& c : cases)
        EXPECT_EQ(meetingTimeLine(c.start, c.end, now, calendar),
                  spaced(c.line).replace(QStringLiteral(" AM"), QStringLiteral("\u202FAM")))
            << c.name;
}

// An empty string counts as missing just as nullopt does, so no separator is left dangling or
// doubled. With nothing to show the result is nullopt, not an empty line.
TEST(NotebookFrameLines, TheMetaLineLeavesOutWhatIsMissing) {
    using Parts = std::vector<std::optional<QString>>;
    struct Case {
        Parts parts;
        std::optional<QString> line;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{QString(), std::nullopt}, std::nullopt},
        {{QStringLiteral("Now"), std::nullopt}, QStringLiteral("Now")},
        {{QStringLiteral("Now"), QString(), QStringLiteral("Ana, Bo")}, QStringLiteral("Now \u00B7 Ana, Bo")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(metaLine(c.parts), c.line);
}

TEST(NotebookFrameLines, TheNamesLine) {
    const auto people = [](int count) {
        std::vector<MeetingPerson> list;
        const char* names[] = {"Ana Lima", "", "Cleo Park", "Dev Rao", "Eli Stone", "Fay Wu"};
        for (int i = 0; i < count; ++i)
            list.push_back(MeetingPerson{QString::fromUtf8(names[i]), QStringLiteral("p%1@example.com").arg(i),
                                         std::nullopt, std::nullopt});
        return list;
    };
    struct Case {
        int count;
        const char* line;
    };
    // Up to four people are all listed, by first name. From five on, three are listed and the rest
    // counted: 5 - 3 gives "2 more", 6 - 3 gives "3 more".
    const Case cases[] = {
        {0, ""},
        {1, "Ana"},
        {4, "Ana, p1@example.com, Cleo, Dev"},
        {5, "Ana, p1@example.com, Cleo and 2 more"},
        {6, "Ana, p1@example.com, Cleo and 3 more"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(attendeeNamesLine(people(c.count)), QString::fromUtf8(c.line)) << c.count;
}

// Cutting down instead of rounding keeps 0.999 at 99 percent, so 100 isn't announced before the
// write-up is done.
TEST(NotebookFrameLines, TheProgressIsReadAsAWholePercentCutDown) {
    const std::pair<double, const char*> cases[] = {
        {0, "Writing up, 0 percent"},
        {0.426, "Writing up, 42 percent"},
        {0.999, "Writing up, 99 percent"},
        {1, "Writing up, 100 percent"},
    };
    for (const auto& [progress, text] : cases)
        EXPECT_EQ(writingUpText(progress), QString::fromUtf8(text)) << progress;

    NotebookFrame frame;
    EXPECT_FALSE(frame.hasProgress());
    EXPECT_TRUE(frame.progressText().isEmpty());
    frame.setProgress(0.5);
    EXPECT_EQ(frame.progressText(), QStringLiteral("Writing up, 50 percent"));
    // NaN is how a frame is told it has no progress; it takes back the 0.5 set just above.
    frame.setProgress(std::nan(""));
    EXPECT_FALSE(frame.hasProgress());
    frame.setMeta(QString());
    EXPECT_FALSE(frame.hasMeta());
    frame.setMeta(QStringLiteral("Now"));
    EXPECT_TRUE(frame.hasMeta());
}

TEST(NotebookFrameLines, JoinOpensOnlyHttpsLinksWithAHost) {
    struct Case {
        const char* link;
        bool shown;
    };
    // The two odd https rows have the right scheme but no host, so checking the scheme alone would
    // let them through.
    const Case cases[] = {
        {"https://acme.zoom.us/j/123", true},
        {"https://meet.google.com/abc-defg-hij", true},
        {"http://acme.zoom.us/j/123", false},
        {"javascript:alert(1)", false},
        {"https:///j/123", false},
        {"https:j/123", false},
        {"file:///etc/passwd", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        Meeting m;
        // A null link leaves joinURL unset, which is the meeting without a link.
        if (c.link)
            m.joinURL = Url(QString::fromUtf8(c.link));
        const std::optional<Url> link = notebookJoinLink(m);
        EXPECT_EQ(link.has_value(), c.shown) << (c.link ? c.link : "no link");
        if (link) {
            EXPECT_EQ(link->text, QString::fromUtf8(c.link));
        }
    }
}

} // namespace
} // namespace brx::windows::notebook_frame_test
