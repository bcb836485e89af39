/*
 * Checks the words on the ledger's rows for items, meetings and activity, which links may be
 * opened, and how a line picks a wording that fits its width. The fixture sets the clock, time
 * zone and locale, so the tests can compare whole texts. secondLine chooses the words of an item,
 * and LedgerRowModel adds the name, the age and the help around them. For WholeLine the choice is
 * first tested as plain functions with a known font, then in a QML window that must draw the same
 * choice.
 */
#include "people/LedgerRows.h"
#include "people/DayTimeWords.h"
#include "people/WholeLine.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "platform/LinkOpener.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::ledgerRowsTest {
namespace {

using test::q;

// 2026-05-12 18:00 UTC, a Tuesday.
const Timestamp kNow = Timestamp::fromUnixSeconds(1778608800);
// Timestamps are moved by seconds, so an hour is 3600; as a double it also allows steps such as
// 5.5 hours.
constexpr double kHour = 3600;

// Members are built in the order they are declared and destroyed in reverse. The zone and locale
// come before the model, so they are in force for as long as it lives, and the reference must
// follow the owner it is taken from.
class LedgerRowsTest : public ::testing::Test {
  protected:
    LedgerRowsTest() { test::setNow(model, kNow); }
    test::ScopedTimeZone zone{"UTC"};
    test::ScopedLocale locale;
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

// Builds the item that the cases start from: a mail an hour old from a person with a first and a
// last name, so that rows using only "Ann" can be told from those using "Ann Lee".
Loop item(Loop::Kind kind, Loop::Source source = Loop::Source::gmail) {
    Loop l = test::loop(q("gmail:one"), kind, source);
    l.counterpart = q("Ann Lee");
    l.counterpartEmail = q("ann@example.com");
    l.title = q("Budget for May");
    // The reason is empty by default, so a second line shows one only where a case sets it.
    l.why = QString();
    l.receivedAt = kNow - kHour;
    return l;
}

// A null pointer leaves the promise without a meeting, which is how the cases reach the rules that
// come after the meeting's.
PromiseRef promiseFrom(const char* meeting) {
    PromiseRef promise;
    if (meeting)
        promise.meeting = q(meeting);
    return promise;
}

// An empty cameAt means that the reminder is still waiting; a time means that it has come up. The
// second line changes its wording on that.
ReminderRef reminderOf(ReminderRef::Moment moment, std::optional<Timestamp> cameAt, const char* meeting) {
    ReminderRef reminder;
    reminder.moment = moment;
    reminder.cameAt = cameAt;
    if (meeting)
        reminder.meeting = q(meeting);
    return reminder;
}

TEST_F(LedgerRowsTest, SecondLineTakesTheFirstRuleThatApplies) {
    struct Case {
        const char* name;
        std::function<void(Loop&)> make;
        const char* line;
    };
    // Cases often set values for several rules at once, and the expected line shows which rule
    // comes first. Days without a reply are whole days with a lowest value of 1: 30 hours give 1,
    // 50 hours give 2, and a time in the future gives 1 as well.
    const Case cases[] = {
        {"follow-up 30 hours old", [](Loop& l) { l.kind = Loop::Kind::followUp; l.receivedAt = kNow - 30 * kHour; },
         "No reply in 1 days"},
        {"follow-up 50 hours old", [](Loop& l) { l.kind = Loop::Kind::followUp; l.receivedAt = kNow - 50 * kHour; },
         "No reply in 2 days"},
        {"follow-up from a clock behind", [](Loop& l) { l.kind = Loop::Kind::followUp; l.receivedAt = kNow + kHour; },
         "No reply in 1 days"},
        {"follow-up set aside until tomorrow comes back first",
         [](Loop& l) {
             l.kind = Loop::Kind::followUp;
             l.receivedAt = kNow - 50 * kHour;
             // Now is 18:00 UTC, so 15 hours on is 9:00 the next morning. This beats the two days
             // without a reply that would be told otherwise.
             l.snoozedUntil = kNow + 15 * kHour;
         },
         "Back tomorrow at 9:00\u202FAM"},
        {"a set-aside time already past does not count",
         [](Loop& l) {
             l.kind = Loop::Kind::followUp;
             l.receivedAt = kNow - 50 * kHour;
             l.snoozedUntil = kNow - kHour;
         },
         "No reply in 2 days"},
        {"follow-up carrying a promise from a meeting",
         [](Loop& l) {
             l.kind = Loop::Kind::followUp;
             l.promise = promiseFrom("Weekly sync");
             // A reason is set too, but the meeting is named first. The next case, without a
             // meeting, shows the same reason.
             l.why = q("Ann said she would");
         },
         "Said in Weekly sync"},
        {"follow-up carrying a promise without a meeting says why",
         [](Loop& l) {
             l.kind = Loop::Kind::followUp;
             l.promise = promiseFrom(nullptr);
             l.why = q("Ann said she would");
         },
         "Ann said she would"},
        {"follow-up carrying a bare promise says nothing",
         [](Loop& l) { l.kind = Loop::Kind::followUp; l.promise = promiseFrom(nullptr); }, ""},
        {"reminder without its reference", [](Loop& l) { l.kind = Loop::Kind::reminder; }, ""},
        {"reminder waiting for them to write",
         [](Loop& l) {
             l.kind = Loop::Kind::reminder;
             // With no cameAt the line looks ahead to the moment that is awaited and uses only the
             // first name.
             l.reminder = reminderOf(ReminderRef::Moment::theyWrite, std::nullopt, nullptr);
         },
         "When Ann next writes"},
        {"reminder waiting for the next meeting",
         [](Loop& l) {
             l.kind = Loop::Kind::reminder;
             l.reminder = reminderOf(ReminderRef::Moment::meeting, std::nullopt, nullptr);
         },
         "When you next meet Ann"},
        {"reminder that came up for a meeting",
         [](Loop& l) {
             l.kind = Loop::Kind::reminder;
             // Once the reminder has come up, the line names the meeting it came up for and no
             // longer the person.
             l.reminder = reminderOf(ReminderRef::Moment::meeting, kNow - kHour, "Design review");
         },
         "For Design review"},
        {"reminder that came up when they wrote",
         [](Loop& l) {
             l.kind = Loop::Kind::reminder;
             l.reminder = reminderOf(ReminderRef::Moment::theyWrite, kNow - kHour, nullptr);
         },
         "Came up when they wrote"},
        {"promise made in a meeting",
         [](Loop& l) { l.kind = Loop::Kind::promise; l.promise = promiseFrom("Kick-off"); }, "From Kick-off"},
        {"promise without a reference, why from the user's notes",
         [](Loop& l) { l.kind = Loop::Kind::promise; l.why = q("From your notes of Monday"); },
         "From your notes of Monday"},
        {"promise without a reference and another why",
         [](Loop& l) { l.kind = Loop::Kind::promise; l.why = q("You said you would"); }, ""},
        {"reply with a reason", [](Loop& l) { l.why = q("Asks for the budget"); }, "Asks for the budget"},
        {"reply without reasons names its source", [](Loop&) {}, "Gmail"},
        // A question always says that it asks (the reason chips' own); a
        // Slack reply without reasons names Slack.
        {"Slack question", [](Loop& l) { l.kind = Loop::Kind::question; l.source = Loop::Source::slack; },
         "Asking you"},
        {"Slack reply without reasons", [](Loop& l) { l.source = Loop::Source::slack; }, "Slack"},
    };
    for (const Case& c : cases) {
        // Every case starts from a plain reply from Gmail, so a case that sets no kind tests the
        // rules for replies.
        Loop l = item(Loop::Kind::reply);
        c.make(l);
        EXPECT_EQ(people::secondLine(model, l), q(c.line)) << c.name;
    }
}

// The last argument of LedgerRowModel::of tells whether the row stands on a company, where several
// people may appear and the counterpart is named before the second line.
TEST_F(LedgerRowsTest, RowNamesWhoOnACompanyAndOffersToBringBackWhatIsSetAside) {
    Loop slack = item(Loop::Kind::reply, Loop::Source::slack);
    slack.why = q("Asks about the launch");
    EXPECT_EQ(people::LedgerRowModel::of(model, slack, true).secondLine, q("Ann Lee · Asks about the launch"));
    EXPECT_EQ(people::LedgerRowModel::of(model, slack, false).secondLine, q("Asks about the launch"));
    // No words of its own: the counterpart alone, with no dot left hanging.
    Loop bare = item(Loop::Kind::reminder);
    EXPECT_EQ(people::LedgerRowModel::of(model, bare, true).secondLine, q("Ann Lee"));

    const people::LedgerRowModel open = people::LedgerRowModel::of(model, slack, false);
    EXPECT_EQ(open.help, q("Open “Budget for May” in your list"));
    EXPECT_EQ(open.age, q("1h"));
    Loop later = slack;
    later.snoozedUntil = kNow + 20 * kHour;
    EXPECT_EQ(people::LedgerRowModel::of(model, later, false).help, q("Bring “Budget for May” back now and open it"));
    // A waiting reminder counts as set aside although it has no snoozedUntil, so its help offers
    // to bring it back as well.
    Loop pending = item(Loop::Kind::reminder);
    pending.reminder = reminderOf(ReminderRef::Moment::theyWrite, std::nullopt, nullptr);
    EXPECT_EQ(people::LedgerRowModel::of(model, pending, false).help, q("Bring “Budget for May” back now and open it"));
}

TEST_F(LedgerRowsTest, JoinShowsWithinTheHourBeforeTheStartAndWhileUnderWay) {
    struct Case {
        double startsIn;
        const char* link;
        bool joins;
    };
    // The hour is an open bound: 59 minutes before the start shows the button, 60 does not. A
    // start 10 minutes ago still does, because a half-hour meeting then has 20 minutes to go. An
    // http address is refused just like a file or an app's own scheme.
    const Case cases[] = {
        {59 * 60, "https://meet.example.com/abc", true},
        {60 * 60, "https://meet.example.com/abc", false},
        {-10 * 60, "https://meet.example.com/abc", true},
        {5 * 60, nullptr, false},
        // Links that would start another program never get a button.
        {5 * 60, "file:///etc/passwd", false},
        {5 * 60, "zoommtg://zoom.us/join?confno=123", false},
        {5 * 60, "http://meet.example.com/abc", false},
    };
    for (const Case& c : cases) {
        Meeting meeting = test::halfHourMeeting(q("Design review"), kNow + c.startsIn);
        if (c.link)
            meeting.joinURL = Url(q(c.link));
        EXPECT_EQ(people::joinVisible(meeting, kNow), c.joins) << c.startsIn << " " << (c.link ? c.link : "none");
        // The row is built from the same meeting and must agree with joinVisible.
        const people::NextMeetingRow row = people::NextMeetingRow::of(meeting, kNow, Calendar{QTimeZone::utc()});
        EXPECT_EQ(row.joins, c.joins);
        EXPECT_EQ(row.title, q("Design review"));
        if (c.joins) {
            // The help shows only the host, so the user can see where the link leads without the
            // rest of the address.
            EXPECT_EQ(row.joinHelp, q("Open the link to join this meeting\nmeet.example.com"));
        }
    }
}

TEST_F(LedgerRowsTest, OnlySecureWebLinksReachTheDesktop) {
    std::vector<QUrl> opened;
    // The handler is reached without the model and would outlive this test, so the old one is kept
    // to be put back.
    LinkHandler saved = linkHandler();
    linkHandler() = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    // A refused link must return false and also leave the handler uncalled, which the check that
    // nothing was opened confirms.
    EXPECT_FALSE(people::openSecureLink(Url(q("file:///etc/passwd"))));
    EXPECT_FALSE(people::openSecureLink(Url(q("zoommtg://zoom.us/join?confno=123"))));
    EXPECT_FALSE(people::openSecureLink(Url(q("javascript:alert(1)"))));
    EXPECT_FALSE(people::openSecureLink(std::nullopt));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(people::openSecureLink(Url(q("https://meet.example/abc"))));
    // The handler goes back before the ASSERT below, which leaves the test when it fails.
    // Otherwise later code could call a lambda that refers to a vector already gone.
    linkHandler() = saved;
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), QUrl(q("https://meet.example/abc")));
}

