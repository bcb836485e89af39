// Proposing other times for an invitation: when it is offered, the search
// for the two times, the reply that offers them and the record they live in.

#include "day/TimeProposals.h"

#include "day/HoldTexts.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "google/BusyTimes.h"
#include "list/CardOffers.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/TimeProposal.h"
#include "sending/ProposalAccount.h"
#include "state/Preferences.h"
#include "tests/support/Async.h"
#include "tests/support/CopyOf.h"
#include "tests/support/Gate.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::time_proposals_test {
namespace {

using test::Gate;
using test::GateWait;

// Tue 2025-01-14 00:00 UTC.
const Timestamp kTuesday{758505600};
// Hours are counted from Tuesday's midnight and run on past 24, so at(24 + 14) is Wednesday 14:00.
Timestamp at(double hours) { return kTuesday + hours * 3600; }
// Takes two clock positions in hours, while DateInterval holds a start and a length in seconds:
// span(11, 11.75) starts at 11:00 and lasts 2700.
DateInterval span(double from, double to) { return {at(from), (to - from) * 3600}; }

const QString kMe = QStringLiteral("me@acme.example");
// The id is made of "invite:", the account's address in lower case and the event's id. The account
// is found again from it, so its exact form matters.
const QString kCard = QStringLiteral("invite:me@acme.example:e1");

// An open invitation with both a draft and an original draft, in different words, so a test can
// see the first replaced and the second cleared.
Loop invitation(const QString& id = kCard) {
    Loop card = test::loop(id, Loop::Kind::review, Loop::Source::calendar);
    card.title = QStringLiteral("Roadmap review");
    card.counterpart = QStringLiteral("Ana Lima");
    card.counterpartEmail = QStringLiteral("ana@lima.example");
    card.invitedFor = span(24 + 14, 24 + 14.75); // Wed 14:00, 45 minutes
    card.draft = QStringLiteral("Sounds good");
    card.originalDraft = QStringLiteral("Sounds good!");
    return card;
}

struct ProposalBusy {
    std::optional<std::vector<DateInterval>> answer = std::vector<DateInterval>{};
    // Starts open, so a read goes straight through unless a test closes it to hold the proposal
    // halfway.
    Gate gate{{}, true};
};
// The loader lambda captures nothing and reaches the running test's values through this pointer.
// The fixture sets it before installing the loader.
ProposalBusy* proposalBusy = nullptr;

class TimeProposals : public ::testing::Test {
  protected:
    TimeProposals() {
        proposalBusy = &busy;
        setBusyTimesLoader([](AppModel&) -> QCoro::Task<std::optional<std::vector<DateInterval>>> {
            co_await GateWait{&proposalBusy->gate};
            co_return test::copyOf(proposalBusy->answer);
        });
        test::setNow(model, at(10));
        // The capitals are on purpose: the card's id has the address in lower case, and the two
        // must still match.
        sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("Me@Acme.example"))});
        // The spaces and the line break must be trimmed away before the name signs the reply.
        coreState(model).mutatePrefs([](Preferences& p) { p.firstName = QStringLiteral(" Sam \n"); });
        coreState(model).setLoops({invitation()});
    }
    ~TimeProposals() override {
        // The loader is taken out before the pointer is cleared, so no read can go through a null
        // pointer, and the next test does not inherit it.
        setBusyTimesLoader({});
        proposalBusy = nullptr;
    }
    void propose() { test::finish(day::proposeOtherTimes(&model, kCard)); }
    // Looks the card up afresh each time and needs it to be in the list; there is no check for a
    // removed card.
    const Loop& card() const { return *findLoop(model, kCard); }
    // Gives an empty string when there is no toast.
    QString toastText() const {
        return coreState(model).toast() ? coreState(model).toast()->text : QString();
    }

    // The order of the members matters: locale and zone are set before the model is built, and are
    // put back only after it has been destroyed.
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"UTC"};
    ProposalBusy busy;
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST_F(TimeProposals, OfferedOnlyForAnOpenInvitationStillAheadFromAConnectedAccount) {
    // Each case but the first breaks one condition of an invitation that could be answered with
    // other times. The change gets both card and model, since some conditions lie in the clock or
    // the accounts.
    const struct {
        const char* name;
        std::function<void(Loop&, AppModel&)> change;
        bool offered;
    } cases[] = {
        {"an invitation ahead", [](Loop&, AppModel&) {}, true},
        {"already proposed",
         [](Loop& l, AppModel&) {
             l.proposal = TimeProposal{{span(12, 13)}, std::nullopt};
         },
         false},
        {"no inviter's address", [](Loop& l, AppModel&) { l.counterpartEmail.reset(); }, false},
        {"an empty inviter's address", [](Loop& l, AppModel&) { l.counterpartEmail = QString(); }, false},
        {"no time of its own", [](Loop& l, AppModel&) { l.invitedFor.reset(); }, false},
        {"its time has begun", [](Loop&, AppModel& m) { test::setNow(m, at(24 + 14)); }, false},
        {"answered", [](Loop& l, AppModel&) { l.status = Loop::Status::done; }, false},
        {"not from the calendar", [](Loop& l, AppModel&) { l.source = Loop::Source::gmail; }, false},
        {"not an invitation id", [](Loop& l, AppModel&) { l.id = QStringLiteral("me@acme.example:e1"); },
         false},
        // Only the account's address is lower-cased, never the id's part.
        {"the id's address in capitals",
         [](Loop& l, AppModel&) { l.id = QStringLiteral("invite:Me@acme.example:e1"); }, false},
        {"the account gone", [](Loop&, AppModel& m) { sourcesState(m).setGoogleAccounts({}); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case, so a moved clock or a removed account does not reach the next
        // one.
        OwnedModel mOwned{test::modelEnv()};
        AppModel& m = *mOwned;
        test::setNow(m, at(10));
        // An account with nothing filled in comes first, so the lookup has to go past it to the
        // one that matches.
        sourcesState(m).setGoogleAccounts(
            {GoogleAccount{}, test::googleAccount(QStringLiteral("Me@Acme.example"))});
        Loop l = invitation();
        // The change is made before the card is stored, so the list and the card passed to the
        // checks are the same.
        c.change(l, m);
        coreState(m).setLoops({l});
        EXPECT_EQ(day::canProposeOtherTimes(m, l), c.offered);
        // Finding the account is a narrower question than offering the times: it rests on the id
        // and the connected accounts alone. An answered card, or one whose time has begun, still
        // has its account.
        EXPECT_EQ(day::inviteAccount(m, l).has_value(),
                  l.id == kCard && !sourcesState(m).googleAccounts().empty());
        // The card's "Propose a new time" comes and goes with it.
        const std::vector<PanelButton> doing = list::panelButtons(m, l).doing;
        // Counting also catches a button that is listed twice.
        EXPECT_EQ(std::ranges::count(doing, PanelButton(PanelButton::Case::proposeTime)), c.offered ? 1 : 0);
    }
}

TEST_F(TimeProposals, TimeInWordsFollowsTheLocaleAndNamesTheZone) {
    // Replaces the fixture's UTC for this test. It has to come before the calendar is read, which
    // then carries the Los Angeles zone.
    test::ScopedTimeZone pacific{"America/Los_Angeles"};
    const Calendar calendar = Calendar::current();
    // Tue 2025-03-04 17:00 UTC is 9:00 in the morning in Los Angeles.
    const DateInterval time{Timestamp{762800400}, 45 * 60};
    // The clock times come from the same helper the text uses, so this test fixes the day, the
    // dash and the zone but not how an hour is written.
    const QString times =
        day::calendarTimeText(time.start, calendar) + QStringLiteral(" \u2013 ") + day::calendarTimeText(time.end(), calendar);
    EXPECT_EQ(day::proposalTimeText(time, calendar), QStringLiteral("Tuesday, Mar 4, ") + times + " PST");
    // Only the locale changes; the calendar is the same one. The day now comes before the month.
    test::ScopedLocale british{QLocale(QLocale::English, QLocale::UnitedKingdom)};
    EXPECT_TRUE(day::proposalTimeText(time, calendar).startsWith(QStringLiteral("Tuesday, 4 Mar, ")));
}

TEST_F(TimeProposals, ReplyGreetsOffersTheTimesAndSigns) {
    const Calendar calendar = Calendar::current();
    // Tuesday 11:00 to 11:45 and Wednesday 08:45 to 09:30, the pair the search below finds in an
    // empty calendar.
    const DateInterval one = span(11, 11.75);
    const DateInterval two = span(24 + 8.75, 24 + 9.5);
    const QString line1 = QStringLiteral("- ") + day::proposalTimeText(one, calendar);
    const QString line2 = QStringLiteral("- ") + day::proposalTimeText(two, calendar);
    const QString ask = QStringLiteral("\n\nThanks for the invite to \u201CRoadmap\u201D. Could we find another time? ");
    // The cases cover the parts that vary: the greeting uses the first name or none, the sentence
    // before the list differs for one time and two, and a name that is blank after trimming leaves
    // "Thanks" without its comma.
    const struct {
        const char* name;
        QString counterpart;
        std::vector<DateInterval> times;
        QString signedBy;
        QString reply;
    } cases[] = {
        {"two times, signed", "Ana Lima", {one, two}, " Sam \n",
         "Hi Ana," + ask + "Either of these works for me:\n\n" + line1 + "\n" + line2 + "\n\nThanks,\nSam"},
        {"one time, no name of theirs", "", {one}, "Sam",
         "Hi," + ask + "This time works for me:\n\n" + line1 + "\n\nThanks,\nSam"},
        {"no name of the user's", "Ana Lima", {one}, " \n",
         "Hi Ana," + ask + "This time works for me:\n\n" + line1 + "\n\nThanks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(day::otherTimesReply(c.counterpart, QStringLiteral("Roadmap"), c.times, c.signedBy, calendar),
                  c.reply);
    }
}

TEST_F(TimeProposals, SearchFindsTheFirstTimeAnHourAheadAndTheSecondFromTheNextDay) {
    // Ten days despite its name, from Tuesday to the Friday of the week after. Busy until then
    // leaves the search nothing later to find.
    const double week = 24 * 10;
    const DateInterval wednesday = span(24 + 14, 24 + 14.75);
    // Times are hours from Tuesday's midnight. At 10.1, which is 10:06, an hour's notice gives
    // 11:06, and the next quarter hour is 11:15, or 11.25. In the own-time case the invitation
    // fills 08:45 to 09:30 and the calendar is busy from there to 14:00, so 14:00 is the first
    // start that fits.
    const struct {
        const char* name;
        double now;
        DateInterval invited;
        std::vector<DateInterval> busy;
        std::vector<DateInterval> times;
    } cases[] = {
        {"an hour from now, then the next morning", 10, wednesday, {}, {span(11, 11.75), span(24 + 8.75, 24 + 9.5)}},
        {"on the next quarter hour", 10.1, wednesday, {}, {span(11.25, 12), span(24 + 8.75, 24 + 9.5)}},
        // Friday after 15:30: nothing that day, the weekend is passed over.
        {"never on a weekend", 3 * 24 + 16, span(6 * 24 + 14, 6 * 24 + 14.75), {},
         {span(6 * 24 + 8.75, 6 * 24 + 9.5), span(7 * 24 + 8.75, 7 * 24 + 9.5)}},
        {"not in the invitation's own time", 24 + 7, span(24 + 8.75, 24 + 9.5), {span(24 + 9.5, 24 + 14)},
         {span(24 + 14, 24 + 14.75), span(2 * 24 + 8.75, 2 * 24 + 9.5)}},
        // No later day has room: the second follows the first the same day.
        {"no room from the next day", 10, wednesday, {span(24, week)}, {span(11, 11.75), span(11.75, 12.5)}},
        {"one time only", 10, wednesday, {span(0, 11), span(11.75, week)}, {span(11, 11.75)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::setNow(model, at(c.now));
        // A fresh card each round: the last one already has a proposal, and a card with a proposal
        // is not offered another.
        Loop l = invitation();
        l.invitedFor = c.invited;
        coreState(model).setLoops({l});
        busy.answer = c.busy;
        propose();
        // Stops the test here if nothing was proposed, since the next lines read through the
        // optional.
        ASSERT_TRUE(card().proposal);
        EXPECT_EQ(card().proposal->times, c.times);
        EXPECT_FALSE(card().proposal->answer);
        // The draft must be the very text the reply builder gives for these times, with the name
        // trimmed to "Sam".
        EXPECT_EQ(card().draft, day::otherTimesReply(QStringLiteral("Ana Lima"), QStringLiteral("Roadmap review"),
                                                     c.times, QStringLiteral("Sam"), Calendar::current()));
        // The original belonged to the draft that was just replaced, so it must not stay beside
        // the new text.
        EXPECT_FALSE(card().originalDraft);
        EXPECT_FALSE(coreState(model).toast());
    }
}

TEST_F(TimeProposals, NoTimeOrAnUnreadableCalendarLeavesTheCardAsItWas) {
    // 45 minutes and 30 seconds read as 45 minutes.
    changeLoop(model, kCard, [](Loop& l) { l.invitedFor = DateInterval{at(24 + 14), 45 * 60 + 30}; });
    // Copied after the length was changed, so the comparisons below cover the whole card: draft,
    // original draft and proposal.
    const Loop before = card();
    // One busy stretch over all ten days: the calendar can be read but has no room.
    busy.answer = std::vector{span(0, 24 * 10)};
    propose();
    EXPECT_EQ(card(), before);
    EXPECT_EQ(toastText(), QStringLiteral("No free 45 minutes in your working hours this week to offer Ana"));
    // A full calendar is a plain answer, while the failed read below is marked as needing
    // attention.
    EXPECT_FALSE(coreState(model).toast()->needsAttention);

    // No value now, which is a failed read and not an empty calendar; an empty one would have
    // given two times.
    busy.answer.reset();
    propose();
    EXPECT_EQ(card(), before);
    EXPECT_EQ(toastText(), QStringLiteral("Couldn't read your calendar. Try again in a moment."));
    EXPECT_TRUE(coreState(model).toast()->needsAttention);
}

TEST_F(TimeProposals, ACardThatChangedDuringTheReadKeepsWhatItHas) {
    // Each change happens while the calendar is being read, after the proposal has begun on an
    // open card. The card therefore has to be looked at again once the read is back.
    const struct {
        const char* name;
        std::function<void(AppModel&)> change;
    } cases[] = {
        {"closed", [](AppModel& m) { changeLoop(m, kCard, [](Loop& l) { l.status = Loop::Status::done; }); }},
        {"removed", [](AppModel& m) { coreState(m).setLoops({}); }},
        {"proposed meanwhile",
         [](AppModel& m) {
             // The time and the answer both differ from what the search would store, so
             // overwriting this proposal would show in the comparison.
             changeLoop(m, kCard, [](Loop& l) { l.proposal = TimeProposal{{span(15, 16)}, RSVP::declined}; });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        coreState(model).setLoops({invitation()});
        // Closed before the call: a QCoro task starts running at once, so it goes as far as the
        // gate and waits there while the case makes its change.
        busy.gate.open = false;
        QCoro::Task<> running = day::proposeOtherTimes(&model, kCard);
        c.change(model);
        // Taken after the change and before the gate opens, so any difference later comes from the
        // rest of the proposal.
        const std::vector<Loop> during = coreState(model).loops();
        busy.gate.release();
        test::finish(std::move(running));
        EXPECT_EQ(coreState(model).loops(), during);
        // The proposal ends without a word: a card that moved on is not reported as a failure.
        EXPECT_FALSE(coreState(model).toast());
    }
}

TEST(TimeProposalRecord, AnswerIsOptionalAndTimesRequired) {
    const TimeProposal bare{{span(9, 10)}, std::nullopt};
    const auto text = encodeJson(bare);
    ASSERT_TRUE(text);
    // A missing answer is left out of the text altogether, not written as null.
    EXPECT_FALSE(text->contains("answer"));
    EXPECT_EQ(decodeJson<TimeProposal>(*text), bare);
    // An empty list of times is accepted as long as the key is there, and a key the record does
    // not know is passed over.
    const auto answered = decodeJson<TimeProposal>(R"({"times":[],"answer":"tentative","more":1})");
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->answer, RSVP::tentative);
    // Without the times the whole record fails to decode, even though its answer is valid.
    EXPECT_FALSE(decodeJson<TimeProposal>(R"({"answer":"declined"})"));
}

} // namespace
} // namespace brx::time_proposals_test
