// When a meeting's notes are read for promises, the meetings taken from
// several calendars, the no-notes card, the recap match and the records kept.

#include "triage/PromiseCheckSchedule.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/Meeting.h"

#include "model/CoreState.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::promise_check_schedule {
namespace {

// The times below are seconds relative to this instant. The meeting starts 1800 earlier, at
// 1799998200, the number that appears in the expected check keys.
const Timestamp kEnd = Timestamp::fromUnixSeconds(1'800'000'000);

// Returns a new meeting each time, so a test can change its copy freely. By default there are two
// attendees, the user first and one other person second, and some tests rely on that order.
Meeting review(const TextList& attendees = {QStringLiteral("me@acme.com"), QStringLiteral("dana@acme.com")}) {
    Meeting m = test::halfHourMeeting(QStringLiteral("Budget review"), kEnd - 1800, attendees);
    m.uid = QStringLiteral("uid-1");
    return m;
}

// A check is due once a planned look lies after the last one made and has been reached. After a
// look at 61 s the next is at 120 s, after 130 s it is 240 s, and after 900 s it is 7200 s. After
// a look at 3 hours none is left, even 20 hours on. Finding something ends the looks at once.
TEST(PromiseCheckSchedule, DueAtTheLooksAfterTheEndUntilSomethingIsFound) {
    const struct {
        const char* name;
        double at; // seconds after the end
        // Holds the time of the last look, whether it found anything, and the meeting's end; no
        // value means no look has been made.
        std::optional<PromiseCheck> record;
        bool due;
    } cases[] = {
        {"30 s after the end", 30, std::nullopt, false},
        {"60 s, no record", 60, std::nullopt, true},
        {"looked at 61 s, now 119 s", 119, PromiseCheck{kEnd + 61, false, kEnd}, false},
        {"looked at 61 s, now 120 s", 120, PromiseCheck{kEnd + 61, false, kEnd}, true},
        {"looked at 130 s, now 239 s", 239, PromiseCheck{kEnd + 130, false, kEnd}, false},
        {"looked at 130 s, now 240 s", 240, PromiseCheck{kEnd + 130, false, kEnd}, true},
        {"looked at 900 s, now 7199 s", 7199, PromiseCheck{kEnd + 900, false, kEnd}, false},
        {"looked at 900 s, now 7200 s", 7200, PromiseCheck{kEnd + 900, false, kEnd}, true},
        {"looked at 3 h, nothing found", 20 * 3600, PromiseCheck{kEnd + 3 * 3600, false, kEnd}, false},
        {"found at 60 s", 7200, PromiseCheck{kEnd + 60, true, kEnd}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(triage::promiseCheckDue(review(), c.record, kEnd + c.at), c.due) << c.name;
}

// The start is part of the key so that occurrences of a repeating meeting, which share a uid, get
// records of their own.
TEST(PromiseCheckSchedule, TheCheckKeyIsTheUidOrIdAndTheWholeSecondsOfTheStart) {
    Meeting withUid = review();
    Meeting noUid = review();
    noUid.uid.reset();
    Meeting fraction = noUid;
    // The fraction is dropped, not rounded: 1799998200.75 gives the same key as 1799998200, so a
    // start read with another precision still finds its record.
    fraction.start = fraction.start + 0.75;
    EXPECT_EQ(meetingCheckKey(withUid), QStringLiteral("uid-1@1799998200"));
    EXPECT_EQ(meetingCheckKey(noUid), QStringLiteral("Budget review@1799998200"));
    EXPECT_EQ(meetingCheckKey(fraction), meetingCheckKey(noUid));
}

TEST(PromiseCheckSchedule, AMeetingOnTwoCalendarsIsOneCandidateWithTheFirstAccount) {
    Meeting first = review();
    Meeting second = review();
    // Only the id and the flag differ; the shared uid and start are what make this the same
    // meeting.
    second.id = QStringLiteral("other-calendar-id");
    second.confirmedByMe = true;
    Meeting nextWeek = review();
    // The uid stays the same and the start moves by 604800 seconds, which is enough to make it a
    // meeting of its own.
    nextWeek.start = nextWeek.start + 7 * 86'400;
    nextWeek.end = nextWeek.end + 7 * 86'400;

    triage::MeetingCandidates candidates;
    // The order of the calls decides the account: the calendar merged first gives its address and
    // its meeting id, and later copies only add to the flags.
    triage::mergeMeetings({first}, QStringLiteral("work@acme.com"), candidates);
    triage::mergeMeetings({second, nextWeek}, QStringLiteral("home@mail.example"), candidates);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].account, QStringLiteral("work@acme.com"));
    EXPECT_EQ(candidates[0].meeting.id, first.id);
    EXPECT_TRUE(candidates[0].meeting.confirmedByMe);
    EXPECT_FALSE(candidates[0].meeting.maybeByMe);
    EXPECT_EQ(candidates[1].account, QStringLiteral("home@mail.example")) << "a later occurrence is its own";

    // A flag set on the first copy is never cleared by a later one.
    triage::mergeMeetings({first}, QStringLiteral("third@x.example"), candidates);
    EXPECT_TRUE(candidates[0].meeting.confirmedByMe);
}

// Both ends of the span are included: the moment of the end and 960 seconds after it. One second
// to either side falls outside. One fitting meeting in the list is enough.
TEST(PromiseCheckSchedule, JustEndedMeansAMeetingWithAttendeesEndedAtMost960SecondsAgo) {
    const Meeting alone = review({});
    const struct {
        const char* name;
        std::vector<Meeting> meetings;
        double at;
        bool justEnded;
    } cases[] = {
        {"960 s after", {review()}, 960, true},
        {"961 s after", {review()}, 961, false},
        {"at the end", {review()}, 0, true},
        {"still going", {review()}, -1, false},
        {"no attendees", {alone}, 100, false},
        {"one of two", {alone, review()}, 100, true},
        {"none", {}, 100, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(triage::meetingJustEnded(c.meetings, kEnd + c.at), c.justEnded) << c.name;
}

TEST(PromiseCheckSchedule, TheNoNotesCardAsksOnlyWhenSomeoneElseWasThere) {
    const QString key = meetingCheckKey(review());
    // The id is derived from the check key, so raising the card again for the same meeting leads
    // to the same card.
    const QString id = QStringLiteral("nonotes:") + key;
    Meeting declined = review();
    // The entry at 1 is the other person in the default list; with a refusal there, nobody else is
    // left whom the user could have promised something.
    declined.attendees[1].answer = Meeting::Answer::declined;
    Meeting tentative = review();
    tentative.isTentative = true;
    const Meeting onlyAccount = review({QStringLiteral("me@acme.com"), QStringLiteral("Work@Acme.com")});
    const struct {
        const char* name;
        Meeting meeting;
        double at;
        bool existing;
        bool raised;
    } cases[] = {
        {"three hours after", review(), 3 * 3600, false, true},
        {"just under 26 hours", review(), 93'599, false, true},
        {"26 hours", review(), 93'600, false, false},
        {"tentative", tentative, 3 * 3600, false, false},
        {"the only other declined", declined, 3 * 3600, false, false},
        {"only own and the account's addresses", onlyAccount, 3 * 3600, false, false},
        {"the card is there", review(), 3 * 3600, true, false},
    };
    for (const auto& c : cases) {
        // Each case gets its own model, with the clock set to the case's time after the end. The
        // limit of 26 hours is 93600 seconds, and that second itself is already too late.
        test::ActingModel w(kEnd + c.at);
        Loop existing = test::loop(id, Loop::Kind::promise, Loop::Source::granola);
        // The title tells an existing card from a raised one. If the card were raised over it, the
        // title would change and the last row would fail.
        existing.title = QStringLiteral("kept");
        if (c.existing) addLoop(*w.model, existing);
        triage::raiseNoNotesCard(*w.model, c.meeting, key, QStringLiteral("work@acme.com"));
        const Loop* card = findLoop(*w.model, id);
        // True only for a card that is there and is not the one put in beforehand.
        EXPECT_EQ(card && card->title != u"kept", c.raised) << c.name;
    }

    // The table only asks whether a card appears; from here on a newly raised card is checked
    // field by field.
    test::ActingModel w(kEnd + 3600);
    triage::raiseNoNotesCard(*w.model, review(), key, QStringLiteral("work@acme.com"));
    const Loop& card = *findLoop(*w.model, id);
    EXPECT_EQ(card.source, Loop::Source::granola);
    EXPECT_EQ(card.kind, Loop::Kind::promise);
    EXPECT_EQ(card.status, Loop::Status::open);
    EXPECT_EQ(card.title, QStringLiteral("Note what you promised in Budget review"));
    EXPECT_EQ(card.why, QStringLiteral("Granola has no notes from it"));
    EXPECT_EQ(card.counterpart, QString());
    EXPECT_FALSE(card.counterpartEmail);
    EXPECT_EQ(card.rank, 1.5);
    // The time is that of the meeting's end, though the card is raised an hour later.
    EXPECT_EQ(card.receivedAt, kEnd);
    ASSERT_TRUE(card.promise);
    EXPECT_EQ(card.promise->meeting, std::optional(QStringLiteral("Budget review")));
    EXPECT_EQ(card.promise->meetingEnd, kEnd);
    EXPECT_EQ(card.promise->account, std::optional(QStringLiteral("work@acme.com")));
    // The note is for the user, so no follow-up e-mail is to be written for this card.
    EXPECT_EQ(card.promise->forMe, std::optional(true));
    EXPECT_FALSE(card.promise->due || card.promise->dueDate || card.promise->writingSince);
}

// Three things have to hold together: an id from a recap, the same title whatever its case, and
// ends less than 21600 seconds apart. 21599 seconds before still matches and 21600 after does not.
TEST(PromiseCheckSchedule, ARecapCardMatchesByTitleInAnyCaseWithin6Hours) {
    // The offset is counted from the end of the meeting the card is compared with, so 0 means the
    // same end.
    const auto card = [](const char* id, std::optional<QString> meeting, double endOffset) {
        Loop l = test::loop(QString::fromLatin1(id), Loop::Kind::promise, Loop::Source::gmail);
        PromiseRef p;
        p.meeting = std::move(meeting);
        p.meetingEnd = kEnd + endOffset;
        l.promise = p;
        return l;
    };
    const struct {
        const char* name;
        Loop card;
        bool matches;
    } cases[] = {
        {"promise recap, other case", card("promise:recap:1", QStringLiteral("BUDGET review"), 0), true},
        {"owed recap, 6 h less a second", card("owed:recap:1", QStringLiteral("Budget review"), -21'599), true},
        {"6 h away", card("promise:recap:1", QStringLiteral("Budget review"), 21'600), false},
        {"another title", card("promise:recap:1", QStringLiteral("Budget"), 0), false},
        {"no meeting title", card("promise:recap:1", std::nullopt, 0), false},
        {"not from a recap", card("promise:uid-1@1:0", QStringLiteral("Budget review"), 0), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(triage::isRecapPromiseCard(c.card, review()), c.matches) << c.name;

    test::ActingModel w(kEnd);
    // Asked before and after the card is added, so the answer is shown to come from the model's
    // cards.
    EXPECT_FALSE(triage::hasRecapPromiseCard(*w.model, review()));
    addLoop(*w.model, cases[0].card);
    EXPECT_TRUE(triage::hasRecapPromiseCard(*w.model, review()));
}

// The three records are kept by one rule: the meeting's end has to be strictly later than the
// cutoff, so an end equal to it is dropped.
TEST(PromiseCheckSchedule, RecordsAreKeptOnlyWhenLaterThanTheCutoff) {
    const Timestamp cutoff = kEnd;
    MeetingFindings findings;
    for (const double offset : {0.0, 1.0}) {
        const bool kept = offset > 0;
        findings.end = cutoff + offset;
        // The time of the check lies 100 seconds after the cutoff in both passes, so only the
        // meeting's end can change the result.
        EXPECT_EQ(triage::keepsPromiseCheck(PromiseCheck{cutoff + 100, false, cutoff + offset}, cutoff), kept);
        EXPECT_EQ(triage::keepsSettledCheck(cutoff + offset, cutoff), kept);
        EXPECT_EQ(triage::keepsMeetingFindings(findings, cutoff), kept);
    }
    EXPECT_FALSE(triage::keepsPromiseCheck(PromiseCheck{cutoff + 100, false, cutoff - 1}, cutoff))
        << "by the meeting's end, not by when it was checked";
}

} // namespace
} // namespace brx::promise_check_schedule
