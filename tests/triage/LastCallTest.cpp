// The last call on the clock (the day's end at 16:30, Monday to Friday), its
// wording for one, two and four items, which items count, and that it goes
// once a day across a restart.

#include "triage/LastCall.h"

#include "day/DayNotes.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/PromiseLens.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "ui/Notifier.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::last_call {
namespace {

using test::local;

// A Wednesday, and the Saturday and Thursday around it, after the fake
// clock's start (a restarted model reads the day off that clock).
const QDate kWednesday(2026, 12, 16);
const QDate kThursday = kWednesday.addDays(1);
const QDate kSaturday = kWednesday.addDays(3);

QString q(const char* s) { return QString::fromUtf8(s); }

// Every card gets the same title, so only the id, the name and the due time tell two of them
// apart. The kind is left at the fixture's default.
Loop replyDue(const char* id, const char* who, Timestamp askedBy) {
    Loop card = test::loop(QString::fromLatin1(id));
    card.counterpart = QString::fromUtf8(who);
    card.title = QStringLiteral("Send the deck");
    card.askedBy = askedBy;
    return card;
}

// A model outside demo mode whose day ends at 16:30, with user defaults of
// its own and its notifications recorded.
struct Day : test::DayWorld {
    // Filled by the notifier and not cleared by start(), so counts taken after a restart include
    // what was posted before it.
    std::vector<Notifier::Notification> posted;

