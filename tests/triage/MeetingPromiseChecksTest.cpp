// The promise checks of recent meetings: which meetings are asked, what is
// recorded and when, what a failure or a lost connection leaves, the recent
// meetings read from the calendars, and the step of the sync cycle. The
// notes service is a fake question function; the calendars are fake clients.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/PromiseRef.h"
#include "model/records/Meeting.h"
#include "triage/MeetingNotesScan.h"

#include "google/CalendarClient.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "connectors/GranolaNotes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::meeting_promise_checks {
namespace {

// The meetings below end at this moment or at a small offset from it, and the clock is set in
// seconds after it, so kEnd + 70 means 70 seconds after the end.
const Timestamp kEnd = Timestamp::fromUnixSeconds(1'800'000'000);
const QString kAccount = QStringLiteral("work@acme.com");

// Builds a half-hour meeting that ends at kEnd + endOffset, which is why the start lies 1800
// seconds earlier. The uid comes from the title, so two calls with one title and offset give the
// same meeting, while different titles give separate ones.
Meeting meetingNamed(const QString& title, double endOffset = 0) {
    Meeting m = test::halfHourMeeting(title, kEnd + endOffset - 1800,
                                      {QStringLiteral("me@acme.com"), QStringLiteral("dana@acme.com")});
    m.uid = QStringLiteral("uid-") + title;
    return m;
}

using Answer = std::expected<std::optional<QString>, RequestError>;

// One fixed error, used both for failed questions and for failed calendar reads, so that a test
// can compare the recorded text with describe() of it.
RequestError notesError() {
    return RequestError{APIError::of(APIError::Kind::badResponse, QStringLiteral("Granola: Meeting not found"))};
}

// A model connected to a fake notes service that answers by question kind
// ("PROMISE", "OWED", "SETTLED"); nothing by default.
struct NotesWorld : test::ActingModel {
    // Keyed by the question kind. The value is a function of the question rather than a text, so
    // that one kind can fail for one meeting and still answer for the others.
    std::map<QString, std::function<Answer(const QString& question)>> answers;
    // Runs while a question is out.
    std::function<void(const QString& question)> whileAsked;
    // Questions in the order they were put, including those that then failed or lost their
    // connection.
    std::vector<QString> questions;

    // Sets up what a pass needs to run: consent given, demo mode off and the notes service
    // connected. Tests take one of these away again to see the pass stop. The question function
    // holds this object's address, so a world must stay where it was built.
    explicit NotesWorld(Timestamp now) : test::ActingModel(now) {
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.dataSharingAgreedAt = Timestamp{1};
            p.demoMode = false;
        });
        dayState(*model).setGranolaConnected(true);
        dayState(*model).granola = std::make_shared<GranolaNotes>([this](QString q) -> QCoro::Task<Answer> {
            // Noted before the hook and the answer run, so asked() also counts a question whose
            // answer never served.
            questions.push_back(q);
            if (whileAsked)
                whileAsked(q);
            // The kind is recognised by its tag followed by a space and a bar somewhere in the
            // question. The first matching tag in the map's order answers.
            for (const auto& [tag, answer] : answers)
                if (q.contains(tag + QStringLiteral(" |")))
                    co_return answer(q);
            // No answer set for this kind gives an empty optional, which is a reply and not a
            // failure: the pass goes on and records the meeting with nothing found.
            co_return std::optional<QString>{};
        });
    }
    // Gives the same text to each question of this kind, whatever the meeting, and replaces an
    // earlier answer for the kind.
    void answer(const char* tag, const QString& text) {
        answers[QString::fromLatin1(tag)] = [text](const QString&) { return Answer(text); };
    }
    // Runs one pass to its end. The meetings go through mergeMeetings first, as candidates of one
    // account, because checkMeetingPromises takes candidates and not plain meetings.
    void pass(const std::vector<Meeting>& meetings) {
        triage::MeetingCandidates candidates;
        triage::mergeMeetings(meetings, kAccount, candidates);
        test::finish(triage::checkMeetingPromises(*model, candidates));
    }
    // An empty result means the meeting has no record at all, which differs from a record whose
    // found is false: the latter was asked and gave nothing.
    std::optional<PromiseCheck> record(const Meeting& m) const {
        const auto it = dayState(*model).promiseChecks.find(meetingCheckKey(m));
        return it == dayState(*model).promiseChecks.end() ? std::nullopt : std::optional(it->second);
    }
    std::size_t asked(const char* tag) const {
        return std::size_t(std::ranges::count_if(
            questions, [&](const QString& q) { return q.contains(QString::fromLatin1(tag) + QStringLiteral(" |")); }));
    }
    // Moves the model's clock. The offset counts from kEnd, not from the current time, so at(120)
    // after at(70) moves it by 50 seconds.
    void at(double secondsAfterEnd) { coreState(*model).exactNow = kEnd + secondsAfterEnd; }
    bool saveScheduled() const { return coreState(*model).saveScheduled; }
};

