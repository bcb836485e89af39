// Answering an invitation card: the answer waits out its 8 seconds on the
// card, then goes once through a test double of the account's calendar;
// what the card and the user see on success and on each kind of failure.

#include "triage/InvitationAnswer.h"
#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "model/Activity.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"

#include "google/CalendarClient.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "sending/SendLoop.h"
#include "shell/TickSteps.h"
#include "tests/support/ActingModel.h"
#include "tests/support/SoundRecorder.h"
#include "tests/support/Text.h"
#include "ui/Sounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace brx::invitation_answer {
namespace {

using test::q;
using test::t0;

const QString kCard = QStringLiteral("invite:me@acme.com:ev1");

// One call to the calendar. The account is kept along with the event, so a test can tell which
// account's client was used.
struct Asked {
    QString account;
    QString eventId;
    RSVP answer;
};

// A calendar that keeps every answer it is asked and gives `result`.
class AnsweringCalendar : public CalendarClient {
  public:
    AnsweringCalendar(GoogleAccount account, std::vector<Asked>* asked, std::expected<void, RequestError> result)
        : CalendarClient(std::move(account)), asked_(asked), result_(std::move(result)) {}
    // Records the call before giving the result, so a failing answer counts as asked too. That is
    // how the tests prove that failures are not retried.
    Written<void> respond(QString eventId, RSVP answer) const override {
        asked_->push_back(Asked{account().email.value_or(QString()), eventId, answer});
        co_return result_;
    }

  private:
    // Not owned: it points to the list in AnswerWorld, which has to outlive the calendar.
    std::vector<Asked>* asked_;
    std::expected<void, RequestError> result_;
};

Loop invitationCard(const QString& id = kCard) {
    Loop card;
    card.id = id;
    card.source = Loop::Source::calendar;
    card.kind = Loop::Kind::review;
    card.title = QStringLiteral("Design review");
    card.counterpart = QStringLiteral("Dana Reyes");
    card.counterpartEmail = QStringLiteral("dana@acme.com");
    card.rank = 1;
    return card;
}

struct AnswerWorld : test::ActingModel {
    std::vector<Asked> asked;
    QStringList played;

