// Cards a meeting settled: when the notes are asked, which cards are judged,
// what a clear yes closes, what is kept for the service's server, and the
// meeting-notes pass around it. The decisions model is a fake on 127.0.0.1;
// the notes service is a fake question function.

#include "triage/SettledInMeetings.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnAddresses.h"
#include "model/records/Interaction.h"
#include "model/records/Meeting.h"
#include "triage/MeetingNotesScan.h"

#include "google/CalendarClient.h"
#include "foundation/Keychain.h"
#include "google/MergedMeetings.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Problems.h"
#include "model/SyncState.h"
#include "day/UndoLast.h"
#include "ui/Notifier.h"
#include "tests/support/DecisionsMailWorld.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Undone.h"
#include "tests/support/StoredRenewal.h"

#include <QJsonArray>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::settled_in_meetings {
namespace {

using triage::SettledList;

// Serves both as the user's own address and as the account of the Gmail cards, so it also forms
// the key of the mail lease, "google:" plus this address.
const QString kMe = QStringLiteral("me@acme.example");
// 1,800,000,000 s is 08:00 UTC on Friday, January 15, 2027. The other times in these tests are set
// relative to it, so the half-hour meeting starts at 1,799,998,200.
const Timestamp kEnd = Timestamp::fromUnixSeconds(1'800'000'000);
constexpr double kMinute = 60;

// The guest list includes the user and mixes upper and lower case on purpose: the code must leave
// the user out and compare addresses without regard to case. Each call builds a fresh copy, so a
// test may change its own.
Meeting budgetReview() {
    Meeting m = test::halfHourMeeting(QStringLiteral("Budget review"), kEnd - 30 * kMinute,
                                      {QStringLiteral("Me@Acme.example"), QStringLiteral("Dana@Acme.example"),
                                       QStringLiteral("sam@x.example")});
    m.uid = QStringLiteral("uid-1");
    return m;
}

// The one outcome that most tests judge their cards against. It is passed in directly there,
// without going through the notes service.
const SettledList kBudgetApproved{{QStringLiteral("Dana"), QStringLiteral("The May budget is approved.")}};

// A Gmail reply from `address` of the account `kMe`, received an hour
// before the meeting ended.
Loop replyFrom(const QString& id, const QString& address, double rank = 0.5) {
    // The card is received 30 minutes before the meeting starts, so it qualifies by time. The name
    // stays "Dana Reyes" whatever the address, which shows that candidates are matched by address
    // and not by name.
    Loop card = test::loop(id);
    card.counterpart = QStringLiteral("Dana Reyes");
    card.counterpartEmail = address;
    card.title = QStringLiteral("Budget");
    card.message = QStringLiteral("Is the budget approved?");
    card.receivedAt = kEnd - 60 * kMinute;
    card.rank = rank;
    card.gmail = GmailRef{};
    card.gmail->subject = QStringLiteral("Budget for May");
    card.gmail->account = kMe;
    return card;
}

// A reminder to raise `title` with Sam in the meeting, come (or not yet).
Loop meetingReminder(const QString& id, bool come = true) {
    // Marked as added by hand, a source that would not make an ask by itself; the reminder's
    // moment is what qualifies it. The moment came at the meeting's start, and without cameAt it
    // counts as not yet come.
    Loop card = test::loop(id, Loop::Kind::reminder, Loop::Source::added);
    card.counterpart = QStringLiteral("Sam Ortiz");
    card.counterpartEmail = QStringLiteral("sam@x.example");
    card.title = QStringLiteral("Ask about the offsite");
    card.receivedAt = kEnd - 120 * kMinute;
    ReminderRef ref;
    ref.moment = ReminderRef::Moment::meeting;
    if (come)
        ref.cameAt = kEnd - 30 * kMinute;
    card.reminder = ref;
    return card;
}

// A model with a fake judge and a recorder for notices. Tests set the probability, run the code,
// and then read `asked` for what went to the judge and `posted` for what the user would have been
// told. The lambdas capture `this`, so a world must stay where it was built.
struct SettledWorld : test::DecisionsMailWorld {
    // The judge's probability for whichever predicate it is asked.
    std::optional<double> probability = 0.9;
    std::vector<Notifier::Notification> posted;

    // The default time is 20 minutes after the end, past the 15 minutes the meeting-notes pass
    // waits before it asks.
    explicit SettledWorld(Timestamp now = kEnd + 20 * kMinute) : DecisionsMailWorld(kMe, now) {
        answers = [this] {
            QJsonArray list;
            // The name is copied from the latest request, so the same fake can answer for a reply
            // and for a reminder, whose predicates differ.
            const QString name = asked.back()["questions"].toArray().at(0).toObject().value("name").toString();
            // With no probability set the list stays empty, which stands for a judge that answered
            // without giving a verdict.
            if (probability)
                list.append(QJsonObject{{"type", "predicate"}, {"name", name}, {"probability", *probability}});
            return list;
        };
        listState(*model).notifier->deliver = [this](const Notifier::Notification& n) {
            posted.push_back(n);
        };
    }
    void at(Timestamp t) { coreState(*model).exactNow = t; }
    void consentVersion(std::optional<qint64> version) {
        coreState(*model).mutatePrefs([&](Preferences& p) { p.dataSharingVersion = version; });
    }
    // The list is shared with the service, whose server holds the lease of
    // the account's mail.
    void serverReadsMail() {
        // Three things together put the account's mail on the server: a consent version of at
        // least 8, a stored session, and a lease held by the server. Tests take one away to bring
        // the cards back to this Mac.
        consentVersion(9);
        // The API key is set along with the session so that a decisions client remains; another
        // test sets no secrets at all to get a world without one.
        sourcesState(*model).setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-test")},
                                         {QString(Keychain::brenvixSession), QStringLiteral("s")},
                                         {QString(Keychain::brenvixRenewal), test::storedRenewalText()}});
        // The lease runs until a day after the meeting's end, well past the world's clock, so it
        // is in force during the test.
        syncState(*model).setSourceLeases(
            {{QStringLiteral("google:") + kMe,
              SourceLease{false, QStringLiteral("server"), kEnd + 86400, true}}});
    }
    void remove(const QString& id) {
        coreState(*model).mutateLoops([&](std::vector<Loop>& loops) {
            std::erase_if(loops, [&](const Loop& l) { return l.id == id; });
        });
    }
    // Reads the candidates straight from the model, with no question to the judge, so tests can
    // check the choice apart from the verdict.
    std::vector<QString> candidateIDs() const { return test::ids(triage::settleCandidates(*model, budgetReview())); }
    QString predicate(std::size_t i) const {
        return asked.at(i)["questions"].toArray().at(0).toObject().value("name").toString();
    }
    // Returns whether the meeting was marked as done, not whether a card was closed. False means
    // the pass stopped early and the meeting is left for another look.
    bool apply(const SettledList& settled = kBudgetApproved) {
        const Meeting m = budgetReview();
        test::finish(triage::applySettled(*model, settled, m, meetingCheckKey(m)));
        return syncState(*model).settledChecks.contains(meetingCheckKey(m));
    }
};

