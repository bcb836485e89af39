// The quiet day's lines on the clock (the day's end at 16:30, the morning at
// 8:45), the glance summary, the meetings ahead with a person, and the quiet
// waits that are asked about and then let go.

#include "triage/QuietDay.h"

#include "model/DayTimeline.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/Interaction.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "model/records/PromiseLens.h"
#include "service/BrenvixServer.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/StoredRenewal.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::quiet_day {
namespace {

using test::kWednesday;
using test::local;

// Decodes as UTF-8 because the expected texts contain a middle dot and a narrow no-break space,
// which a Latin-1 reading would turn into other characters.
QString q(const char* s) { return QString::fromUtf8(s); }

// Starts from the shared half-hour fixture and then overwrites its id and end, so a test can
// choose the length freely and recognise the meeting by its id.
Meeting meeting(const char* id, Timestamp start, Timestamp end, const TextList& attendees = {}) {
    Meeting m = test::halfHourMeeting(QString::fromLatin1(id), start, attendees);
    m.id = QString::fromLatin1(id);
    m.end = end;
    return m;
}

// A model on the Wednesday, morning 8:45, day's end 16:30, with a Google
// account whose calendar has been read.
struct Day {
    // Locale and zone are declared before the model: members are constructed in this order and
    // destroyed in reverse, so both are in place for the model's whole life. The expected texts
    // ("3:30 PM", "Fri") and local times depend on them.
    test::ScopedLocale english;
    test::ScopedTimeZone zone{"America/New_York"};
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    // The two clock times here are the bounds that the rows below measure from: at 14:15 the
    // distance to 16:30 is 2 h 15 min. Demo mode is switched off because the sample day counts as
    // knowing its calendar whatever the accounts say, which would hide the unknown-calendar cases.
    Day() {
        coreState(model).savingStopped = true;
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.morningHour = 8;
            p.morningMinute = 45;
            p.shutdownHour = 16;
            p.shutdownMinute = 30;
        });
        // The account and the read flag are both needed before the line may say that there are no
        // meetings. A later test takes away one at a time.
        sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("me@firm.example"))});
        dayState(model).setCalendarRead(true);
    }
    // Each call replaces the meeting list, so nothing carries over from the row before, and
    // leaving the argument out means a day without meetings. Seconds are passed on as well, since
    // one row sits a single second before the morning time.
    std::optional<QString> lineAt(QTime t, const std::vector<Meeting>& meetings = {}) {
        coreState(model).setMeetings(meetings);
        test::setNow(model, local(kWednesday, t.hour(), t.minute(), t.second()));
        return triage::quietDayLine(model);
    }
    // A wall-clock time on the same Wednesday that lineAt uses, so meetings and the clock share
    // one day and one zone.
    Timestamp at(int h, int m) const { return local(kWednesday, h, m); }
};

// Lengths are rounded down, never up: 59 s is "0 min" and 45 min 59 s is "45 min". From an hour on
// the minutes drop to a coarser step, so 2 h 19 min reads "2 h 15 min", and a rest of zero is left
// out, so 1 h 4 min 59 s reads "1 h".
TEST(QuietDay, LengthText) {
    const std::pair<double, const char*> rows[] = {
        {59, "0 min"}, {45 * 60 + 59, "45 min"}, {3600, "1 h"}, {3600 + 4 * 60 + 59, "1 h"},
        {2 * 3600 + 15 * 60, "2 h 15 min"}, {2 * 3600 + 19 * 60, "2 h 15 min"}, {7 * 3600 + 45 * 60, "7 h 45 min"}};
    for (const auto& [seconds, text] : rows)
        EXPECT_EQ(lengthText(seconds), q(text)) << seconds;
}