// Follows one meeting through four moments: 30 s (too early), 70 s (asked), 119 s (not yet again)
// and 120 s (asked again).
TEST(MeetingPromiseChecks, AMeetingIsAskedFromAMinuteAfterItsEndAndAgainAtTheNextLook) {
    const Meeting m = meetingNamed(QStringLiteral("Review"));
    NotesWorld w(kEnd + 30);
    w.pass({m});
    EXPECT_TRUE(w.questions.empty()) << "30 s after the end";
    EXPECT_FALSE(w.record(m));

    w.at(70);
    w.pass({m});
    EXPECT_EQ(w.asked("PROMISE"), 1u);
    EXPECT_EQ(w.asked("OWED"), 1u);
    // The three values are the time of the check, whether something was found, and the meeting's
    // end, which pruning later goes by.
    EXPECT_EQ(w.record(m), (PromiseCheck{kEnd + 70, false, m.end}));

    w.at(119);
    w.pass({m});
    EXPECT_EQ(w.asked("PROMISE"), 1u) << "before the look at 120 s";
    // The last check was at 70 s, so just 50 seconds have passed. The second question is due
    // because the look at 120 s after the end has come, not because of a fixed gap since the last
    // check.
    w.at(120);
    w.pass({m});
    EXPECT_EQ(w.asked("PROMISE"), 2u);
}

// Each case runs one pass at a given time and looks at the record and at the card for missing
// notes. That card needs the reply NO_NOTES, enough time since the end (three hours do, one hour
// does not) and no owed items found.
TEST(MeetingPromiseChecks, WhatIsFoundAndTheCardsItLeads) {
    const QString promise = QStringLiteral("PROMISE | Dana | send the deck | Friday | I'll send the deck");
    const QString owed = QStringLiteral("OWED | Dana | send the numbers | Monday");
    const struct {
        const char* name;
        // Seconds after the meeting's end at which the pass runs.
        double at;
        QString promiseAnswer; // empty: "NONE"
        QString owedAnswer;
        bool found;
        // Whether a loop with the id "nonotes:" plus the meeting's check key is expected after the
        // pass.
        bool noNotesCard;
    } cases[] = {
        {"a promise", 70, promise, {}, true, false},
        {"only owed items", 70, {}, owed, true, false},
        {"nothing", 70, {}, {}, false, false},
        {"no notes three hours after", 3 * 3600, QStringLiteral("NO_NOTES"), {}, false, true},
        {"no notes one hour after", 3600, QStringLiteral("NO_NOTES"), {}, false, false},
        {"no notes but owed items, three hours after", 3 * 3600, QStringLiteral("NO_NOTES"), owed, true, false},
    };
    for (const auto& c : cases) {
        const Meeting m = meetingNamed(QStringLiteral("Review"));
        NotesWorld w(kEnd + c.at);
        // An empty text sets no answer, so the fake replies with an empty optional for that kind.
        if (!c.promiseAnswer.isEmpty())
            w.answer("PROMISE", c.promiseAnswer);
        if (!c.owedAnswer.isEmpty())
            w.answer("OWED", c.owedAnswer);
        w.pass({m});
        // Stops the test here if there is no record, since the next line reads through the
        // optional.
        ASSERT_TRUE(w.record(m)) << c.name;
        EXPECT_EQ(w.record(m)->found, c.found) << c.name;
        EXPECT_EQ(findLoop(*w.model, QStringLiteral("nonotes:") + meetingCheckKey(m)) != nullptr,
                  c.noNotesCard)
            << c.name;
    }
}