// Each row changes one thing about a card that would otherwise qualify, so a failing row points to
// its rule. The bound is strict: a card received at the very end of the meeting is out, as is one
// received a second later.
TEST(SettledInMeetings, CandidatesAreOpenAsksOfOtherAttendeesBeforeTheEnd) {
    const struct {
        const char* name;
        Loop card;
        bool candidate;
    } cases[] = {
        {"a reply received before the end, address in another case", replyFrom("a", "DANA@acme.example"), true},
        {"received after the end", [] { Loop c = replyFrom("a", "dana@acme.example"); c.receivedAt = kEnd + 1; return c; }(),
         false},
        {"received at the end", [] { Loop c = replyFrom("a", "dana@acme.example"); c.receivedAt = kEnd; return c; }(),
         false},
        {"the user's own address", replyFrom("a", "me@acme.example"), false},
        {"not an attendee", replyFrom("a", "lee@y.example"), false},
        {"no address", [] { Loop c = replyFrom("a", "x"); c.counterpartEmail.reset(); return c; }(), false},
        {"a Slack follow-up",
         [] {
             Loop c = replyFrom("a", "sam@x.example");
             c.kind = Loop::Kind::followUp;
             c.source = Loop::Source::slack;
             return c;
         }(),
         true},
        {"a review is no ask", [] { Loop c = replyFrom("a", "sam@x.example"); c.kind = Loop::Kind::review; return c; }(),
         false},
        {"from GitHub", [] { Loop c = replyFrom("a", "sam@x.example"); c.source = Loop::Source::github; return c; }(),
         false},
        {"closed", [] { Loop c = replyFrom("a", "sam@x.example"); c.status = Loop::Status::done; return c; }(), false},
        {"a sample", [] { Loop c = replyFrom("a", "sam@x.example"); c.isDemo = true; return c; }(), false},
        {"a due meeting reminder, though added by hand", meetingReminder("a"), true},
        {"a reminder whose moment has not come", meetingReminder("a", false), false},
        {"a reminder for when they write",
         [] {
             // Its cameAt is still set, so the reminder is turned away for the kind of moment and
             // not for being early.
             Loop c = meetingReminder("a");
             c.reminder->moment = ReminderRef::Moment::theyWrite;
             return c;
         }(),
         false},
    };
    for (const auto& c : cases) {
        SettledWorld w;
        addLoop(*w.model, c.card);
        EXPECT_EQ(w.candidateIDs().size(), c.candidate ? 1u : 0u) << c.name;
        // These worlds have no lease, so no card may be counted as the server's, not even the ones
        // that qualify.
        EXPECT_FALSE(triage::serverHasSettleCandidates(*w.model, budgetReview())) << c.name;
    }
}