// The line exists from the morning time inclusive to the day's end exclusive: 8:45:00 has one,
// 8:44:59 and 16:30:00 have none. Inside that span it gives the time left until 16:30, then what
// is known of the meetings.
TEST(QuietDay, TheLineOnTheClock) {
    Day d;
    const std::vector<Meeting> twoLater{meeting("a", d.at(15, 0), d.at(15, 30)), meeting("b", d.at(15, 45), d.at(16, 0))};
    // Over by 16:00, yet still one of the day's meetings, which is why the line says "no more
    // meetings" and not "no meetings today".
    const std::vector<Meeting> endedAtEleven{meeting("c", d.at(10, 30), d.at(11, 0))};
    // Began at 15:50 and ends at 16:10, so at 16:00 it counts by its end, not its start.
    const std::vector<Meeting> onNow{meeting("d", d.at(15, 50), d.at(16, 10))};
    const struct {
        const char* name;
        QTime at;
        std::vector<Meeting> meetings;
        // An empty value means that no line is shown at all, which is not the same as an empty
        // text.
        std::optional<const char*> line;
    } rows[] = {
        {"two meetings to come", QTime(14, 15), twoLater, "2 h 15 min left · 2 meetings"},
        {"the day's meetings are over", QTime(16, 0), endedAtEleven, "30 min left · no more meetings"},
        {"no meeting today", QTime(16, 0), {}, "30 min left · no meetings today"},
        {"a meeting in progress counts as left", QTime(16, 0), onNow, "30 min left · 1 meeting"},
        {"before the morning", QTime(8, 44, 59), {}, std::nullopt},
        {"at the morning time", QTime(8, 45), {}, "7 h 45 min left · no meetings today"},
        {"at the day's end", QTime(16, 30), {}, std::nullopt},
        {"after the day's end", QTime(18, 0), {}, std::nullopt},
    };
    for (const auto& r : rows) {
        const std::optional<QString> line = d.lineAt(r.at, r.meetings);
        EXPECT_EQ(line, r.line ? std::optional<QString>(q(*r.line)) : std::nullopt) << r.name;
    }
}

