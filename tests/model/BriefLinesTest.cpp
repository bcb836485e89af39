/*
 * Checks the short text lines that describe open cards, promises and last messages, down to the
 * exact wording, separators and cuts. The lines come from free functions that take a card or a
 * time; some also need the current time, which the fixture sets on a model. Day words depend on
 * the time zone and month names on the locale, so both are fixed for as long as such a test runs.
 * Cards come from one helper with a known title and an age of one day, and each test changes only
 * the parts it is about.
 */
#include "model/BriefLines.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/PeopleBook.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace brx::briefLinesTest {
namespace {

// Tuesday 2026-05-12 15:00 in New York.
const Timestamp kNow = Timestamp::fromUnixSeconds(1778612400);
// Plain seconds, so it moves the clock by 24 hours and not by a calendar day.
constexpr double kDay = 86400;

QString title(int characters) { return QString(characters, u'x'); }

// The cut counts user-perceived characters of the cleaned text: the limit
// whole, one more cut with its trailing blank gone and "…".
TEST(BriefClip, CleansThenCutsAtTheLimit) {
    // The second row has 121 characters; cutting at 120 leaves a blank at the end, which goes too,
    // so 119 and the ellipsis remain. The ellipsis is not counted in the limit. In the fourth row
    // each e with its accent is two code units but one character, so five of them fit a limit of 5
    // and only the z is cut. Invisible characters are dropped, so the last row comes out empty.
    struct Row {
        QString in;
        qsizetype limit;
        QString out;
    };
    const Row rows[] = {
        {title(120), 120, title(120)},
        {title(119) + u' ' + u'y', 120, title(119) + QStringLiteral("…")},
        {QStringLiteral("  A\n\tline\u200B  of\u202E   text \r\n"), 120, QStringLiteral("A line of text")},
        {QString(5, u'e').replace(u'e', QStringLiteral("e\u0301")) + u'z', 5, QString(5, u'e').replace(u'e', QStringLiteral("e\u0301")) + QStringLiteral("…")},
        {QStringLiteral(" \u2060 "), 10, QString()},
    };
    for (const Row& row : rows) EXPECT_EQ(brief::briefClip(row.in, row.limit), row.out) << row.in.toStdString();
}

TEST(BriefDayWord, RelativeDaysThenMonthAndDay) {
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"America/New_York"};
    EXPECT_EQ(brief::dayWord(kNow - 14 * 3600, kNow), QStringLiteral("today")); // 1:00 the same day
    EXPECT_EQ(brief::dayWord(kNow - kDay, kNow), QStringLiteral("yesterday"));
    EXPECT_EQ(brief::dayWord(kNow + kDay, kNow), QStringLiteral("tomorrow"));
    // Beyond the neighbouring days the date is written out, and the year appears only when it
    // differs from the current one: 10 days back is May 2, 200 days back falls in 2025.
    EXPECT_EQ(brief::dayWord(kNow - 10 * kDay, kNow), QStringLiteral("May 2"));
    EXPECT_EQ(brief::dayWord(kNow - 200 * kDay, kNow), QStringLiteral("Oct 24, 2025"));
}