    // Nine in the morning is well before 15:30, so a test starts with the last hour of the day
    // still ahead.
    Day() : DayWorld("America/New_York") { start(local(kWednesday, 9, 0)); }
    // (Re)starts the app at `at`.
    void start(Timestamp at) {
        // The base start has to come first, because the next line takes the notifier from the
        // model as it then stands. The recorder is put on again at each start, and it captures
        // this, so a Day must stay where it was built.
        DayWorld::start(at);
        listState(*model).notifier->deliver = [this](const Notifier::Notification& n) {
            posted.push_back(n);
        };
    }
    // Asks for the notice directly and posts nothing. The once-a-day rule plays no part here,
    // which is why one test can ask several times on the same Wednesday and get an answer each
    // time.
    std::optional<Notifier::Text> noticeAt(Timestamp t) {
        test::setNow(*model, t);
        return triage::lastCallNotice(*model);
    }
    // Takes the whole posting path, so the limits on how often the check runs and how often the
    // call goes apply, and whatever goes out lands in posted.
    void tickAt(Timestamp t) {
        test::setNow(*model, t);
        day::postDayNotifications(*model);
    }
    // Matching on the identifier's prefix keeps any other notification of the day out of the
    // count.
    qsizetype lastCalls() const {
        return std::count_if(posted.begin(), posted.end(), [](const Notifier::Notification& n) {
            return n.identifier.startsWith(QStringLiteral("lastcall:"));
        });
    }
};

TEST(LastCall, OnlyInTheLastHourOfAWorkDay) {
    Day d;
    // Noon is already past in every row, so the card is due throughout and only the clock and the
    // override decide the outcome.
    coreState(*d.model).setLoops({replyDue("gmail:1", "Ann Lee", local(kWednesday, 12, 0))});
    const struct {
        const char* name;
        Timestamp at;
        // Empty means the user said nothing, true that they ended the day, false that they kept it
        // going.
        std::optional<bool> override;
        bool fires;
    } rows[] = {
        {"15:29:59", local(kWednesday, 15, 29, 59), std::nullopt, false},
        {"15:30:00", local(kWednesday, 15, 30), std::nullopt, true},
        {"16:29:59", local(kWednesday, 16, 29, 59), std::nullopt, true},
        {"16:30:00", local(kWednesday, 16, 30), std::nullopt, false},
        {"17:15", local(kWednesday, 17, 15), std::nullopt, false},
        {"a Saturday", local(kSaturday, 15, 45), std::nullopt, false},
        {"the day ended by the user", local(kWednesday, 15, 45), true, false},
        {"the day kept going by the user", local(kWednesday, 15, 45), false, true},
        {"kept going, past the end", local(kWednesday, 16, 45), false, false},
    };
    // The hour includes its start and excludes its end: 15:30:00 and 16:29:59 fire, 15:29:59 and
    // 16:30:00 do not. Keeping the day going does not stretch it, so 15:45 fires and 16:45 stays
    // silent.
    for (const auto& r : rows) {
        // The rows share one model, so the override and its day are written together each time.
        // The day comes from the row's own moment, and an empty override also clears what the row
        // before left.
        dayState(*d.model).setShutdownOverride(r.override);
        dayState(*d.model).setShutdownOverrideDay(
            r.override ? std::optional<qint64>(Calendar::current().dayNumber(r.at)) : std::nullopt);
        const std::optional<Notifier::Text> notice = d.noticeAt(r.at);
        EXPECT_EQ(notice.has_value(), r.fires) << r.name;
        if (notice) {
            EXPECT_EQ(notice->title, "1 due today") << r.name;
        }
    }
}

TEST(LastCall, TitleAndBody) {
    const Timestamp noon = local(kWednesday, 12, 0);
    Loop ann = replyDue("a", "Ann Lee", noon);
    Loop bo = replyDue("b", "Bo Chen", noon);
    // Real text in the draft is what adds ", drafted." after this item in the body.
    bo.draft = QStringLiteral("Here it is");
    Loop cy = replyDue("c", "Cy Diaz", noon);
    // Spaces and a line break only, which must read the same as having no draft.
    cy.draft = QStringLiteral("  \n ");
    // The expected bodies are put together from the notifier's own text for each card, so this
    // test fixes the joining, the drafted mark and the remainder, not the wording of a single
    // item.
    const QString annText = Notifier::loopText(ann);
    const QString boText = Notifier::loopText(bo);
    const QString cyText = Notifier::loopText(cy);
    // With an empty text the expected bodies would shrink to bare punctuation and could match
    // without proving anything.
    ASSERT_FALSE(annText.isEmpty());

    // No items gives no text at all, not a title that counts zero.
    EXPECT_FALSE(triage::lastCallText({}));
    const struct {
        const char* name;
        std::vector<Loop> items;
        QString title;
        QString body;
    } rows[] = {
        {"one", {ann}, q("1 due today"), annText + q(".")},
        {"two, one drafted", {ann, bo}, q("2 due today"), annText + q(". ") + boText + q(", drafted.")},
        {"a draft of only spaces is none", {cy}, q("1 due today"), cyText + q(".")},
        {"four", {ann, bo, cy, ann}, q("4 due today"), annText + q(". ") + boText + q(", drafted. And 2 more.")},
    };
    // In the row of four the title counts all of them, the body names the first two, and 4 - 2 = 2
    // gives "And 2 more." The first card is in that list twice and is counted twice, so the text
    // does not merge equal cards.
    for (const auto& r : rows) {
        const std::optional<Notifier::Text> text = triage::lastCallText(r.items);
        ASSERT_TRUE(text) << r.name;
        EXPECT_EQ(text->title, r.title) << r.name;
        EXPECT_EQ(text->body, r.body) << r.name;
    }
}

TEST(LastCall, WhatCounts) {
    Day d;
    const Timestamp now = local(kWednesday, 16, 0);
    // Two days late and still unanswered, so it counts along with today's.
    Loop overdue = replyDue("gmail:overdue", "Ann Lee", local(kWednesday.addDays(-2), 12, 0));
    // Due at 18:00, after the day's end at 16:30, but the date decides and it is still today.
    Loop today = replyDue("gmail:today", "Bo Chen", local(kWednesday, 18, 0));
    Loop tomorrow = replyDue("gmail:tomorrow", "Cy Diaz", local(kThursday, 9, 0));
    Loop sample = replyDue("gmail:sample", "Di Eze", local(kWednesday, 12, 0));
    sample.isDemo = true;
    Loop followUp = replyDue("gmail:followup", "Ed Fox", local(kWednesday, 12, 0));
    // Due today like the others, yet left out because of its kind alone.
    followUp.kind = Loop::Kind::followUp;
    Loop promise = test::loop(QStringLiteral("promise:1"), Loop::Kind::promise, Loop::Source::added);
    promise.title = QStringLiteral("Send the numbers");
    // A promise carries its due date in this part and not in askedBy, so the part has to exist
    // before the date can be set through it.
    promise.promise = PromiseRef{};
    promise.promise->dueDate = local(kWednesday, 17, 0);
    coreState(*d.model).setLoops({overdue, today, tomorrow, sample, followUp, promise});
    test::setNow(*d.model, now);

    QStringList ids;
    for (const Loop& item : triage::lastCallItems(*d.model))
        ids << item.id;
    // Sorted so that the test does not depend on the order in which the items are returned.
    ids.sort();
    EXPECT_EQ(ids.join(u','), "gmail:overdue,gmail:today,promise:1");
    EXPECT_EQ(d.noticeAt(now)->title, "3 due today");
}

TEST(LastCall, GoesOnceADayAcrossARestartAndAgainTheNextWorkDay) {
    Day d;
    // The id stays the same for each day, so setting the list again moves one card's due date
    // rather than adding a second card.
    const auto dueOn = [](QDate day) { return replyDue("gmail:1", "Ann Lee", local(day, 12, 0)); };
    coreState(*d.model).setLoops({dueOn(kWednesday)});
    // Nothing due yet: checked, nothing goes; a minute later it is due.
    coreState(*d.model).setLoops({dueOn(kThursday)});
    d.tickAt(local(kWednesday, 15, 30));
    coreState(*d.model).setLoops({dueOn(kWednesday)});
    // The card is due by now, but 59 seconds after the first check no new one runs. At 15:31 the
    // minute is over and the call goes.
    d.tickAt(local(kWednesday, 15, 30, 59));
    EXPECT_EQ(d.lastCalls(), 0); // checked at most once a minute
    d.tickAt(local(kWednesday, 15, 31));
    ASSERT_EQ(d.lastCalls(), 1);
    // Any moment of a date gives the same day number, so noon serves for a call posted at 15:31.
    const qint64 wednesday = Calendar::current().dayNumber(local(kWednesday, 12, 0));
    EXPECT_EQ(d.posted.back().identifier, QStringLiteral("lastcall:%1").arg(wednesday));
    EXPECT_FALSE(d.posted.back().link);
    // These 28 ticks are a minute apart, so the once-a-minute limit holds none of them back; only
    // the once-a-day rule keeps the count at one.
    for (int minute = 32; minute < 60; ++minute)
        d.tickAt(local(kWednesday, 15, minute));
    EXPECT_EQ(d.lastCalls(), 1);

    // A restart the same day posts nothing more.
    d.start(local(kWednesday, 16, 0));
    // The due card is put back after the restart. Otherwise an empty list could explain the
    // silence instead of the remembered day.
    coreState(*d.model).setLoops({dueOn(kWednesday)});
    d.tickAt(local(kWednesday, 16, 0));
    d.tickAt(local(kWednesday, 16, 10));
    EXPECT_EQ(d.lastCalls(), 1);

    // The next work day it goes again.
    d.start(local(kThursday, 9, 0));
    coreState(*d.model).setLoops({dueOn(kThursday)});
    d.tickAt(local(kThursday, 15, 45));
    // The recorder still holds Wednesday's call, so two means one for each day.
    EXPECT_EQ(d.lastCalls(), 2);
}

} // namespace
} // namespace brx::last_call