// A promise loop that already points at the meeting stands in for the questions: nothing is asked,
// yet the record says found.
TEST(MeetingPromiseChecks, AMeetingItsRecapAlreadyCoveredIsFoundUnasked) {
    const Meeting m = meetingNamed(QStringLiteral("Review"));
    NotesWorld w(kEnd + 70);
    Loop recap = test::loop(QStringLiteral("promise:recap:1"), Loop::Kind::promise);
    PromiseRef ref;
    // The title differs in case from "Review" and must still match.
    ref.meeting = QStringLiteral("REVIEW");
    // The recap's end lies an hour after the meeting's own, and the two still count as the same
    // meeting.
    ref.meetingEnd = kEnd + 3600;
    recap.promise = ref;
    addLoop(*w.model, recap);
    w.pass({m});
    EXPECT_TRUE(w.questions.empty());
    EXPECT_EQ(w.record(m), (PromiseCheck{kEnd + 70, true, m.end}));
}

// The third of five meetings fails, once at the promise question and once at the owed question.
// The first two keep their records; the third and those after it get none, so a later pass can ask
// them again.
TEST(MeetingPromiseChecks, AFailedQuestionEndsThePassWithTheMeetingsBeforeItRecorded) {
    std::vector<Meeting> five;
    for (const char* title : {"One", "Two", "Three", "Four", "Five"})
        five.push_back(meetingNamed(QString::fromLatin1(title)));
    const struct {
        const char* name;
        const char* failing;
    } cases[] = {{"the promise question", "PROMISE"}, {"the owed question", "OWED"}};
    for (const auto& c : cases) {
        NotesWorld w(kEnd + 70);
        // An old record whose meeting ended 400,000 seconds before kEnd, past the 352,800 second
        // limit. It shows whether the pass reached its pruning.
        dayState(*w.model).promiseChecks[QStringLiteral("old")] = PromiseCheck{kEnd, true, kEnd - 400'000};
        // The title appears in quotes in the question, which lets the fake fail for "Three" alone
        // and give an empty reply for the rest.
        w.answers[QString::fromLatin1(c.failing)] = [](const QString& q) {
            return q.contains(u"\"Three\"") ? Answer(std::unexpected(notesError())) : Answer(std::nullopt);
        };
        w.pass(five);
        EXPECT_TRUE(w.record(five[0]) && w.record(five[1])) << c.name;
        for (std::size_t i = 2; i < 5; ++i)
            EXPECT_FALSE(w.record(five[i])) << c.name << " " << i;
        // Three in both cases: One, Two and Three were asked. When the owed question fails,
        // Three's promise question had already gone out before it, and Four and Five are not
        // reached.
        EXPECT_EQ(w.asked("PROMISE"), 3u) << c.name;
        EXPECT_EQ(listState(*w.model).lastError(), std::optional(describe(notesError()))) << c.name;
        EXPECT_EQ(listState(*w.model).lastErrorSource, (ErrorSource{ErrorSource::Kind::granola, {}}))
            << c.name;
        // A failure ends the asking but not the tidying: old records still go, and the save below
        // is still scheduled.
        EXPECT_FALSE(dayState(*w.model).promiseChecks.contains(QStringLiteral("old")))
            << c.name << ": pruned";
        EXPECT_TRUE(w.saveScheduled()) << c.name;
    }
}

// Unlike a failed question, a connection lost while a question is out leaves the state as it was:
// no record, no error, no pruning and no save. It is tried with the loss during each of the two
// questions.
TEST(MeetingPromiseChecks, ALostConnectionEndsThePassWithNothingWritten) {
    const QString promise = QStringLiteral("PROMISE | Dana | send the deck | Friday | I'll send the deck");
    for (const char* whileOut : {"PROMISE", "OWED"}) {
        const Meeting m = meetingNamed(QStringLiteral("Review"));
        NotesWorld w(kEnd + 70);
        dayState(*w.model).promiseChecks[QStringLiteral("old")] = PromiseCheck{kEnd, true, kEnd - 400'000};
        // The reply holds a real promise, so a missing record shows that the answer was dropped
        // and not that there was nothing to find.
        w.answer("PROMISE", promise);
        // Cuts the connection while the chosen question is out; the fake still returns its answer
        // afterwards.
        w.whileAsked = [&](const QString& q) {
            if (q.contains(QString::fromLatin1(whileOut) + QStringLiteral(" |")))
                dayState(*w.model).setGranolaConnected(false);
        };
        // "Later" ended 60 seconds before the clock's time. It is there to show that the pass does
        // not go on to a second meeting.
        w.pass({m, meetingNamed(QStringLiteral("Later"), 10)});
        EXPECT_FALSE(w.record(m)) << whileOut;
        EXPECT_EQ(w.asked("PROMISE"), 1u) << whileOut << ": no further meeting";
        EXPECT_FALSE(listState(*w.model).lastError()) << whileOut << ": nothing is told";
        EXPECT_TRUE(dayState(*w.model).promiseChecks.contains(QStringLiteral("old")))
            << whileOut << ": not pruned";
        EXPECT_FALSE(w.saveScheduled()) << whileOut;
    }
}

// Without consent at the start, the pass does nothing, not even pruning. With consent withdrawn
// during the promise question, the owed question is not sent, but the meeting is still recorded
// from the answer it has.
TEST(MeetingPromiseChecks, ConsentIsNeededAndWithdrawnMidwaySkipsTheOwedQuestion) {
    const Meeting m = meetingNamed(QStringLiteral("Review"));
    {
        NotesWorld w(kEnd + 70);
        coreState(*w.model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt.reset(); });
        dayState(*w.model).promiseChecks[QStringLiteral("old")] = PromiseCheck{kEnd, true, kEnd - 400'000};
        w.pass({m});
        EXPECT_TRUE(w.questions.empty());
        EXPECT_FALSE(w.record(m));
        EXPECT_TRUE(dayState(*w.model).promiseChecks.contains(QStringLiteral("old")));
        EXPECT_FALSE(w.saveScheduled());
    }
    NotesWorld w(kEnd + 70);
    // Withdraws consent during the first question that goes out, which is the promise question.
    w.whileAsked = [&](const QString&) {
        coreState(*w.model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt.reset(); });
    };
    w.pass({m});
    EXPECT_EQ(w.asked("PROMISE"), 1u);
    EXPECT_EQ(w.asked("OWED"), 0u);
    EXPECT_TRUE(w.record(m));
}

TEST(MeetingPromiseChecks, AnEmptyListPrunesByTheMeetingsEndAndSaves) {
    NotesWorld w(kEnd);
    // 352,800 seconds are 98 hours, a day longer than the 266,400 seconds the calendars are read
    // for, as the fake client below checks.
    const Timestamp cutoff = kEnd - 352'800;
    // The check times are set against the ends on purpose: the record checked just now goes
    // because its meeting ended at the cutoff, and the one checked long ago stays because its
    // meeting ended a second later.
    dayState(*w.model).promiseChecks = {
        {QStringLiteral("at the cutoff"), PromiseCheck{kEnd, false, cutoff}},
        {QStringLiteral("a second younger"), PromiseCheck{cutoff, false, cutoff + 1}}};
    // With no meetings there is nothing to ask, yet pruning and saving still take place.
    w.pass({});
    EXPECT_TRUE(w.questions.empty());
    ASSERT_EQ(dayState(*w.model).promiseChecks.size(), 1u);
    EXPECT_TRUE(dayState(*w.model).promiseChecks.contains(QStringLiteral("a second younger")));
    EXPECT_TRUE(w.saveScheduled());
}

// A pass that asks nothing proves nothing about the service, so an earlier failure must stand. A
// question that comes back clears it, even with an empty reply.
TEST(MeetingPromiseChecks, TheSourceWorksOnlyOnceAQuestionCameBack) {
    const Meeting m = meetingNamed(QStringLiteral("Review"));
    const ErrorSource granola{ErrorSource::Kind::granola, {}};
    // At 30 seconds after the end the meeting is not yet due, so the first pass puts no question.
    NotesWorld w(kEnd + 30);
    recordProblem(*w.model, QStringLiteral("Granola: down"), granola);
    const Timestamp failedAt = coreState(*w.model).exactNow;
    w.pass({m});
    EXPECT_TRUE(anySourceFailedSince(*w.model, {granola}, failedAt)) << "nothing was asked";

    w.at(70);
    w.pass({m});
    EXPECT_FALSE(anySourceFailedSince(*w.model, {granola}, failedAt));
}

// Calendars that give fixed meetings, or fail, and count their reads.
struct Calendars {
    // By account address. An empty optional makes the read fail, while an empty list would be a
    // read that found no meetings.
    std::map<QString, std::optional<std::vector<Meeting>>> byAccount;
    // Addresses in the order they were read, failed reads included.
    std::vector<QString> read;

    struct Client : CalendarClient {
        Client(const GoogleAccount& a, Calendars* c) : CalendarClient(a), calendars(c) {}
        QCoro::Task<std::expected<std::vector<Meeting>, RequestError>> meetingsEnded(Timestamp from,
                                                                               Timestamp until) const override {
            const QString address = account().email.value_or(QString());
            calendars->read.push_back(address);
            // Each read must span exactly 266,400 seconds, which is 74 hours.
            EXPECT_EQ(until - from, 266'400);
            // An address that was not set up gets an empty entry here, and so its read fails too.
            const std::optional<std::vector<Meeting>> given = calendars->byAccount[address];
            if (!given)
                co_return std::unexpected(notesError());
            co_return *given;
        }
        // Not owned. The Calendars object has to outlive the clients it hands out.
        Calendars* calendars;
    };

    // The maker is set for the whole program and keeps this object's address, so the object must
    // stay in place and live as long as clients are made.
    Calendars() {
        setCalendarClientMaker([this](const GoogleAccount& a) { return std::make_shared<Client>(a, this); });
    }
    // Takes the maker away again, so that a later test does not call into an object that is gone.
    ~Calendars() { setCalendarClientMaker({}); }
};

// Five accounts, of which three are read: one gives a meeting, one fails, and one gives a second
// copy of that meeting and one of its own.
TEST(RecentMeetingsForPromiseChecks, AccountsInOrderEachMeetingOnceFailuresAndNoTokensPassedOver) {
    test::ActingModel w(kEnd + 70);
    Calendars calendars;
    Meeting shared = meetingNamed(QStringLiteral("Shared"));
    Meeting sharedSecond = shared;
    sharedSecond.id = QStringLiteral("second-copy");
    // Set on the second copy alone, so finding it on the merged meeting shows that the copies'
    // answers are joined.
    sharedSecond.confirmedByMe = true;
    const Meeting own = meetingNamed(QStringLiteral("Own"));
    calendars.byAccount[QStringLiteral("work@acme.com")] = std::vector<Meeting>{shared};
    calendars.byAccount[QStringLiteral("down@acme.com")] = std::nullopt;
    calendars.byAccount[QStringLiteral("home@mail.example")] = std::vector<Meeting>{sharedSecond, own};
    // Given a meeting although the account is signed out; reading it would add both an address and
    // a candidate to the results.
    calendars.byAccount[QStringLiteral("signedout@acme.com")] = std::vector<Meeting>{meetingNamed(QStringLiteral("Unread"))};
    GoogleAccount noAddress = test::googleAccount(*w.model, QStringLiteral("x@acme.com"), true);
    // Signed in but without an address. If it were read, the list of reads would have a fourth
    // entry.
    noAddress.email.reset();
    sourcesState(*w.model).setGoogleAccounts({
        test::googleAccount(*w.model, QStringLiteral("work@acme.com"), true),
        test::googleAccount(*w.model, QStringLiteral("signedout@acme.com"), false),
        noAddress,
        test::googleAccount(*w.model, QStringLiteral("down@acme.com"), true),
        test::googleAccount(*w.model, QStringLiteral("home@mail.example"), true),
    });

    const triage::MeetingCandidates got = test::finish(triage::recentMeetingsForPromiseChecks(*w.model));
    // The order is that of the accounts. The failing one is read and does not stop the one after
    // it.
    EXPECT_EQ(calendars.read, (std::vector<QString>{"work@acme.com", "down@acme.com", "home@mail.example"}));
    ASSERT_EQ(got.size(), 2u);
    // The first copy decides the id and the account; the later copy adds its confirmation.
    EXPECT_EQ(got[0].meeting.id, shared.id);
    EXPECT_EQ(got[0].account, QStringLiteral("work@acme.com"));
    EXPECT_TRUE(got[0].meeting.confirmedByMe);
    EXPECT_EQ(got[1].meeting.id, own.id);
    EXPECT_EQ(got[1].account, QStringLiteral("home@mail.example"));
    EXPECT_FALSE(listState(*w.model).lastError()) << "a failed read is not told";
}

// One calendar gives a call with its link and no one else invited, and a
// meeting twice: first without a link and answered "maybe", then with one.
// The call is kept (its notes may hold promises), and the meeting once, as
// first given, with the maybe; the user is left out of the guests.
TEST(RecentMeetingsForPromiseChecks, ALinkOnlyCallIsKeptAndCopiesInOneCalendarFold) {
    test::ActingModel w(kEnd + 70);
    Calendars calendars;
    Meeting call = test::halfHourMeeting(QStringLiteral("Call"), kEnd - 1800, {QStringLiteral("me@acme.com")});
    call.uid = QStringLiteral("uid-call");
    call.joinURL = Url(QStringLiteral("https://meet.example/abc"));
    Meeting first = meetingNamed(QStringLiteral("Review"));
    first.maybeByMe = true;
    Meeting withLink = meetingNamed(QStringLiteral("Review"));
    // Another id, but the uid and times of the first copy, so the two must fold although their ids
    // differ.
    withLink.id = QStringLiteral("linked-copy");
    withLink.joinURL = Url(QStringLiteral("https://meet.example/review"));
    calendars.byAccount[QStringLiteral("me@acme.com")] = std::vector<Meeting>{call, first, withLink};
    sourcesState(*w.model).setGoogleAccounts({test::googleAccount(*w.model, QStringLiteral("me@acme.com"), true)});

    const triage::MeetingCandidates got = test::finish(triage::recentMeetingsForPromiseChecks(*w.model));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].meeting.id, call.id);
    EXPECT_EQ(got[1].meeting.id, first.id);
    EXPECT_TRUE(got[1].meeting.maybeByMe);
    // The user was the sole attendee, so leaving the user out empties the list, and the call is
    // still a candidate.
    EXPECT_TRUE(got[0].meeting.attendees.empty());
    ASSERT_EQ(got[1].meeting.attendees.size(), 1u);
    EXPECT_EQ(got[1].meeting.attendees[0].email, QStringLiteral("dana@acme.com"));
}