class OpenThingLineTest : public ::testing::Test {
  protected:
    // The members are built before this body runs, so the locale and time zone are already in
    // force when the clock is set.
    OpenThingLineTest() { test::setNow(model, kNow); }
    Loop item(Loop::Kind kind, Loop::Source source = Loop::Source::gmail) {
        Loop l = test::loop(QStringLiteral("x"), kind, source);
        l.title = QStringLiteral("Contract for March");
        // Emptied because a reason would show up as a summary; a test that wants one sets it
        // itself.
        l.why.clear();
        l.receivedAt = kNow - kDay;
        return l;
    }
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"America/New_York"};
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST_F(OpenThingLineTest, PartsByKindAndSource) {
    Loop reply = item(Loop::Kind::reply);
    // The line break inside the gist has to come out as a blank, since the result is a single
    // line.
    reply.gist = QStringLiteral("wants the signed\ncopy back");
    reply.askedBy = kNow + 3 * kDay;
    // The sender's own words win over the computed day. The invitation further down has a date but
    // no words and gets "Due tomorrow" instead.
    reply.askedByWords = QStringLiteral("Friday");
    reply.timesAsked = 2;
    EXPECT_EQ(brief::openThingLine(model, reply),
              QStringLiteral("Reply: “Contract for March” · summary: “wants the signed copy back” · since yesterday · "
                             "by Friday · "
                             "Asked twice"));

    // A Slack item never shows its title, gist or reason.
    Loop slack = item(Loop::Kind::reply, Loop::Source::slack);
    slack.gist = QStringLiteral("secret gist");
    slack.why = QStringLiteral("a reason");
    slack.receivedAt = kNow - 60;
    EXPECT_EQ(brief::openThingLine(model, slack), QStringLiteral("Reply: a Slack message · since today"));

    Loop invite = item(Loop::Kind::review, Loop::Source::calendar);
    // A reason made only of blanks counts as none, so no empty summary part appears.
    invite.why = QStringLiteral("   ");
    invite.askedBy = kNow + kDay;
    EXPECT_EQ(brief::openThingLine(model, invite),
              QStringLiteral("Invitation: “Contract for March” · since yesterday · Due tomorrow"));
    EXPECT_TRUE(brief::openThingLine(model, item(Loop::Kind::review)).startsWith(QStringLiteral("Review: “")));
    EXPECT_TRUE(brief::openThingLine(model, item(Loop::Kind::handoff)).startsWith(QStringLiteral("“Contract")));

    Loop wait = item(Loop::Kind::followUp);
    wait.receivedAt = kNow - 3600;
    // With no gist set, the reason fills the summary. A follow-up also says "waiting since" where
    // other kinds say "since".
    wait.why = QStringLiteral("the invoice");
    EXPECT_EQ(brief::openThingLine(model, wait),
              QStringLiteral("“Contract for March” · summary: “the invoice” · waiting since today"));

    // A promise from a meeting names it, cut at 80; a promise asked five
    // times has no asked part, a reply asked five times has.
    Loop promise = item(Loop::Kind::promise);
    PromiseRef ref;
    ref.meeting = title(81);
    promise.promise = ref;
    promise.timesAsked = 5;
    EXPECT_EQ(brief::openThingLine(model, promise).toStdString(),
              (QStringLiteral("Promised: “Contract for March” · since yesterday · from “") + title(80) +
               QStringLiteral("…”"))
                  .toStdString());
    reply.timesAsked = 5;
    EXPECT_TRUE(brief::openThingLine(model, reply).endsWith(QStringLiteral(" · Asked 5 times")));
    // Being asked once is the normal case and adds nothing; the wording starts at "Asked twice"
    // and turns to a number for five.
    reply.timesAsked = 1;
    EXPECT_FALSE(brief::openThingLine(model, reply).contains(QStringLiteral("Asked")));
    Loop old = item(Loop::Kind::reply);
    old.receivedAt = kNow - 400 * kDay;
    EXPECT_TRUE(brief::openThingLine(model, old).endsWith(QStringLiteral("since Apr 7, 2025")));
}

TEST_F(OpenThingLineTest, StillOpenAndLastLines) {
    Loop mine = item(Loop::Kind::promise);
    PromiseRef due;
    // Unlike the meeting name, which is cut at 80, the due text is expected whole even at 200
    // characters.
    due.due = QString(200, u'd');
    mine.promise = due;
    EXPECT_EQ(brief::myStillOpenLine(mine), QStringLiteral("Me: Contract for March (by ") + QString(200, u'd') + u')');

    Loop theirs = item(Loop::Kind::followUp);
    // Without a name, the address supplies one: the part of "dana.ross" before the dot, with a
    // capital.
    theirs.counterpart = QString();
    theirs.counterpartEmail = QStringLiteral("dana.ross@acme.com");
    EXPECT_EQ(brief::theirStillOpenLine(theirs), QStringLiteral("Dana: Contract for March"));

    // An empty subject keeps its quotation marks, so the line still has its usual shape.
    EXPECT_EQ(brief::lastEmailLine(LastEmail{QString(), kNow - 60}, kNow), QStringLiteral("Last email today: “”"));
    EXPECT_EQ(brief::lastSlackLine(item(Loop::Kind::reply, Loop::Source::slack), kNow),
              QStringLiteral("Last Slack message yesterday"));
}

} // namespace
} // namespace brx::briefLinesTest
