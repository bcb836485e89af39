/*
 * Checks the words and marks that tell where a to-do came from, when it is due and how it was
 * answered. The tests build Loop values in memory, hand them to free functions in the list
 * namespace and compare the texts, so no model or window takes part. Where the words depend on
 * time, the test passes the moment and the calendar or zone itself, and for formatted clock times
 * the locale too, so the results do not follow the machine's settings.
 */
#include "todo/OriginLine.h"
#include "ui/ShortDateStamp.h"
#include "todo/TodoLabels.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/Text.h"

#include <QVariantList>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

// Takes the source before the kind, the reverse of test::loop, so the two change places in the
// call below. An empty counterpart makes a card with nobody to name.
Loop labelled(const char* id, Loop::Source source, const char* counterpart, Loop::Kind kind = Loop::Kind::reply) {
    Loop l = test::loop(q(id), kind, source);
    l.counterpart = q(counterpart);
    return l;
}

TEST(TodoLabelsTest, TheOriginLineNamesTheSourcesAndThePerson) {
    Loop meetingPromise = labelled("promise:1", Loop::Source::granola, "Ana Souza", Loop::Kind::promise);
    // The member must hold a value before a field can be set through the arrow.
    meetingPromise.promise = PromiseRef{};
    // A promise with a meeting names the meeting instead of the person: "Weekly sync" is expected,
    // not "Ana".
    meetingPromise.promise->meeting = "Weekly sync";
    Loop forMe = labelled("promise:2", Loop::Source::gmail, "Ana Souza", Loop::Kind::promise);
    forMe.promise = PromiseRef{};
    // With forMe set the person is left out, so the line is the bare label and has no shorter
    // form.
    forMe.promise->forMe = true;
    Loop connector = labelled("added:1", Loop::Source::added, "Bo");
    connector.connector = ConnectorRef{};
    // The connector's own name replaces the source label, which gives "Tasks · Bo".
    connector.connector->name = "Tasks";
    // Where a row is narrow the line keeps who or what the item is with (its
    // marks show the sources): the shorter form after U+009C, if any.
    const struct {
        Loop loop;
        // A full name is cut to its first word, "Arlo Brandt" to "Arlo". An address does not serve
        // as a name and a recap does not name its person, so those lines end after the label.
        const char* line;
        // Null where the line names nobody and no meeting; the forms string is then the line
        // alone, without a separator.
        const char* narrow;
    } cases[] = {
        {labelled("gmail:1", Loop::Source::gmail, "Arlo Brandt"), "Gmail · Arlo", "Arlo"},
        {labelled("gmail:2", Loop::Source::gmail, "arlo@example.com"), "Gmail", nullptr},
        {labelled("recap:1", Loop::Source::granola, "Ana Souza", Loop::Kind::recap), "Meeting", nullptr},
        {meetingPromise, "Meeting · Weekly sync", "Weekly sync"},
        {forMe, "Gmail", nullptr},
        {connector, "Tasks · Bo", "Bo"},
        {labelled("agent:1", Loop::Source::claudeCode, ""), "Claude Code", nullptr},
        // A name from outside cannot split the forms.
        {labelled("gmail:4", Loop::Source::gmail, "Arlo\u009C"), "Gmail · Arlo\u009C", "Arlo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loop.id.toStdString());
        EXPECT_EQ(list::originLine(c.loop), q(c.line));
        const QString forms = c.narrow ? q(c.line).remove(QChar(0x9C)) + QChar(0x9C) + q(c.narrow) : q(c.line);
        EXPECT_EQ(list::originLineForms(c.loop), forms);
    }

    // With same-task cards: each label once, then the first person's name.
    const Loop lead = labelled("slack:1", Loop::Source::slack, "ines@example.com");
    // The lead has only an address, so the name comes from the first of these that has a real one,
    // Ines Moreau.
    const std::vector<Loop> also{labelled("gmail:3", Loop::Source::gmail, "Ines Moreau"),
                                 labelled("slack:2", Loop::Source::slack, "Bo Lind"),
                                 labelled("github:1", Loop::Source::github, "Cy"),
                                 labelled("linear:1", Loop::Source::linear, "Dee")};
    EXPECT_EQ(list::originLine(lead, {also[0], also[1]}), "Slack · Gmail · Ines");
    EXPECT_EQ(list::originLineForms(lead, {also[0], also[1]}), q("Slack · Gmail · Ines\u009CInes"));
    // Of cards with the same source the first one stays, so slack:2 drops out behind the lead.
    EXPECT_EQ(test::ids(list::originLoops(lead, {also[0], also[1]})), (std::vector<QString>{"slack:1", "gmail:3"}));
    // At most three are kept. Five cards go in: slack:2 repeats a source, and linear:1 would be
    // the fourth.
    EXPECT_EQ(test::ids(list::originLoops(lead, also)), (std::vector<QString>{"slack:1", "gmail:3", "github:1"}));
}

TEST(TodoLabelsTest, TheOriginViewDrawsOneBareMarkOrUpToThreeWithTheDueWords) {
    Loop connector = labelled("added:1", Loop::Source::added, "Bo");
    connector.connector = ConnectorRef{};
    connector.connector->name = "Tasks";
    connector.connector->symbol = "checklist";
    const QVariantMap bare = list::todoOrigin(labelled("gmail:1", Loop::Source::gmail, "Arlo"));
    EXPECT_TRUE(bare.value("bare").toBool());
    // Stops the test on an empty list, because the next check reads element 0.
    ASSERT_EQ(bare.value("marks").toList().size(), 1);
    EXPECT_FALSE(bare.value("marks").toList()[0].toMap().value("logo").toString().isEmpty());
    EXPECT_EQ(bare.value("due").toString(), "");

    // Four cards with three labels: gmail:2 repeats the lead's, so it adds neither a mark nor a
    // word.
    const QVariantMap grouped = list::todoOrigin(
        labelled("gmail:1", Loop::Source::gmail, "Arlo"),
        {connector, labelled("gmail:2", Loop::Source::gmail, "Arlo"), labelled("slack:1", Loop::Source::slack, "A")},
        QStringLiteral("Overdue"));
    EXPECT_FALSE(grouped.value("bare").toBool());
    // The view's line holds the forms string, with U+009C and the narrow form at its end, not the
    // plain line.
    EXPECT_EQ(grouped.value("line").toString(), q("Gmail · Tasks · Slack · Arlo\u009CArlo"));
    EXPECT_EQ(grouped.value("due").toString(), "Overdue");
    const QVariantList marks = grouped.value("marks").toList();
    ASSERT_EQ(marks.size(), 3);
    // A connector card has no logo: its mark is the connector's symbol.
    EXPECT_EQ(marks[1].toMap().value("logo").toString(), "");
    EXPECT_EQ(marks[1].toMap().value("symbol").toString(), "checklist");
}

TEST(TodoLabelsTest, DueWordsCountCalendarDaysAndTheDateWinsOverTheCount) {
    const Calendar berlin{QTimeZone("Europe/Berlin")};
    const QTimeZone zone("Europe/Berlin");
    const Timestamp now = test::inZone(zone, 2026, 3, 10, 9, 0);
    const auto reply = [](std::optional<Timestamp> by, std::optional<qint64> asked) {
        Loop l = test::loop("gmail:1");
        l.askedBy = by;
        l.timesAsked = asked;
        return l;
    };
    Loop promise = test::loop("promise:1", Loop::Kind::promise);
    promise.promise = PromiseRef{};
    // The promise's own date decides. Going by askedBy, 1 March, the row would be "Overdue", and
    // by the count "Asked 2 times"; the expected words are "Due today".
    promise.promise->dueDate = test::inZone(zone, 2026, 3, 10, 17, 0);
    promise.askedBy = test::inZone(zone, 2026, 3, 1);
    promise.timesAsked = 2;
    const struct {
        Loop loop;
        // Null means no due words. Midnight on 11 March is only 15 hours after now, yet it belongs
        // to tomorrow and gets none; being asked just once gives none either.
        const char* due;
    } cases[] = {
        {reply(test::inZone(zone, 2026, 3, 9, 23, 59), std::nullopt), "Overdue"},
        {reply(test::inZone(zone, 2026, 3, 10, 23, 0), std::nullopt), "Due today"},
        {reply(test::inZone(zone, 2026, 3, 11, 0, 0), std::nullopt), nullptr},
        {reply(std::nullopt, 3), "Asked 3 times"},
        {reply(std::nullopt, 1), nullptr},
        {promise, "Due today"},
    };
    // A null becomes nullopt, not an empty string, so a row without due words is told apart from
    // one with blank words.
    for (const auto& c : cases)
        EXPECT_EQ(list::todoDue(c.loop, now, berlin), c.due ? std::optional<QString>(q(c.due)) : std::nullopt)
            << c.due;
}

TEST(TodoLabelsTest, ADoneRowTellsWhenTheUserRepliedElsewhere) {
    const QTimeZone zone("America/New_York");
    const Timestamp at = test::inZone(zone, 2026, 3, 10, 15, 45);
    Loop done = test::loop("slack:1", Loop::Kind::reply, Loop::Source::slack);
    done.status = Loop::Status::done;
    done.closedAt = at;
    done.resolution = "Replied in Slack";
    // The resolution text decides: the same card with the same closing time gives no moment once
    // it reads "Marked done".
    EXPECT_EQ(list::repliedElsewhereAt(done), at);
    done.resolution = "Marked done";
    EXPECT_EQ(list::repliedElsewhereAt(done), std::nullopt);

    // The locale picks the 12 or 24 hour clock. The zone must be the one the moment was made in,
    // or 15:45 would come out as another hour.
    EXPECT_EQ(list::youRepliedLine(at, QLocale(QLocale::English, QLocale::UnitedStates), zone), "You replied 3:45pm");
    EXPECT_EQ(list::youRepliedLine(at, QLocale(QLocale::German, QLocale::Germany), zone), "You replied 15:45");
}

TEST(TodoLabelsTest, ARowCanBeOpenedWithALinkOrAMessageReference) {
    Loop linear = test::loop("linear:1", Loop::Kind::promise, Loop::Source::linear);
    linear.link = Url(QStringLiteral("https://linear.app/acme/issue/A-1"));
    Loop added = test::loop("added:1", Loop::Kind::reminder, Loop::Source::added);
    Loop slack = test::loop("slack:1", Loop::Kind::reply, Loop::Source::slack);
    // An empty reference is enough, since its presence is what counts and the card has no link.
    slack.slack = SlackRef{};
    EXPECT_TRUE(list::canOpen(linear));
    EXPECT_FALSE(list::canOpen(added));
    EXPECT_TRUE(list::canOpen(slack));
}

TEST(TodoLabelsTest, AShortStampCountsLocalDaysAcrossAClockChange) {
    const QTimeZone zone("Europe/Berlin");
    const Calendar berlin{zone};
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // Sunday 29 March 2026 is 23 hours long in Berlin.
    const Timestamp now = test::inZone(zone, 2026, 3, 30, 0, 1);
    // Now is 00:01 on Monday. Saturday 00:00 lies 47 hours and a minute back because of the short
    // Sunday; dividing by 24 hours would give one day and "Yesterday", while the calendar gives
    // two and "Sat".
    const struct {
        Timestamp date;
        // Weekday names reach six days either way: 24 March is "Tue" and 5 April "Sun". At seven
        // days, 23 March and 6 April, the name would be that of today, so the date is shown.
        const char* stamp;
    } cases[] = {
        {test::inZone(zone, 2026, 3, 30, 0, 0), "12:00\u202FAM"},
        {test::inZone(zone, 2026, 3, 30, 21, 5), "9:05\u202FPM"},
        {test::inZone(zone, 2026, 3, 29, 23, 59), "Yesterday"},
        {test::inZone(zone, 2026, 3, 28, 0, 0), "Sat"},
        {test::inZone(zone, 2026, 3, 31, 8, 0), "Tomorrow"},
        {test::inZone(zone, 2026, 4, 2, 8, 0), "Thu"},
        {test::inZone(zone, 2026, 3, 24, 12, 0), "Tue"},
        {test::inZone(zone, 2026, 3, 23, 23, 59), "Mar 23"},
        {test::inZone(zone, 2026, 4, 5, 8, 0), "Sun"},
        {test::inZone(zone, 2026, 4, 6, 0, 0), "Apr 6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list::shortStamp(c.date, now, berlin, us), q(c.stamp)) << c.stamp;
}

} // namespace
} // namespace brx