// From 18:00 on Tuesday, 5.5 hours lead to 23:30 the same day, 16 hours to 10:00 on Wednesday and
// 40 hours to 10:00 on Thursday. The label follows the calendar day, and past tomorrow it is the
// weekday.
TEST_F(LedgerRowsTest, MeetingDayLabels) {
    const Calendar utc{QTimeZone::utc()};
    EXPECT_EQ(meetingWhen(kNow + 5.5 * kHour, kNow, utc), q("Today 11:30\u202FPM"));
    EXPECT_EQ(meetingWhen(kNow + 16 * kHour, kNow, utc), q("Tomorrow 10:00\u202FAM"));
    EXPECT_EQ(meetingWhen(kNow + 40 * kHour, kNow, utc), q("Thu 10:00\u202FAM"));
}

TEST_F(LedgerRowsTest, ActivityLineIsShortOnAPersonAndWholeOnACompany) {
    Activity entry;
    entry.id = q("1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
    entry.at = kNow - 2 * kHour;
    entry.kind = Activity::Kind::replied;
    entry.source = Loop::Source::gmail;
    entry.counterpart = q("Ann Lee");
    entry.title = q("Budget for May");
    // Without a company domain the line belongs to a person's page: the verb stands alone, as the
    // person is already known there. With a domain the entry's full sentence is used.
    const people::ActivityLine person = people::ActivityLine::of(entry, std::nullopt, kNow);
    EXPECT_EQ(person.line, q("Replied"));
    EXPECT_EQ(person.title, q("Budget for May"));
    EXPECT_EQ(person.age, q("2h"));
    EXPECT_EQ(people::ActivityLine::of(entry, q("example.com"), kNow).line, entry.sentence());
}

// A fixed font, so that the widths are the same on every machine that has
// the test fonts.
QFont testFont() {
    QFont font(q("DejaVu Sans"));
    // A size in pixels does not depend on the screen's resolution, as one in points would.
    font.setPixelSize(12);
    return font;
}

TEST(WholeLine, ShowsTheFullestWordingThatFitsTheFirstOnesTwoLines) {
    const QFont font = testFont();
    const QFontMetricsF metrics(font);
    const QString shortest = q("Owe 2");
    const QString medium = q("You owe Ann two replies");
    const QString longest = q("You owe Ann two replies, one of them overdue since Monday, and a promise from the "
                              "kick-off about the budget for the spring launch that is due on Friday");
    // The wordings run from the fullest to the shortest, and the index that comes back is a
    // position in this list.
    const QStringList lines{longest, medium, shortest};
    // The few extra pixels keep rounding in the text layout from breaking a line that should just
    // fit.
    const double mediumWidth = metrics.horizontalAdvance(medium) + 4;
    const double shortWidth = metrics.horizontalAdvance(shortest) + 2;
    // Wide enough for everything: the first wording.
    EXPECT_EQ(people::wholeLineIndex(lines, font, 4000), 0);
    // The longest needs more than two lines at the medium one's width; two
    // lines of that width hold the medium one whole.
    EXPECT_EQ(people::wholeLineIndex(lines, font, mediumWidth), 1);
    // Narrow: the medium one needs three lines or more, the short one fits.
    EXPECT_EQ(people::wholeLineIndex(lines, font, shortWidth), 2);
    // Nothing fits: the last one, drawn cut to two lines.
    EXPECT_EQ(people::wholeLineIndex(lines, font, 6), 2);
    // A first wording of one line keeps one line's height: a longer second
    // one no longer fits beside it.
    EXPECT_EQ(people::wholeLineIndex({shortest, longest}, font, 4000), 0);
    EXPECT_EQ(people::wholeLineIndex({q("Owe 2 and more"), longest, shortest}, font, mediumWidth), 0);
    // With no wordings there is no valid position, so the result is -1 and must not be used as an
    // index.
    EXPECT_EQ(people::wholeLineIndex({}, font, 100), -1);
    // The longest wording would need more than two lines at this width, yet the height stops at
    // two. Two lines of "M" give the height to compare with, and the 0.01 allows for rounding.
    EXPECT_LE(people::wholeLineHeight(lines, font, mediumWidth),
              people::wholeLineHeight({q("M\nM")}, font, mediumWidth) + 0.01);
}

// The view draws the wording the fit chose, and keeps the first one's
// height as the width changes.
TEST(WholeLine, TheViewDrawsTheChosenWording) {
    test::QmlWindow w(R"(
import QtQuick
import Brenvix
Window {
    width: 600; height: 100; visible: true
    property Item line: line
    WholeLine {
        id: line
        width: 600
        font.family: "DejaVu Sans"
        font.pixelSize: 12
        lines: ["You owe Ann two replies, one of them overdue since Monday, and a promise from the kick-off about the budget for the spring launch that is due on Friday, with more", "You owe Ann two replies", "Owe 2"]
    }
})");
    // The test must stop if the QML did not load, since the window's items are read next.
    ASSERT_TRUE(w.window) << w.error;
    QQuickItem* line = w.item("line");
    ASSERT_TRUE(line);
    // Finds the drawn text through the first child that has a text property, so it does not depend
    // on that child's type. It looks anew at each call because the wording changes with the width.
    const auto shown = [&] {
        for (QQuickItem* child : line->childItems())
            if (child->property("text").isValid())
                return child->property("text").toString();
        return QString();
    };
    EXPECT_TRUE(shown().startsWith(q("You owe Ann two replies, one")));
    const double height = line->implicitHeight();
    // This is the width at which the second wording fits in the test of the plain functions. The
    // height was read before the change, so the last check shows that the shorter wording does not
    // make the line lower.
    line->setWidth(QFontMetricsF(testFont()).horizontalAdvance(q("You owe Ann two replies")) + 4);
    EXPECT_EQ(shown(), q("You owe Ann two replies"));
    EXPECT_DOUBLE_EQ(line->implicitHeight(), height);
}

} // namespace
} // namespace brx::ledgerRowsTest