// Checks when the sync step starts a pass. Each case changes one condition or the time since the
// last pass: 55 seconds are enough when a meeting has just ended, otherwise it takes 900.
TEST(FindPromisesInMeetings, RunsConnectedWithConsentOutOfDemoEvery55SecondsJustAfterAMeetingElse900) {
    Calendars calendars;
    calendars.byAccount[QStringLiteral("me@acme.com")] = std::vector<Meeting>{meetingNamed(QStringLiteral("Review"))};
    const auto world = [&](double at) {
        // Held by pointer because the world's question function keeps its address, which has to
        // stay the same when the world is returned.
        auto w = std::make_unique<NotesWorld>(kEnd + at);
        sourcesState(*w->model).setGoogleAccounts(
            {test::googleAccount(*w->model, QStringLiteral("me@acme.com"), true)});
        return w;
    };
    // Put into the model's own meetings by the "just ended" cases. Those, not the calendar read,
    // set the shorter wait: the 899 s case does not run although the calendar holds the same
    // meeting.
    const Meeting ended = meetingNamed(QStringLiteral("Review"));
    const struct {
        const char* name;
        std::function<void(NotesWorld&)> change;
        bool runs;
    } cases[] = {
        {"never ran", [](NotesWorld&) {}, true},
        {"not connected", [](NotesWorld& w) { dayState(*w.model).setGranolaConnected(false); }, false},
        {"no consent",
         [](NotesWorld& w) {
             coreState(*w.model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt.reset(); });
         },
         false},
        {"demo mode",
         [](NotesWorld& w) { coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; }); },
         false},
        {"a pass running", [](NotesWorld& w) { dayState(*w.model).findingPromises = true; }, false},
        {"just ended, 55 s since the last",
         [&](NotesWorld& w) {
             coreState(*w.model).setMeetings({ended});
             // The edge of the shorter wait: 55 seconds run, while the next case, with 54, does
             // not.
             dayState(*w.model).lastPromiseScan = coreState(*w.model).exactNow - 55;
         },
         true},
        {"just ended, 54 s since the last",
         [&](NotesWorld& w) {
             coreState(*w.model).setMeetings({ended});
             dayState(*w.model).lastPromiseScan = coreState(*w.model).exactNow - 54;
         },
         false},
        {"none just ended, 899 s since the last",
         [](NotesWorld& w) { dayState(*w.model).lastPromiseScan = coreState(*w.model).exactNow - 899; },
         false},
        {"none just ended, 900 s since the last",
         [](NotesWorld& w) { dayState(*w.model).lastPromiseScan = coreState(*w.model).exactNow - 900; },
         true},
    };
    for (const auto& c : cases) {
        auto w = world(70);
        c.change(*w);
        // In the case of a pass already running, the flag is up beforehand and must stay up: a
        // step that does not run may not lower a flag that another pass raised.
        const bool wasRunning = dayState(*w->model).findingPromises;
        test::finish(triage::findPromisesInMeetings(*w->model));
        // The calendar gives one meeting, so a pass that runs puts exactly one promise question.
        EXPECT_EQ(w->asked("PROMISE"), c.runs ? 1u : 0u) << c.name;
        if (c.runs) {
            // The clock stands still during the pass, so the time noted is the world's own, 70
            // seconds after the end.
            EXPECT_EQ(dayState(*w->model).lastPromiseScan, std::optional(kEnd + 70)) << c.name;
        }
        EXPECT_EQ(dayState(*w->model).findingPromises, wasRunning) << c.name;
    }

    // The flag is down again however the pass ends.
    auto w = world(70);
    // Looks at the flag from inside a question, the moment when a second pass could otherwise
    // start.
    w->whileAsked = [&](const QString&) { EXPECT_TRUE(dayState(*w->model).findingPromises); };
    // The failure cuts the pass short, so the check below covers the early way out as well; the
    // cases above cover the ordinary one.
    w->answers[QStringLiteral("PROMISE")] = [](const QString&) { return Answer(std::unexpected(notesError())); };
    test::finish(triage::findPromisesInMeetings(*w->model));
    EXPECT_FALSE(dayState(*w->model).findingPromises);
}

} // namespace
} // namespace brx::meeting_promise_checks