    // Without an argument the result holds success, so a test passes one only to make the calendar
    // fail.
    explicit AnswerWorld(std::expected<void, RequestError> result = {}) {
        // Each client gets its own copy of the result, but all write to this world's list. Because
        // the maker captures this, it must not be called once the world is gone.
        setCalendarClientMaker([this, result](const GoogleAccount& account) {
            return std::make_shared<AnsweringCalendar>(account, &asked, result);
        });
        Sounds::shared().setSink(std::make_unique<test::SoundRecorder>(&played));
        Loop other = invitationCard(QStringLiteral("invite:me@acme.com:ev2"));
        // The second card gives the focus somewhere to go when the first one is answered.
        coreState(*model).setLoops({invitationCard(), other});
        coreState(*model).setFocusedLoopID(kCard);
    }
    ~AnswerWorld() {
        // The maker is shared beyond this object and captures it, so it is removed here; otherwise
        // the next test could write into a destroyed world.
        setCalendarClientMaker({});
        Sounds::shared().setSink(std::make_unique<test::SoundRecorder>(&played));
    }
    // Gives a reference into the model's list and expects the card to be there. It can go stale
    // when cards are added or replaced, so it is best read at once.
    const Loop& card(const QString& id = kCard) const { return *findLoop(*model, id); }
    // The tick at `seconds` after the start.
    void tickAt(double seconds) {
        // The clock moves first, because startHeldSends compares the cards' send times with it. No
        // real time passes in these tests.
        coreState(*model).exactNow = t0 + seconds;
        shell::startHeldSends(*model);
    }
    QString problem() const { return listState(*model).lastError().value_or(QString()); }
};

TEST(InvitationAnswer, AnAnswerWaitsEightSecondsAndUndoSendsNothing) {
    AnswerWorld w;
    // A failed earlier answer stays marked while the new one counts down.
    changeLoop(*w.model, kCard, [](Loop& l) { l.sendFailedAt = t0 - 60; });
    triage::queueInvitationAnswer(*w.model, kCard, RSVP::accepted);
    const Loop& queued = w.card();
    // The old failure mark is not cleared by queueing, only the state of the new countdown is set.
    EXPECT_EQ(queued.sendFailedAt, t0 - 60);
    EXPECT_EQ(queued.status, Loop::Status::sending);
    EXPECT_EQ(queued.rsvp, RSVP::accepted);
    EXPECT_EQ(queued.sendAt, t0 + 8.0);
    EXPECT_FALSE(queued.sendInterrupted || queued.sendStartedAt);
    // The focus leaves the card as soon as the answer is queued, without waiting for the 8
    // seconds.
    EXPECT_EQ(coreState(*w.model).focusedLoopID(), std::optional(q("invite:me@acme.com:ev2")));
    EXPECT_EQ(w.played, QStringList{q("send")});

    // A second press while it counts down changes nothing and plays nothing.
    coreState(*w.model).exactNow = t0 + 3;
    // The card is already in the sending state, so a different answer neither replaces the first
    // nor restarts the countdown; the time stays at t0 + 8, not t0 + 11.
    triage::queueInvitationAnswer(*w.model, kCard, RSVP::declined);
    EXPECT_EQ(w.card().rsvp, RSVP::accepted);
    EXPECT_EQ(w.card().sendAt, t0 + 8.0);
    EXPECT_EQ(w.played.size(), 1);

    // Undone at 7.9 s: open again, no answer kept, nothing asked later.
    w.tickAt(7.9);
    sending::undoSend(*w.model, kCard);
    EXPECT_EQ(w.card().status, Loop::Status::open);
    EXPECT_FALSE(w.card().rsvp);
    // Well past the original 8 seconds, which shows that undoing removed the pending answer
    // instead of just delaying it.
    w.tickAt(20);
    EXPECT_TRUE(w.asked.empty());
}

TEST(InvitationAnswer, AtEightSecondsTheAnswerIsAskedOnceAndTheCardCloses) {
    // Each answer has two wordings: one for the card's resolution and the toast, and one for the
    // activity log, where the choice is named as the button would be ("Accept").
    const struct {
        RSVP answer;
        const char* closed;
        const char* activity;
    } rows[] = {
        {RSVP::accepted, "Accepted", "Accept"},
        {RSVP::tentative, "Answered maybe", "Maybe"},
        {RSVP::declined, "Declined", "Decline"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.closed);
        AnswerWorld w;
        // Puts a sending problem in place first, so the last check can see a successful answer
        // clear it.
        recordProblem(*w.model, q("Didn't send. Earlier."),
                      ErrorSource{ErrorSource::Kind::sending, QString()});
        triage::queueInvitationAnswer(*w.model, kCard, r.answer);
        w.tickAt(7.9);
        EXPECT_TRUE(w.asked.empty());
        w.tickAt(8);
        // A later tick finds the card done and must not ask again; the single entry checked next
        // depends on that.
        w.tickAt(30);
        ASSERT_EQ(w.asked.size(), 1u);
        EXPECT_EQ(w.asked[0].account, q("me@acme.com"));
        EXPECT_EQ(w.asked[0].eventId, q("ev1"));
        EXPECT_EQ(w.asked[0].answer, r.answer);
        EXPECT_EQ(w.card().status, Loop::Status::done);
        EXPECT_EQ(w.card().resolution, q(r.closed));
        ASSERT_TRUE(coreState(*w.model).toast());
        EXPECT_EQ(coreState(*w.model).toast()->text, q(r.closed));
        // Once the calendar has the answer there is nothing left to hold back, so the toast offers
        // no undo.
        EXPECT_FALSE(coreState(*w.model).toast()->undo);
        ASSERT_FALSE(listState(*w.model).activity().empty());
        EXPECT_EQ(listState(*w.model).activity().back().kind, Activity::Kind::answered);
        EXPECT_EQ(listState(*w.model).activity().back().text, q(r.activity));
        // Sending works again: the earlier sending problem is cleared.
        EXPECT_TRUE(w.problem().isEmpty());
    }
}

TEST(InvitationAnswer, AFailedAnswerLeavesTheCardOpenWithItsProblem) {
    const QString reconnect = QStringLiteral(
        "Brenvix can't answer invitations yet: your Google connection only lets it read your calendar. "
        "Reconnect Google in Settings \u2192 Accounts to allow it.");
    // An empty problem stands for the general sentence followed by the error's own description.
    // Only a 403 whose body holds one of the two known markers gets the advice to reconnect. The
    // markers must match in case, so "insufficientpermissions" falls back to the general sentence,
    // as does a 403 with the reason "forbidden".
    const struct {
        const char* name;
        RequestError error;
        QString problem;
    } rows[] = {
        {"403 token scope",
         APIError::http(q("Google Calendar"), 403, q(R"({"error":{"status":"PERMISSION_DENIED","details":[)"
                                                      R"({"reason":"ACCESS_TOKEN_SCOPE_INSUFFICIENT"}]}})")),
         reconnect},
        {"403 insufficient permissions",
         APIError::http(q("Google Calendar"), 403, q(R"({"error":{"errors":[{"reason":"insufficientPermissions"}]}})")),
         reconnect},
        {"403 without a marker",
         APIError::http(q("Google Calendar"), 403, q(R"({"error":{"errors":[{"reason":"forbidden"}]}})")),
         QString()},
        {"a marker in another case", APIError::http(q("Google Calendar"), 403, q("insufficientpermissions")),
         QString()},
        {"no longer a guest",
         APIError::of(APIError::Kind::badResponse, q("You're not a guest on this invitation anymore")), QString()},
        {"lost connection after the request went",
         HttpError{HttpError::Kind::connectionLost, q("The connection to www.googleapis.com broke.")}, QString()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString problem =
            r.problem.isEmpty() ? QStringLiteral("Couldn't answer the invitation: ") + describe(r.error) : r.problem;
        // Checks the wording on its own before the full run, so a wrong sentence can be told apart
        // from a card that ended in the wrong state.
        EXPECT_EQ(triage::inviteAnswerProblemText(r.error), problem);

        AnswerWorld w{std::unexpected(r.error)};
        triage::queueInvitationAnswer(*w.model, kCard, RSVP::accepted);
        w.tickAt(8);
        // Far beyond the countdown: a failed answer is not tried again by itself, and the user has
        // to press once more.
        w.tickAt(60);
        // Asked once, even when the request may have reached the calendar.
        EXPECT_EQ(w.asked.size(), 1u);
        const Loop& card = w.card();
        EXPECT_EQ(card.status, Loop::Status::open);
        // All three are cleared together. A send time left behind could look like a pending answer
        // to a later tick, and a kept answer would show a choice the calendar never confirmed.
        EXPECT_FALSE(card.rsvp || card.sendAt || card.sendStartedAt);
        EXPECT_EQ(w.problem(), problem);
        // Nothing was answered, so the history gets no entry.
        EXPECT_TRUE(listState(*w.model).activity().empty());
    }
    // The not-a-guest row reads as the calendar's own sentence.
    EXPECT_EQ(triage::inviteAnswerProblemText(
                  APIError::of(APIError::Kind::badResponse, q("You're not a guest on this invitation anymore"))),
              QStringLiteral("Couldn't answer the invitation: ") +
                  describe(APIError::of(APIError::Kind::badResponse, q("You're not a guest on this invitation anymore"))));
}

TEST(InvitationAnswer, WithTheRealCalendarOfAnAccountThatReachesNothingTheCardComesBackOpenWithAProblem) {
    AnswerWorld w;
    // Takes the test double away, so the tick builds an ordinary calendar client for the account.
    setCalendarClientMaker({});
    triage::queueInvitationAnswer(*w.model, kCard, RSVP::accepted);
    w.tickAt(8);
    EXPECT_EQ(w.card().status, Loop::Status::open);
    // Along with the toast check below, this guards against showing success before the request has
    // really ended.
    EXPECT_NE(w.card().resolution, q("Accepted"));
    EXPECT_FALSE(w.card().rsvp);
    EXPECT_TRUE(w.problem().startsWith(u"Couldn't answer the invitation: "));
    // A toast is allowed here, as long as it does not claim the answer went through.
    if (coreState(*w.model).toast()) {
        EXPECT_NE(coreState(*w.model).toast()->text, q("Accepted"));
    }
}

TEST(InvitationAnswer, NothingGoesForAnUnknownAccountOrAnotherCard) {
    // A card of an account no longer connected, and one whose id has no event.
    for (const char* id : {"invite:old@acme.com:ev1", "invite:me@acme.com:"}) {
        SCOPED_TRACE(id);
        AnswerWorld w;
        addLoop(*w.model, invitationCard(q(id)));
        triage::queueInvitationAnswer(*w.model, q(id), RSVP::declined);
        EXPECT_EQ(w.card(q(id)).status, Loop::Status::sending);
        w.tickAt(8);
        EXPECT_TRUE(w.asked.empty());
        EXPECT_EQ(w.card(q(id)).status, Loop::Status::open);
        EXPECT_FALSE(w.card(q(id)).rsvp);
        EXPECT_TRUE(w.problem().isEmpty());
    }
    // The account part is matched in any case.
    {
        AnswerWorld w;
        const QString id = q("invite:Me@Acme.com:ev9");
        addLoop(*w.model, invitationCard(id));
        triage::queueInvitationAnswer(*w.model, id, RSVP::accepted);
        w.tickAt(8);
        ASSERT_EQ(w.asked.size(), 1u);
        EXPECT_EQ(w.asked[0].eventId, q("ev9"));
    }
    // Only open calendar cards take an answer; with soft sounds off none plays.
    AnswerWorld w;
    Loop mail = test::gmailReply(q("gmail:1"), q("Sure"));
    Loop done = invitationCard(q("invite:me@acme.com:ev3"));
    done.status = Loop::Status::done;
    addLoop(*w.model, mail);
    addLoop(*w.model, done);
    // Three refusals: a card from mail, a calendar card already done, and an id with no card at
    // all. None changes state, and none plays the sound, which belongs to an accepted press.
    for (const QString& id : {q("gmail:1"), q("invite:me@acme.com:ev3"), q("gone")})
        triage::queueInvitationAnswer(*w.model, id, RSVP::accepted);
    EXPECT_EQ(w.card(q("gmail:1")).status, Loop::Status::open);
    EXPECT_EQ(w.card(q("invite:me@acme.com:ev3")).status, Loop::Status::done);
    EXPECT_FALSE(w.card(q("invite:me@acme.com:ev3")).rsvp);
    EXPECT_TRUE(w.played.isEmpty());
    Preferences prefs = coreState(*w.model).prefs();
    prefs.softSounds = false;
    coreState(*w.model).setPrefs(prefs);
    // The answer is queued as usual; the preference silences the sound and nothing else.
    triage::queueInvitationAnswer(*w.model, kCard, RSVP::accepted);
    EXPECT_EQ(w.card().status, Loop::Status::sending);
    EXPECT_TRUE(w.played.isEmpty());
}

} // namespace
} // namespace brx::invitation_answer