// In order the ranks are 0.9 (c1), 0.7 (c5), then 0.5 three times (c2, c3, c6). The three equal
// ones keep their list order, and c4 with 0.2 and c0 with 0.1 fall outside the five.
TEST(SettledInMeetings, TheFiveHighestRanksAreJudgedEqualRanksInListOrder) {
    SettledWorld w;
    const double ranks[] = {0.1, 0.9, 0.5, 0.5, 0.2, 0.7, 0.5};
    for (int i = 0; i < 7; ++i)
        addLoop(*w.model,
                replyFrom(QStringLiteral("c%1").arg(i), QStringLiteral("dana@acme.example"), ranks[i]));
    EXPECT_EQ(w.candidateIDs(), (std::vector<QString>{"c1", "c5", "c2", "c3", "c6"}));
    // At 0.1 no card closes, so the five questions counted below come from the limit alone.
    w.probability = 0.1;
    EXPECT_TRUE(w.apply());
    EXPECT_EQ(w.asked.size(), 5u);
}

// A card belongs either to this Mac or to the server, so the two checks must give opposite answers
// in each row. The notes are asked in both cases, because the server needs to know what was
// settled too.
TEST(SettledInMeetings, TheServersCardsAreAskedAboutButNotJudgedHere) {
    struct Case {
        const char* name;
        std::optional<qint64> consent;
        bool lease;
        bool onServer;
    } const cases[] = {
        {"consent 8: the server reads the mail", 8, true, true},
        {"consent 7", 7, true, false},
        {"no consent version", std::nullopt, true, false},
        {"consent 9, the lease this Mac's", 9, false, false},
    };
    for (const Case& c : cases) {
        SettledWorld w;
        w.serverReadsMail();
        // Runs after serverReadsMail, which sets consent 9, so that the row's own version is the
        // one that counts.
        w.consentVersion(c.consent);
        if (!c.lease) syncState(*w.model).setSourceLeases({});
        addLoop(*w.model, replyFrom("mail", "dana@acme.example"));
        EXPECT_EQ(w.candidateIDs().empty(), c.onServer) << c.name;
        EXPECT_EQ(triage::serverHasSettleCandidates(*w.model, budgetReview()), c.onServer) << c.name;
        EXPECT_TRUE(triage::shouldAskSettled(*w.model, budgetReview(), meetingCheckKey(budgetReview()))) << c.name;
        // What the meeting settled is kept for the server only from consent 8.
        EXPECT_TRUE(w.apply()) << c.name;
        const auto found = syncState(*w.model).meetingFindings.find(meetingCheckKey(budgetReview()));
        ASSERT_EQ(found != syncState(*w.model).meetingFindings.end(), c.onServer) << c.name;
        // The server's card costs no question here; a card that is this Mac's costs one.
        EXPECT_EQ(w.asked.size(), c.onServer ? 0u : 1u) << c.name;
        if (!c.onServer)
            continue;
        MeetingFindings expected;
        expected.title = QStringLiteral("Budget review");
        expected.start = kEnd - 30 * kMinute;
        expected.end = kEnd;
        expected.attendees = TextList{QStringLiteral("dana@acme.example"), QStringLiteral("sam@x.example")};
        expected.settled = {MeetingFindings::Outcome{QStringLiteral("Dana"), QStringLiteral("The May budget is approved.")}};
        // Compares the whole record, so a field added to the findings has to be filled in here as
        // well.
        EXPECT_EQ(found->second, expected) << c.name;
    }
}

TEST(SettledInMeetings, AMeetingIsKeyedByItsUidOrIdAndItsStart) {
    Meeting m = budgetReview();
    EXPECT_EQ(meetingCheckKey(m), QStringLiteral("uid-1@1799998200"));
    // The fraction is cut off and not rounded: 1799998200.75 still gives 1799998200. A start that
    // differs by less than a second thus keeps the same key.
    m.start = m.start + 0.75;
    EXPECT_EQ(meetingCheckKey(m), QStringLiteral("uid-1@1799998200"));
    // Moved by an hour, the meeting gets a new key (1799998200 + 3600 = 1800001800), so checks
    // recorded for the old time no longer apply to it.
    m.start = m.start + 3600;
    EXPECT_EQ(meetingCheckKey(m), QStringLiteral("uid-1@1800001800"));
    // Without a uid the meeting's id takes its place, which for this test meeting is its title.
    m.uid.reset();
    EXPECT_EQ(meetingCheckKey(m), QStringLiteral("Budget review@1800001800"));
}

