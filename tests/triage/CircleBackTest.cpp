// Requests to come back later: which sentence asks, the day its time phrase
// names (with the weekend and January 1 moved on), and the snoozed card a
// message raises once.

#include "triage/CircleBack.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/EmailMessage.h"
#include "model/records/FreshText.h"
#include "model/records/LocalTime.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <optional>

namespace brx::circle_back_test {
namespace {

const QTimeZone kNewYork("America/New_York");

Timestamp at(QDate day, int hour = 0) { return *localMoment(day, QTime(hour, 0), kNewYork); }

struct AskRow {
    const char* text;
    QDate sent;
    const char* what; // nullptr: no ask
    QDate due;
};

TEST(CircleBack, AsksAndTheirDays) {
    test::ScopedLocale locale;
    const Calendar calendar{kNewYork};
    const AskRow rows[] = {
        // Two weeks from a Wednesday: the start of the Wednesday after next.
        {"Thanks! Feel free to circle back in two weeks.", {2026, 5, 6}, "circle back in two weeks", {2026, 5, 20}},
        // A quarter: July 1, a Saturday in 2023, moves to the Monday; from
        // July on it is next year's.
        {"Let's reconnect in Q3.", {2023, 5, 10}, "reconnect in Q3", {2023, 7, 3}},
        {"Let's reconnect in Q3.", {2026, 7, 15}, "reconnect in Q3", {2027, 7, 1}},
        // A month under 7 days away is next year's (March 1, 2026 is a
        // Sunday).
        {"Please ping me in March", {2025, 2, 26}, "ping me in March", {2026, 3, 2}},
        // The new year is January 5 (a Sunday in 2025); so are the holidays.
        {"Let's touch base after the new year.", {2024, 12, 10}, "touch base after the new year", {2025, 1, 6}},
        {"Let's reconnect after the holidays.", {2026, 12, 1}, "reconnect after the holidays", {2027, 1, 5}},
        // Next quarter: October 1 is too near; from December 20 January 1 is
        // skipped, then the weekend.
        {"Please follow up next quarter.", {2026, 9, 28}, nullptr, {}},
        {"Please follow up next quarter.", {2026, 12, 20}, "follow up next quarter", {2027, 1, 4}},
        {"Please follow up next quarter.", {2024, 12, 20}, "follow up next quarter", {2025, 1, 2}},
        // A month on (February 14 is a Saturday), three months on, and a
        // count beyond 400 days.
        {"Feel free to check back in a month.", {2026, 1, 14}, "check back in a month", {2026, 2, 16}},
        {"Feel free to check back in a few months.", {2026, 1, 14}, "check back in a few months", {2026, 4, 14}},
        {"Feel free to check back in 6 weeks.", {2026, 1, 14}, "check back in 6 weeks", {2026, 2, 25}},
        {"Feel free to check back in 60 weeks.", {2026, 1, 14}, nullptr, {}},
        // Only the first asking sentence counts, and a negation stops it only
        // inside that sentence.
        {"Unless plans change, feel free to circle back in two weeks. Please reconnect in Q3.", {2026, 5, 6},
         nullptr, {}},
        {"Feel free to circle back in two weeks if it still matters.", {2026, 5, 6}, "circle back in two weeks",
         {2026, 5, 20}},
        {"Don't worry, you can reach out again in three months.", {2026, 5, 6}, nullptr, {}},
        // Typographic apostrophes and runs of white space are read plainly;
        // `what` keeps the case as written.
        {"Thanks!\n\nLet\u2019s   Touch Base next month.", {2026, 6, 17}, "touch Base next month", {2026, 7, 17}},
        // No cue, no time phrase, or a text that grows when lower-cased.
        {"I will circle back in two weeks.", {2026, 5, 6}, nullptr, {}},
        {"Feel free to circle back whenever.", {2026, 5, 6}, nullptr, {}},
        {"\u0130stanbul was lovely. Feel free to circle back in two weeks.", {2026, 5, 6}, nullptr, {}},
    };
    for (const AskRow& row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<triage::CircleBackAsk> ask =
            triage::circleBackAsk(QString::fromUtf8(row.text), at(row.sent, 15), calendar);
        if (!row.what) {
            EXPECT_FALSE(ask);
            continue;
        }
        ASSERT_TRUE(ask);
        EXPECT_EQ(ask->what, QString::fromUtf8(row.what));
        EXPECT_EQ(localDate(ask->due, kNewYork), row.due);
        EXPECT_EQ(ask->due, at(row.due));
    }
}

TEST(CircleBack, TheWeekendIsTheLocalesAndTheWindowIsCountedFromTheDayStart) {
    const Calendar calendar{kNewYork};
    // In a locale whose weekend is Friday and Saturday, a Friday moves to
    // the Sunday.
    {
        test::ScopedLocale egypt(QLocale(QLocale::Arabic, QLocale::Egypt));
        EXPECT_EQ(triage::circleBackDue(u"in two weeks", at({2026, 5, 1}, 23), calendar), at({2026, 5, 17}));
    }
    test::ScopedLocale locale;
    // Seven days from the start of the day of sending is enough, however
    // late the mail came; a phrase that names nothing is not.
    EXPECT_EQ(triage::circleBackDue(u"in 1 weeks", at({2026, 5, 6}, 23), calendar), at({2026, 5, 13}));
    EXPECT_FALSE(triage::circleBackDue(u"in 0 weeks", at({2026, 5, 6}), calendar));
    EXPECT_FALSE(triage::circleBackDue(u"in 99999999999 months", at({2026, 5, 6}), calendar));
    EXPECT_FALSE(triage::circleBackDue(u"sometime", at({2026, 5, 6}), calendar));
    EXPECT_EQ(triage::circleBackDue(u"next year", at({2026, 5, 6}), calendar), at({2027, 1, 5}));
}

TEST(CircleBack, FreshTextEndsAtTheQuotedHistory) {
    const struct {
        const char* body;
        const char* fresh;
    } rows[] = {
        {"Sounds good.\n\nOn Tue, Mar 3, 2026 at 10:14 AM Ana <ana@x.com> wrote:\n> Let's reconnect in Q3.",
         "Sounds good."},
        {"Sounds good.\nOn Tue, Mar 3, 2026 at 10:14 AM Ana Lima\n<ana@x.com> wrote:\nLet's reconnect in Q3.",
         "Sounds good."},
        {"Sounds good.\r\n-----Original Message-----\r\nLet's reconnect in Q3.", "Sounds good."},
        {"  Sounds good.\n> Let's reconnect in Q3.\nMore", "Sounds good."},
        {"On Monday we met.\nIt went well.\n", "On Monday we met.\nIt went well."},
        {"> all quoted", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(freshText(QString::fromUtf8(row.body)), QString::fromUtf8(row.fresh)) << row.body;
}

// A model whose user is me@firm.example, in New York, on Wednesday May 6,
// 2026, at 16:00.
struct World {
    test::ScopedTimeZone zone{"America/New_York"};
    test::ScopedLocale locale;
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    World() {
        test::setNow(model, at({2026, 5, 6}, 16));
        GoogleAccount me = test::googleAccount(QStringLiteral("Me@Firm.example"));
        me.aliases = {QStringLiteral("mo@alias.example")};
        sourcesState(model).setGoogleAccounts({me});
    }
    void check(const EmailMessage& message) {
        triage::checkCircleBack(model, message, QStringLiteral("Me@Firm.example"));
    }
    qsizetype cards() const { return qsizetype(coreState(model).loops().size()); }
};

EmailMessage mail(QString from, QString subject, QString body) {
    EmailMessage m;
    m.id = QStringLiteral("g1");
    m.threadId = QStringLiteral("t1");
    m.from = EmailAddress{QStringLiteral("Ana Lima"), std::move(from)};
    m.subject = std::move(subject);
    m.body = std::move(body);
    m.date = at({2026, 5, 6}, 15);
    return m;
}

TEST(CircleBack, AMessageRaisesOneSnoozedCardOnce) {
    World w;
    EmailMessage m = mail(QStringLiteral("Ana@Acme.example"), QStringLiteral("Re: Intro"),
                          QStringLiteral("Thanks! Feel free to circle back in two weeks.\n\nOn Tue, Ana wrote:\n"
                                         "> Please reconnect in Q3."));
    m.rfcMessageId = QStringLiteral("<m1@acme.example>");
    m.references = QStringLiteral("<m0@acme.example>");
    w.check(m);
    w.check(m);

    ASSERT_EQ(w.cards(), 1);
    const Loop& card = coreState(w.model).loops().front();
    EXPECT_EQ(card.id, QStringLiteral("circleback:<m1@acme.example>"));
    EXPECT_TRUE(card.isCircleBack());
    EXPECT_EQ(card.source, Loop::Source::gmail);
    EXPECT_EQ(card.kind, Loop::Kind::promise);
    EXPECT_EQ(card.status, Loop::Status::open);
    EXPECT_EQ(card.title, QStringLiteral("Circle back about “Intro”"));
    EXPECT_EQ(card.counterpart, QStringLiteral("Ana Lima"));
    EXPECT_EQ(card.counterpartEmail, QStringLiteral("ana@acme.example"));
    EXPECT_EQ(card.why, QStringLiteral("Ana asked you to circle back in two weeks"));
    EXPECT_EQ(card.rank, 2.0);
    EXPECT_EQ(card.receivedAt, m.date);
    EXPECT_EQ(card.snoozedUntil, at({2026, 5, 20}));
    EXPECT_FALSE(card.gmail);
    ASSERT_TRUE(card.promise);
    PromiseRef expected;
    expected.meetingEnd = m.date;
    expected.dueDate = at({2026, 5, 20});
    expected.account = QStringLiteral("Me@Firm.example");
    expected.threadId = QStringLiteral("t1");
    expected.subject = QStringLiteral("Intro");
    expected.inReplyTo = QStringLiteral("<m1@acme.example>");
    expected.references = QStringLiteral("<m0@acme.example>");
    EXPECT_EQ(*card.promise, expected);
    EXPECT_TRUE(sourcesState(w.model).processedIDs.contains(card.id));

    // Closed and gone from the list, the message still raises nothing.
    coreState(w.model).setLoops({});
    w.check(m);
    EXPECT_EQ(w.cards(), 0);
}

TEST(CircleBack, WhatGivesNoCard) {
    const QString ask = QStringLiteral("Feel free to circle back in two weeks.");
    const struct {
        const char* what;
        EmailMessage message;
        bool remembered;
    } rows[] = {
        {"own address in another case", mail(QStringLiteral("ME@firm.EXAMPLE"), QStringLiteral("x"), ask), false},
        {"an alias", mail(QStringLiteral("Mo@Alias.example"), QStringLiteral("x"), ask), false},
        {"a no-reply sender", mail(QStringLiteral("no-reply@acme.example"), QStringLiteral("x"), ask), false},
        {"only the quoted history asks", mail(QStringLiteral("ana@acme.example"), QStringLiteral("x"),
                                              QStringLiteral("Great.\n> ") + ask), false},
        {"no request", mail(QStringLiteral("ana@acme.example"), QStringLiteral("x"), QStringLiteral("Thanks!")),
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        World w;
        w.check(row.message);
        EXPECT_EQ(w.cards(), 0);
        EXPECT_EQ(sourcesState(w.model).processedIDs.contains(QStringLiteral("circleback:g1")),
                  row.remembered);
    }
    // A due day already past (an old mail read late) is not remembered
    // either, so nothing stands in the way of a later look.
    World w;
    EmailMessage old = mail(QStringLiteral("ana@acme.example"), QStringLiteral("x"), ask);
    old.date = at({2026, 4, 1}, 9);
    w.check(old);
    EXPECT_EQ(w.cards(), 0);
    EXPECT_FALSE(sourcesState(w.model).processedIDs.contains(QStringLiteral("circleback:g1")));
    // The snippet stands in for an empty body.
    EmailMessage bare = mail(QStringLiteral("ana@acme.example"), QStringLiteral("x"), QString());
    bare.snippet = ask;
    w.check(bare);
    EXPECT_EQ(w.cards(), 1);
}

TEST(CircleBack, WhoAskedAndTheTitle) {
    const struct {
        const char* name;
        const char* address;
        const char* subject;
        const char* who;
        const char* counterpart;
        const char* title;
    } rows[] = {
        {"Ana Lima", "ana@acme.example", "Re: Intro", "Ana", "Ana Lima", "Circle back about “Intro”"},
        {"Ana Lima", "ana@acme.example", "", "Ana", "Ana Lima", "Circle back about “”"},
        {"Ana Lima", "ana@acme.example", "FWD:   Plan", "Ana", "Ana Lima", "Circle back about “Plan”"},
        {"Ana Lima", "ana@acme.example", "Re: Re: Plan", "Ana", "Ana Lima", "Circle back about “Re: Plan”"},
        {"Ana Lima", "ana@acme.example", "The plan for the second half of next year, item by item",
         "Ana", "Ana Lima", "Circle back about “The plan for the second half of next year, item by…”"},
        {"", "Ana.Lima@Acme.example", "x", "Ana", "Ana.Lima@Acme.example", "Circle back about “x”"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.subject);
        World w;
        EmailMessage m = mail(QString::fromUtf8(row.address), QString::fromUtf8(row.subject),
                              QStringLiteral("Feel free to circle back in two weeks."));
        m.from.name = QString::fromUtf8(row.name);
        w.check(m);
        ASSERT_EQ(w.cards(), 1);
        const Loop& card = coreState(w.model).loops().front();
        EXPECT_EQ(card.id, QStringLiteral("circleback:g1"));
        EXPECT_EQ(card.why, QString::fromUtf8(row.who) + QStringLiteral(" asked you to circle back in two weeks"));
        EXPECT_EQ(card.counterpart, QString::fromUtf8(row.counterpart));
        EXPECT_EQ(card.title, QString::fromUtf8(row.title));
    }
}

} // namespace
} // namespace brx::circle_back_test