// An empty meeting list proves nothing while the calendar is unread, so the line then gives only
// the time left. A meeting that is in the list is still counted.
TEST(QuietDay, WithoutKnowingTheCalendarOnlyAMeetingCountIsAdded) {
    Day d;
    // Only the account goes; the read flag set by Day stays true. The missing account alone is
    // enough to make the calendar unknown.
    sourcesState(d.model).setGoogleAccounts({});
    EXPECT_FALSE(triage::knowsTheCalendar(d.model));
    EXPECT_EQ(d.lineAt(QTime(16, 0)), q("30 min left"));
    EXPECT_EQ(d.lineAt(QTime(16, 0), {meeting("d", d.at(15, 50), d.at(16, 10))}), q("30 min left · 1 meeting"));
    // A Google account whose calendar was not read yet knows no more.
    sourcesState(d.model).setGoogleAccounts({test::googleAccount(QStringLiteral("me@firm.example"))});
    // The other half of the condition: the account is back and now only the flag is off.
    dayState(d.model).setCalendarRead(false);
    EXPECT_EQ(d.lineAt(QTime(16, 0)), q("30 min left"));
    // The sample day always knows its calendar.
    coreState(d.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    // The read flag is still false here, so the sample day alone decides.
    EXPECT_TRUE(triage::knowsTheCalendar(d.model));
}

// The next meeting, the names and the current time are passed in directly, so the model's lists
// play no part; Day is here for its locale, zone and the 14:00 clock. The day word depends on the
// distance from now: "today", "tomorrow", then the weekday.
TEST(QuietDay, GlanceSummary) {
    Day d;
    const Timestamp now = d.at(14, 0);
    Meeting tomorrow = meeting("t", local(kWednesday.addDays(1), 9, 0), local(kWednesday.addDays(1), 9, 30));
    tomorrow.title = QStringLiteral("Design review");
    // Two days after the Wednesday, the first distance here that is written as a weekday, "Fri".
    Meeting later = meeting("l", local(kWednesday.addDays(2), 15, 30), local(kWednesday.addDays(2), 16, 0));
    later.title = QStringLiteral("Budget");
    Meeting today = meeting("n", d.at(15, 30), d.at(16, 0));
    today.title = QStringLiteral("1:1");
    using Names = std::vector<QString>;
    const struct {
        const char* name;
        std::optional<Meeting> next;
        // Empty and repeated names are dropped before they are counted: Ann, "", Bo, Ann becomes
        // "Ann and Bo". Four different people are given as a number instead of by name.
        Names waitingOn;
        // Matters when there is neither a meeting nor anyone waited on: a known calendar then
        // gives "No meetings ahead", an unknown one no line. With people to name, the missing
        // meeting is not mentioned even if the calendar is known.
        bool known;
        std::optional<const char*> line;
    } rows[] = {
        {"nothing, calendar known", std::nullopt, {}, true, "No meetings ahead"},
        {"nothing, calendar unknown", std::nullopt, {}, false, std::nullopt},
        {"a meeting later today", today, {}, true, "Next: 1:1 · today 3:30\u202fPM"},
        {"tomorrow at nine", tomorrow, {}, true, "Next: Design review · tomorrow 9:00\u202fAM"},
        {"in two days, by weekday", later, {}, true, "Next: Budget · Fri 3:30\u202fPM"},
        {"only the waiting part, capitalised", std::nullopt, {"Ann"}, false, "Waiting on Ann"},
        {"two names, one twice, one empty", tomorrow, {"Ann", "", "Bo", "Ann"}, true,
         "Next: Design review · tomorrow 9:00\u202fAM · waiting on Ann and Bo"},
        {"four people", std::nullopt, {"Ann", "Bo", "Cy", "Di"}, true, "Waiting on 4 people"},
    };
    for (const auto& r : rows) {
        const std::optional<QString> line = triage::glanceSummaryLine(r.next, r.waitingOn, now, r.known);
        EXPECT_EQ(line, r.line ? std::optional<QString>(q(*r.line)) : std::nullopt) << r.name;
    }
}

// Covers two lookups over today's list and the week's list: the next meeting of all, and the
// meetings ahead with one person or one domain, up to a limit.
TEST(QuietDay, NextMeetingAndMeetingsAheadWithAPerson) {
    Day d;
    // Noon puts the 9:00 meeting behind the clock, so it must not turn up although Ann attends it.
    test::setNow(d.model, d.at(12, 0));
    // Written with capitals while the lookups below use lower case, so a match has to ignore
    // letter case.
    const TextList ann{QStringLiteral("Ann@Acme.example")};
    const TextList bo{QStringLiteral("bo@acme.example")};
    Meeting past = meeting("past", d.at(9, 0), d.at(9, 30), ann);
    Meeting first = meeting("first", d.at(14, 0), d.at(14, 30), ann);
    Meeting sameStart = meeting("same", d.at(14, 0), d.at(14, 30), bo);
    Meeting copy = meeting("copy-in-week", d.at(14, 0), d.at(14, 30), ann);
    // The shared uid marks both as one event although their ids differ. Without that check the
    // lookup for Ann would also list "copy-in-week".
    first.uid = copy.uid = QStringLiteral("event-1");
    Meeting week = meeting("week", local(kWednesday.addDays(1), 10, 0), local(kWednesday.addDays(1), 11, 0), ann);
    coreState(d.model).setMeetings({past, first, sameStart});
    dayState(d.model).setWeekMeetings({week, copy});

    // Equal starts: the first in list order.
    ASSERT_TRUE(triage::nextMeetingAhead(d.model));
    EXPECT_EQ(triage::nextMeetingAhead(d.model)->id, "first");

    // Joins the ids in the order returned, so a comparison checks order and content together; no
    // meetings gives an empty text.
    const auto ids = [](const std::vector<Meeting>& ms) {
        QStringList out;
        for (const Meeting& m : ms)
            out << m.id;
        return out.join(u',');
    };
    const QString annAddress = QStringLiteral("ann@acme.example");
    EXPECT_EQ(ids(triage::meetingsAheadWith(d.model, annAddress, std::nullopt, 3)), "first,week");
    EXPECT_EQ(ids(triage::meetingsAheadWith(d.model, annAddress, std::nullopt, 1)), "first");
    // A limit of zero means none, not unlimited.
    EXPECT_EQ(ids(triage::meetingsAheadWith(d.model, annAddress, std::nullopt, 0)), "");
    // A domain match ignores the address.
    EXPECT_EQ(ids(triage::meetingsAheadWith(d.model, QStringLiteral("nobody@else.example"),
                                            QStringLiteral("acme.example"), 5)),
              "first,same,week");
    // With neither an address nor a domain nothing matches, even though there is room for five.
    EXPECT_EQ(ids(triage::meetingsAheadWith(d.model, std::nullopt, std::nullopt, 5)), "");
}

// ---- Quiet waits

constexpr double kDay = 86400;
const QString kMe = QStringLiteral("me@firm.example");
const QString kOther = QStringLiteral("other@firm.example");

// One row: how to build a card, and what must hold before and after the first pass.
struct Wait {
    const char* name;
    // In seconds, subtracted from now to give the card's receivedAt.
    double age;                        // since the wait began
    std::optional<double> askedAgo;    // since the user was asked
    // Checked before the pass. It can be true while the pass leaves the card alone, as for the
    // sample card and for an account read elsewhere.
    bool quiet;                        // isQuietWait
    // Also true where the row began with an earlier question, because the pass keeps that time.
    bool asked;                        // askedStillWaitingAt set after the pass
    bool closed;
    // Runs last on the finished card, so it can override any field set before it.
    std::function<void(Loop&)> also = {};
};

// A wait must be 14 days old to be asked about, and the question 7 days old before the card is let
// go; both limits are inclusive. A card of 60 days that was never asked about is only asked about
// in this pass, so the user always gets the week to answer.
TEST(QuietWaits, AskedAfterTwoWeeksAndLetGoAWeekLater) {
    const Timestamp now = Timestamp::fromUnixSeconds(1'800'000'000);
    // The position in this list becomes the card's id ("followup:w4" is the fifth row), and the
    // end of the test names w1, w2 and w9. A new row belongs at the end, or those ids must change
    // too.
    const std::vector<Wait> waits = {
        {"13 days 23 hours", 14 * kDay - 3600, std::nullopt, false, false, false},
        {"exactly 14 days: asked", 14 * kDay, std::nullopt, true, true, false},
        {"far older, never asked: asked, not closed", 60 * kDay, std::nullopt, true, true, false},
        {"asked 6 days 23 hours ago", 21 * kDay, 7 * kDay - 3600, true, true, false},
        {"asked 7 days ago: let go", 21 * kDay, 7 * kDay, true, true, true},
        {"kept waiting by the user", 30 * kDay, std::nullopt, false, false, false,
         [](Loop& l) { l.waitAnyway = true; }},
        {"a promise someone made", 30 * kDay, 8 * kDay, false, true, false,
         [](Loop& l) { l.promise = PromiseRef{}; }},
        {"a sample card", 30 * kDay, std::nullopt, true, false, false, [](Loop& l) { l.isDemo = true; }},
        {"another computer reads its account", 30 * kDay, std::nullopt, true, false, false,
         [&](Loop& l) { l.gmail->account = kOther; }},
        {"another computer's account, asked long ago", 30 * kDay, 10 * kDay, true, true, false,
         [&](Loop& l) { l.gmail->account = kOther; }},
        {"brought back after an earlier close", 30 * kDay, 8 * kDay, true, true, true,
         [&](Loop& l) { l.broughtBackAt = now - 3600; }},
    };

    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    coreState(model).savingStopped = true;
    test::setNow(model, now);
    coreState(model).mutatePrefs([](Preferences& p) {
        p.dataSharingAgreedAt = Timestamp{1};
        p.demoMode = false;
        p.dataSharingVersion = 9;
    });
    // The list is shared, this computer reads `kMe`, and another computer
    // holds the lease of `kOther`.
    sourcesState(model).setGoogleAccounts({test::googleAccount(kMe)});
    sourcesState(model).setSecrets({{QString(Keychain::brenvixSession), QStringLiteral("s")},
                                    {QString(Keychain::brenvixRenewal), test::storedRenewalText()}});
    // The time given here lies 30 days ahead, well past the second pass at 7 days, so the other
    // computer still holds the account then.
    syncState(model).setSourceLeases(
        {{QStringLiteral("google:") + kOther,
          BrenvixServer::SourceLease{false, QStringLiteral("Mac"), now + 30 * kDay, false}}});
    for (std::size_t i = 0; i < waits.size(); ++i) {
        Loop card = test::loop(QStringLiteral("followup:w%1").arg(i), Loop::Kind::followUp);
        card.counterpart = QStringLiteral("Person %1").arg(i);
        card.counterpartEmail = QStringLiteral("p%1@acme.example").arg(i);
        card.receivedAt = now - waits[i].age;
        if (waits[i].askedAgo)
            card.askedStillWaitingAt = now - *waits[i].askedAgo;
        // Must exist before the row's own change runs, since two rows write through card.gmail to
        // change the account.
        card.gmail = GmailRef{};
        card.gmail->threadId = QStringLiteral("w%1").arg(i);
        card.gmail->account = kMe;
        if (waits[i].also)
            waits[i].also(card);
        addLoop(model, card);
        // Asked while the card is still as built, because the pass below sets the asked time and
        // closes cards.
        EXPECT_EQ(triage::isQuietWait(model, card), waits[i].quiet) << waits[i].name;
    }

    // One pass over all the cards together, so the rows also show that closing one card leaves its
    // neighbours alone.
    triage::letGoQuietWaits(model);
    std::size_t closed = 0;
    for (std::size_t i = 0; i < waits.size(); ++i) {
        const Wait& w = waits[i];
        const Loop* card = findLoop(model, QStringLiteral("followup:w%1").arg(i));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->askedStillWaitingAt.has_value(), w.asked) << w.name;
        // Only cards first asked about in this pass must carry exactly the current time; that is
        // w1 and w2.
        if (w.asked && !w.askedAgo) {
            EXPECT_EQ(card->askedStillWaitingAt, now) << w.name;
        }
        EXPECT_EQ(card->status == Loop::Status::done, w.closed) << w.name;
        if (w.closed) {
            // Ends at 2 (w4 and w10), the number that the history and the interactions must match
            // below.
            ++closed;
            EXPECT_EQ(card->resolution, QStringLiteral("Let go after three quiet weeks")) << w.name;
            // An unset flag passes as well: the close came from the two time limits and must not
            // be marked as a judgment.
            EXPECT_FALSE(card->closedByJudgment.value_or(false)) << w.name;
        }
    }
    // Each close is in the history and gave up on its person; no toast.
    ASSERT_EQ(listState(model).activity().size(), closed);
    for (const Activity& a : listState(model).activity()) {
        EXPECT_EQ(a.kind, Activity::Kind::closedOnItsOwn);
        EXPECT_EQ(a.text, QStringLiteral("Let go after three quiet weeks"));
    }
    // Counts only the given-up outcomes, so merely asking about a wait must not record one.
    const std::vector<Interaction>& given = listState(model).interactions();
    EXPECT_EQ(std::count_if(given.begin(), given.end(),
                            [](const Interaction& i) { return i.outcome == Interaction::Outcome::gaveUp; }),
              qsizetype(closed));
    EXPECT_FALSE(coreState(model).toast());

    // The asking pass closed nothing; a week later, the cards asked now go.
    test::setNow(model, now + 7 * kDay);
    triage::letGoQuietWaits(model);
    EXPECT_EQ(findLoop(model, QStringLiteral("followup:w1"))->status, Loop::Status::done);
    EXPECT_EQ(findLoop(model, QStringLiteral("followup:w2"))->status, Loop::Status::done);
    // Its question is 17 days old by now, far past the week, yet the card stays open because
    // another computer reads its account.
    EXPECT_EQ(findLoop(model, QStringLiteral("followup:w9"))->status, Loop::Status::open);
}

} // namespace
} // namespace brx::quiet_day