// The first row is the working case and the others each alter one condition. The last row shows
// that the done mark is looked up by the full key: a mark under the same key plus "x" does not
// count.
TEST(SettledInMeetings, AskingNeedsTheAIAndACandidate) {
    const Meeting m = budgetReview();
    const QString key = meetingCheckKey(m);
    const struct {
        const char* name;
        std::function<void(SettledWorld&)> change;
        bool asks;
    } cases[] = {
        {"a candidate, the AI there", [](SettledWorld&) {}, true},
        {"no candidate", [&](SettledWorld& w) { w.remove(QStringLiteral("mail")); }, false},
        {"no consent", [](SettledWorld& w) { w.agree(false); }, false},
        {"no decisions client", [](SettledWorld& w) { sourcesState(*w.model).setSecrets({}); }, false},
        {"done already", [&](SettledWorld& w) { syncState(*w.model).settledChecks[key] = kEnd; }, false},
        {"another meeting is done",
         [&](SettledWorld& w) { syncState(*w.model).settledChecks[key + "x"] = kEnd; }, true},
    };
    for (const auto& c : cases) {
        SettledWorld w;
        // The card is added before the row's change, because one of the changes takes it away
        // again.
        addLoop(*w.model, replyFrom("mail", "dana@acme.example"));
        c.change(w);
        EXPECT_EQ(triage::shouldAskSettled(*w.model, m, key), c.asks) << c.name;
    }
}

// The bound is 0.8, with 0.8 itself enough to close. A reply also records that the user answered,
// while a reminder closes with its own wording and predicate and has no such outcome.
TEST(SettledInMeetings, ASureJudgeClosesWithUndoHistoryAndANotice) {
    struct Case {
        const char* name;
        Loop card;
        double probability;
        const char* resolution; // none: stays open
        const char* predicate;
        std::optional<Interaction::Outcome> outcome;
    } const cases[] = {
        {"0.79 leaves it open", replyFrom("mail", "dana@acme.example"), 0.79, nullptr, "settled_in_meeting",
         std::nullopt},
        {"0.8 closes a reply, answered", replyFrom("mail", "dana@acme.example"), 0.8, "Settled in “Budget review”",
         "settled_in_meeting", Interaction::Outcome::answered},
        {"a reminder is raised", meetingReminder("remind"), 0.95, "Raised in “Budget review”", "raised_in_meeting",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SettledWorld w;
        w.probability = c.probability;
        addLoop(*w.model, c.card);
        // Taken before the judge runs, so the undo at the end can be compared with the cards as
        // they were.
        const std::vector<Loop> before = test::cardsAsStored(*w.model);
        // True in the 0.79 row too: a clear answer finishes the meeting for this card, whether or
        // not it closes it.
        EXPECT_TRUE(w.apply()) << c.name;
        ASSERT_EQ(w.asked.size(), 1u) << c.name;
        EXPECT_EQ(w.predicate(0), QString::fromLatin1(c.predicate)) << c.name;
        // The record is kept per pair of meeting and card, joined by "|", so the same card can
        // still be judged for another meeting.
        EXPECT_TRUE(
            syncState(*w.model).settledAsked.contains(meetingCheckKey(budgetReview()) + u'|' + c.card.id))
            << c.name;
        const Loop& now = *findLoop(*w.model, c.card.id);
        // Asked once per meeting: a second look asks nothing.
        test::finish(triage::closeSettled(*w.model, kBudgetApproved, budgetReview(), meetingCheckKey(budgetReview())));
        EXPECT_EQ(w.asked.size(), 1u) << c.name;
        if (!c.resolution) {
            // The second look used the same verdict source, and the card is still open after it,
            // with no notice sent.
            EXPECT_EQ(now.status, Loop::Status::open) << c.name;
            EXPECT_TRUE(w.posted.empty()) << c.name;
            continue;
        }
        const QString resolution = QString::fromUtf8(c.resolution);
        EXPECT_EQ(now.status, Loop::Status::done) << c.name;
        EXPECT_EQ(now.resolution, resolution) << c.name;
        ASSERT_EQ(listState(*w.model).activity().size(), 1u) << c.name;
        // A copy and not a reference, because the undo below takes the entry out of the list and
        // its ID is still needed afterwards.
        const Activity entry = listState(*w.model).activity().back();
        EXPECT_EQ(entry.kind, Activity::Kind::closedOnItsOwn) << c.name;
        EXPECT_EQ(entry.text, resolution) << c.name;
        ASSERT_TRUE(coreState(*w.model).toast()) << c.name;
        EXPECT_EQ(coreState(*w.model).toast()->text, resolution) << c.name;
        // The toast carries the ID of the history entry, which links the undo offered there to the
        // entry it has to remove.
        EXPECT_EQ(coreState(*w.model).toast()->logged, TextList{entry.id}) << c.name;
        ASSERT_EQ(w.posted.size(), 1u) << c.name;
        EXPECT_EQ(w.posted[0].identifier, c.card.id) << c.name;
        EXPECT_EQ(w.posted[0].kind, NotifierKind::fromMeetings) << c.name;
        EXPECT_EQ(w.posted[0].weight, Notifier::Weight::news) << c.name;
        // Undo brings the card back and takes the history entry away.
        EXPECT_TRUE(test::undoPutsBack(*w.model, before)) << c.name;
        EXPECT_TRUE(std::ranges::none_of(listState(*w.model).activity(), [&](const Activity& a) {
            return a.id == entry.id;
        })) << c.name;
    }
}

// The title names the person and the card only when the simple window is on and the classic look
// is off. In the other styles it names the meeting.
TEST(SettledInMeetings, TheNoticeFollowsTheWindowStyleAndTheMutedKind) {
    struct Case {
        const char* name;
        bool simple, classic, muted;
        const char* title; // none: nothing posted
    } const cases[] = {
        {"the full style", false, false, false, "Settled in Budget review"},
        {"the simple window", true, false, false, "Dana · Budget"},
        {"the simple window in the classic look", true, true, false, "Settled in Budget review"},
        {"muted", false, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SettledWorld w;
        coreState(*w.model).mutatePrefs([&](Preferences& p) {
            p.simpleWindow = c.simple;
            p.classicLook = c.classic;
        });
        if (c.muted)
            listState(*w.model).notifier->muted = [] {
                return std::set<NotifierKind>{NotifierKind::fromMeetings};
            };
        addLoop(*w.model, replyFrom("mail", "dana@acme.example"));
        EXPECT_TRUE(w.apply()) << c.name;
        // Muted or not, the card closes with its toast.
        EXPECT_EQ(findLoop(*w.model, "mail")->status, Loop::Status::done) << c.name;
        EXPECT_TRUE(coreState(*w.model).toast()) << c.name;
        // An ASSERT, since posted[0] is read next; in the muted row the list has to be empty.
        ASSERT_EQ(w.posted.size(), c.title ? 1u : 0u) << c.name;
        if (c.title) {
            EXPECT_EQ(w.posted[0].title, QString::fromUtf8(c.title)) << c.name;
        }
    }
}

// The cards differ in rank, 0.9 and 0.5, so "first" is sure to be asked before "second", and the
// failure falls on the second question.
TEST(SettledInMeetings, AJudgeThatGivesNothingStopsThePassAndLeavesTheMeetingOpen) {
    SettledWorld w;
    addLoop(*w.model, replyFrom("first", "dana@acme.example", 0.9));
    addLoop(*w.model, replyFrom("second", "sam@x.example", 0.5));
    w.probability = 0.1;
    // Runs while a question is being answered, when that question is already counted in `asked`.
    // The first one therefore gets 200 and the second 400.
    w.whileAnswering = [&] { w.status = w.asked.size() == 2 ? 400 : 200; };
    EXPECT_FALSE(w.apply());
    // The answered pair is remembered even though the pass stopped. That is what saves the first
    // card from being asked about again.
    EXPECT_EQ(syncState(*w.model).settledAsked.order(), TextList{meetingCheckKey(budgetReview()) + "|first"});
    // Next time only the pair not answered is asked, and the meeting is done.
    w.whileAnswering = {};
    w.status = 200;
    EXPECT_TRUE(w.apply());
    // Two questions from the first pass and one from the second. Had the first pair been
    // forgotten, this would be 4.
    EXPECT_EQ(w.asked.size(), 3u);
    EXPECT_TRUE(syncState(*w.model).settledAsked.contains(meetingCheckKey(budgetReview()) + "|second"));
    // The stored value is the meeting's end, not the time of the check. The clean-up tested at the
    // end of this file goes by that value.
    EXPECT_EQ(syncState(*w.model).settledChecks.at(meetingCheckKey(budgetReview())), kEnd);
}

// The judge gives its usual 0.9, enough to close the card, but the card it was asked about is no
// longer the same when the answer arrives. The code must look it up again and compare before it
// acts.
TEST(SettledInMeetings, ACardThatChangedWhileJudgedStaysOpen) {
    const struct {
        const char* name;
        std::function<void(SettledWorld&)> meanwhile;
    } cases[] = {
        {"a newer message",
         [](SettledWorld& w) { changeLoop(*w.model, "mail", [](Loop& l) { l.receivedAt = kEnd + 60; }); }},
        {"closed by the user", [](SettledWorld& w) { closeLoop(*w.model, "mail", "Done", false, false); }},
        {"removed", [](SettledWorld& w) { w.remove("mail"); }},
    };
    for (const auto& c : cases) {
        SettledWorld w;
        addLoop(*w.model, replyFrom("mail", "dana@acme.example"));
        w.whileAnswering = [&] { c.meanwhile(w); };
        // A changed card does not keep the meeting open: the judge did answer, so there is nothing
        // left to ask.
        EXPECT_TRUE(w.apply()) << c.name;
        const Loop* card = findLoop(*w.model, "mail");
        // The card may be gone in the last row, so null passes. In the row where the user closed
        // it, the card is done but must keep the user's resolution.
        EXPECT_TRUE(!card || card->resolution != QStringLiteral("Settled in “Budget review”")) << c.name;
        EXPECT_TRUE(w.posted.empty()) << c.name;
    }
}

TEST(SettledInMeetings, TheJudgesInputNamesTheMeetingTheOutcomesAndTheAsk) {
    // Both stay pinned for the whole test, since the expected text has an English weekday and
    // month. The start is 07:30 UTC, or 02:30 in New York; in a zone eight hours behind UTC it
    // would still be Thursday, January 14.
    const test::ScopedLocale locale;
    const test::ScopedTimeZone zone("America/New_York");
    const SettledList two{{"Dana", "The May budget is approved."}, {"Sam", "The offsite moves to June."}};
    const QString head = QStringLiteral(
        "In the meeting “Budget review” on Friday, January 15, the user's notes say this was settled:\n"
        "- Dana: The May budget is approved.\n- Sam: The offsite moves to June.\n\n");
    Loop followUp = replyFrom("f", "dana@acme.example");
    // Without a Gmail subject and without a message, the preview is the only text left to quote.
    // The kind also turns the sentence round: here the user asked Dana.
    followUp.kind = Loop::Kind::followUp;
    followUp.gmail.reset();
    followUp.message.reset();
    followUp.preview = QStringLiteral("Did you sign?");
    Loop long_ = replyFrom("l", "dana@acme.example");
    long_.gmail.reset();
    // 1999 letters plus " bcd" make 2003 characters. The cut at 2000 leaves the letters and one
    // space; the space is dropped before the "…", so 1999 letters and the sign remain.
    long_.message = QString(1999, u'a') + QStringLiteral(" bcd");
    const struct {
        const char* name;
        Loop card;
        SettledList settled;
        QString expected;
    } cases[] = {
        {"a reply: subject and message", replyFrom("r", "dana@acme.example"), two,
         head + "What Dana Reyes asked the user before the meeting, still unanswered:\n---\n"
                "Budget for May\n\nIs the budget approved?\n---"},
        {"a follow-up: its preview", followUp, two,
         head + "What the user asked Dana Reyes before the meeting, still unanswered:\n---\nDid you sign?\n---"},
        {"a reminder: its title", meetingReminder("m"), two,
         head + "What the user meant to bring up with Sam Ortiz in the meeting:\n---\nAsk about the offsite\n---"},
        {"cut at 2000 characters, no outcomes", long_, {},
         "In the meeting “Budget review” on Friday, January 15, the user's notes say this was settled:\n\n\n"
         "What Dana Reyes asked the user before the meeting, still unanswered:\n---\n" +
             QString(1999, u'a') + "…\n---"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(triage::settleDecisionInput(c.card, budgetReview(), c.settled), c.expected) << c.name;
}

// The meeting-notes pass over a fake calendar read and a fake notes service.
struct PassWorld : SettledWorld {
    // Starts with one meeting that has ended. Tests add to the list or empty it before the pass,
    // and the fake calendar reads it at the time of the call.
    std::vector<Meeting> meetings{budgetReview()};
    // What the notes answer: none is "nothing settled"; an error fails.
    std::function<std::expected<std::optional<QString>, RequestError>()> answer = [] {
        return std::optional<QString>{};
    };
    std::function<void()> whileAsked;
    std::vector<QString> questions;

    explicit PassWorld(Timestamp now) : SettledWorld(now) {
        // Its promises were found already: only what it settled is asked.
        dayState(*model).promiseChecks[meetingCheckKey(budgetReview())] =
            PromiseCheck{kEnd + kMinute, true, kEnd};
        // The maker is set for the whole process and captures `this`, so the destructor has to
        // clear it; otherwise a later test would call into a world that is gone.
        setCalendarClientMaker([this](const GoogleAccount& a) { return std::make_shared<PassCalendar>(a, this); });
        dayState(*model).setGranolaConnected(true);
        dayState(*model).granola = std::make_shared<GranolaNotes>(
            [this](QString q) -> QCoro::Task<std::expected<std::optional<QString>, RequestError>> {
                // The question is recorded first, then the hook runs, then the answer is made. A
                // hook can therefore change the clock or the connection while the question is
                // still open.
                questions.push_back(q);
                if (whileAsked) whileAsked();
                co_return answer();
            });
        addLoop(*model, replyFrom("mail", "dana@acme.example"));
    }
    // Clears the global maker before the members it reaches through `this` are destroyed.
    ~PassWorld() { setCalendarClientMaker({}); }
    // One step of the sync cycle, however soon after the last.
    void pass() {
        // A pass that follows too soon after the last one would be skipped. Forgetting the last
        // scan leaves the meeting's own times to decide.
        dayState(*model).lastPromiseScan.reset();
        test::finish(triage::findPromisesInMeetings(*model));
    }
    // The settled questions asked.
    std::vector<QString> settledAsked() const {
        // A meeting with no promise check on record may also be asked about promises, so tests
        // that add meetings count only the questions with the settled wording.
        std::vector<QString> settled;
        std::ranges::copy_if(questions, std::back_inserter(settled),
                             [](const QString& q) { return q.contains(u"SETTLED |"); });
        return settled;
    }
    // The calendar gives the world's meetings.
    struct PassCalendar : CalendarClient {
        PassCalendar(const GoogleAccount& a, PassWorld* w) : CalendarClient(a), world(w) {}
        QCoro::Task<std::expected<std::vector<Meeting>, RequestError>> meetingsEnded(Timestamp, Timestamp) const override {
            // A copy: the task would move a member given as it is.
            std::vector<Meeting> copy = world->meetings;
            co_return copy;
        }
        PassWorld* world;
    };
    // Gives the stored value and not just a yes or no, so tests can also check that it is the
    // meeting's end.
    std::optional<Timestamp> done() const {
        const auto it = syncState(*model).settledChecks.find(meetingCheckKey(budgetReview()));
        return it == syncState(*model).settledChecks.end() ? std::nullopt : std::optional(it->second);
    }
};

// Moves one world's clock through both looks. The notes answer "nothing settled" each time, which
// is taken as final only at the second look, since the notes may not be ready at the first.
TEST(MeetingNotesPass, AMeetingIsAskedAfter15MinutesAndOnceMoreAfterTwoHours) {
    PassWorld w(kEnd + 10 * kMinute);
    w.pass();
    EXPECT_TRUE(w.questions.empty()) << "10 minutes after the end";
    w.at(kEnd + 15 * kMinute);
    w.pass();
    ASSERT_EQ(w.questions.size(), 1u) << "15 minutes after the end";
    // The calendar's copy, without the user among the guests.
    const Meeting meeting = google::mergedMeetings(std::vector<std::vector<Meeting>>{{budgetReview()}},
                                                   allOwnAddresses(*w.model))
                                .at(0);
    EXPECT_EQ(w.questions[0], GranolaNotes::settledQuestion(meeting.title, meeting.start, meeting.attendees));
    // The retry is counted from the meeting's end: 120 minutes after it, although the question was
    // asked at 15 minutes.
    EXPECT_EQ(syncState(*w.model).settledRetryAt.at(meetingCheckKey(budgetReview())), kEnd + 120 * kMinute);
    EXPECT_FALSE(w.done());
    w.at(kEnd + 119 * kMinute);
    w.pass();
    EXPECT_EQ(w.questions.size(), 1u) << "before the retry time";
    w.at(kEnd + 120 * kMinute);
    w.pass();
    EXPECT_EQ(w.questions.size(), 2u) << "at the retry time";
    EXPECT_EQ(w.done(), kEnd);
    w.pass();
    EXPECT_EQ(w.questions.size(), 2u) << "done";
    // Nothing was settled, so the judge had nothing to weigh and got no question, although a
    // candidate card was there.
    EXPECT_TRUE(w.asked.empty());
}

// At 180 minutes the retry time of 120 minutes has already passed, so the first empty answer is
// also the last and no retry is stored.
TEST(MeetingNotesPass, NothingSettledThreeHoursAfterTheEndIsDoneAtOnce) {
    PassWorld w(kEnd + 180 * kMinute);
    w.pass();
    EXPECT_EQ(w.questions.size(), 1u);
    EXPECT_EQ(w.done(), kEnd);
    EXPECT_TRUE(syncState(*w.model).settledRetryAt.empty());
}

TEST(MeetingNotesPass, AnAnswerIsParsedAndJudgedWhileTheServiceIsConnected) {
    for (const bool disconnects : {false, true}) {
        PassWorld w(kEnd + 20 * kMinute);
        w.answer = [] { return std::optional<QString>(QStringLiteral("SETTLED | Dana | approved")); };
        // The connection is lost while the question is open, and the answer still comes back. It
        // must be dropped: no judging, no closed card and no done mark.
        if (disconnects) w.whileAsked = [&] { dayState(*w.model).setGranolaConnected(false); };
        w.pass();
        EXPECT_EQ(w.asked.size(), disconnects ? 0u : 1u) << disconnects;
        EXPECT_EQ(w.done().has_value(), !disconnects) << disconnects;
        EXPECT_EQ(findLoop(*w.model, "mail")->status, disconnects ? Loop::Status::open : Loop::Status::done)
            << disconnects;
    }
}

// The second meeting would be asked next, so a total of one question shows that the pass ended at
// the failure.
TEST(MeetingNotesPass, AFailedQuestionIsAProblemAndEndsThePass) {
    PassWorld w(kEnd + 20 * kMinute);
    Meeting second = budgetReview();
    second.uid = QStringLiteral("uid-2");
    w.meetings.push_back(second);
    w.answer = [] {
        return std::unexpected(RequestError{APIError::of(APIError::Kind::notConnected, QStringLiteral("Granola"))});
    };
    w.pass();
    EXPECT_EQ(w.questions.size(), 1u);
    // Neither a retry nor a done mark is set, so the meeting is not held back and the next pass
    // can ask it again.
    EXPECT_TRUE(syncState(*w.model).settledRetryAt.empty() && !w.done());
    EXPECT_TRUE(listState(*w.model).lastError());
    EXPECT_EQ(listState(*w.model).lastErrorSource, (ErrorSource{ErrorSource::Kind::granola, {}}));
    // The running flag has to be cleared on the failure path too. Left set, it would keep every
    // later pass from starting, as the case "a pass already running" shows.
    EXPECT_FALSE(dayState(*w.model).findingPromises);
}

TEST(MeetingNotesPass, TwoMinutesGoneTheMeetingsLeftWaitForTheNextPass) {
    // The limit is 120 s with the bound included: at 119 s the second meeting is still asked
    // about, at 120 s it has to wait.
    for (const double taken : {119.0, 120.0}) {
        PassWorld w(kEnd + 20 * kMinute);
        Meeting second = budgetReview();
        second.uid = QStringLiteral("uid-2");
        w.meetings.push_back(second);
        const Timestamp began = coreState(*w.model).exactNow;
        // Sets the clock to a fixed moment counted from the start, so further questions in the
        // same pass do not add more time.
        w.whileAsked = [&] { w.at(began + taken); };
        w.pass();
        EXPECT_EQ(w.settledAsked().size(), taken < 120 ? 2u : 1u) << taken;
        EXPECT_FALSE(dayState(*w.model).findingPromises) << taken;
    }
}

// The same meeting is recognised by its key. An exact copy has the same key and is asked about
// once; moved by 60 s it has another start, thus another key, and counts as a second meeting.
TEST(MeetingNotesPass, RunsOnlyConnectedWithConsentOutOfDemoAndTakesAMeetingOnce) {
    const struct {
        const char* name;
        std::function<void(PassWorld&)> change;
        std::size_t asked;
    } cases[] = {
        {"the same meeting read twice", [](PassWorld& w) { w.meetings.push_back(budgetReview()); }, 1},
        {"the same meeting moved",
         [](PassWorld& w) {
             Meeting moved = budgetReview();
             moved.start = moved.start + 60;
             w.meetings.push_back(moved);
         },
         2},
        {"not connected", [](PassWorld& w) { dayState(*w.model).setGranolaConnected(false); }, 0},
        {"no consent", [](PassWorld& w) { w.agree(false); }, 0},
        {"demo mode",
         [](PassWorld& w) { coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; }); }, 0},
        {"a pass already running", [](PassWorld& w) { dayState(*w.model).findingPromises = true; }, 0},
    };
    for (const auto& c : cases) {
        PassWorld w(kEnd + 20 * kMinute);
        // Applied after the world is set up and before the pass, so each row departs from a state
        // in which the pass would ask.
        c.change(w);
        w.pass();
        EXPECT_EQ(w.settledAsked().size(), c.asked) << c.name;
    }
}

// The world stands 200 hours after the meeting's end, so the records are judged by the ends given
// here and the clock stays fixed for the whole pass.
TEST(MeetingNotesPass, ForgetsChecksAndFindingsOf98HoursAgo) {
    PassWorld w(kEnd + 200 * 3600);
    // 98 hours are 98 x 3600 = 352,800 s. A record whose end lies exactly on this edge is
    // forgotten; one second later it is kept.
    const Timestamp edge = coreState(*w.model).exactNow - 352'800;
    auto& sync = syncState(*w.model);
    sync.settledChecks = {{"old", edge}, {"kept", edge + 1}};
    MeetingFindings old;
    old.end = edge;
    MeetingFindings kept;
    kept.end = edge + 1;
    sync.meetingFindings = {{"old", old}, {"kept", kept}};
    // Promise checks go by their meeting's end, not by when they were made.
    dayState(*w.model).promiseChecks = {{"old", PromiseCheck{edge + 1, true, edge}},
                                        {"kept", PromiseCheck{edge, true, edge + 1}}};
    // With no meetings the pass has nothing to ask and adds no records of its own, so the lists
    // below show the clean-up alone.
    w.meetings.clear();
    w.pass();
    // Works for each of the three maps, whose value types differ; only the keys are compared.
    const auto keys = [](const auto& map) {
        std::vector<QString> k;
        for (const auto& [key, value] : map)
            k.push_back(key);
        return k;
    };
    EXPECT_EQ(keys(sync.settledChecks), std::vector<QString>{"kept"});
    EXPECT_EQ(keys(sync.meetingFindings), std::vector<QString>{"kept"});
    EXPECT_EQ(keys(dayState(*w.model).promiseChecks), std::vector<QString>{"kept"});
}

} // namespace
} // namespace brx::settled_in_meetings
