// The send road: the sentences of failed sends, how a send ends, taking a
// send back, the user's own Slack replies, and the spine that hands a card
// to its channel once its undo window has ended.

#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/Problems.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/AgentDraft.h"
#include "model/records/DemoDay.h"
#include "model/records/Interaction.h"
#include "model/records/SendReport.h"
#include "model/records/TimeProposal.h"

#include "slack/OwnSlackReply.h"
#include "sending/PerformSend.h"
#include "sending/SendChannels.h"
#include "sending/SendFailure.h"
#include "sending/SendLoop.h"
#include "sending/SendOutcome.h"
#include "sending/SendReports.h"
#include "ui/Notifier.h"
#include "shell/TickSteps.h"
#include "tests/sending/SendingWorld.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Async.h"
#include "tests/support/HeldSecretStore.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"

#include "foundation/JSONValue.h"

#include <QCoro/QCoroTimer>
#include <chrono>

#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace sendroad {

using test::q;
using test::t0;

// Follows a reply from the press of Send to the closed card. sendLoop puts the card into its undo
// window, startHeldSends starts it once the window has passed, performSend picks one channel, and
// the outcome functions close the card or give it back with its draft. Tests move exactNow by hand
// and often replace entries of the shared channel table with spies, which must be restored
// afterwards. The last two tests run the same path with the default channels against a fake
// server. Throughout, a card's status, sendAt, sendStartedAt and failure marks tell where it
// stands.
const ErrorSource kSending{ErrorSource::Kind::sending, QString()};

// A model whose desktop notifications are recorded; the send channels it
// changes are put back when it goes.
struct Road : test::ActingModel {
    // The notifier's callback holds this object's address, which is why Road can't be copied: a
    // copy's model would report into the original's list.
    Road() {
        listState(*model).notifier->deliver = [this](const Notifier::Notification& n) {
            posted.push_back(n);
        };
    }
    // The channel table is shared by the whole process and not owned by the model. Without this
    // reset, a spy holding references to a finished test's locals would stay in it.
    ~Road() { sending::sendChannels() = sending::defaultSendChannels(); }
    Road(const Road&) = delete;
    Road& operator=(const Road&) = delete;
    // The card must be in the model, as the result of the lookup is dereferenced unchecked. Use
    // problem() and posted for cards that are gone.
    const Loop& card(const QString& id) const { return *findLoop(*model, id); }
    std::optional<QString> problem() const { return listState(*model).lastError(); }
    std::vector<Notifier::Notification> posted;
};

Loop mailReply(const char* id = "gmail:1", const char* draft = "Thanks Ann, see you then.") {
    return test::gmailReply(q(id), q(draft));
}

// A Slack card of the conversation `key` (channel C1 unless a DM is meant),
// its own message at `ts`.
Loop slackCard(const char* id, const char* ts, const char* place = "#design") {
    // The channel is C1 even when the place names a person, so a test that matches DM events has
    // to set the channel itself. The place is what the wording depends on: "#design" reads as a
    // channel, a person's name as a DM.
    Loop loop;
    loop.id = q(id);
    loop.source = Loop::Source::slack;
    loop.kind = Loop::Kind::reply;
    loop.counterpart = q("Ines Ortiz");
    loop.draft = q("On it");
    SlackRef ref;
    ref.channel = q("C1");
    ref.ts = q(ts);
    ref.place = q(place);
    loop.slack = ref;
    return loop;
}

// Without a thread, threadTs stays unset, which is how a message outside any thread is told from a
// threaded reply.
SlackMessageEvent ownMessage(const char* channel, const char* type, const char* ts,
                             std::optional<const char*> thread = std::nullopt) {
    SlackMessageEvent event;
    event.channel = q(channel);
    event.channelType = q(type);
    event.user = q("U-me");
    event.text = q("done");
    event.ts = q(ts);
    if (thread) event.threadTs = q(*thread);
    return event;
}

TEST(SendFailureText, HeadlineDetailAndTryAgain) {
    const char* connect = "isn't connected on this computer. Connect it in Settings \u2192 Accounts, or send this "
                          "from a device that has it.";
    struct Case {
        const char* name;
        std::optional<const char*> detail;
        QString sentence;
    };
    // A detail gets a full stop if it has no closing mark, and "Try again." follows unless the
    // detail already says what to do. So "Gmail is unavailable" gains both, "Turn it on in
    // Settings" gains just the stop, and a question keeps its mark and is followed by "Try again."
    // A detail of spaces counts as none, and an empty name drops "to ...".
    const Case cases[] = {
        {"Arlo Price", std::nullopt, q("Didn't send to Arlo. Try again.")},
        {"Arlo Price", "Gmail is unavailable", q("Didn't send to Arlo. Gmail is unavailable. Try again.")},
        {"", "Gmail is unavailable.", q("Didn't send. Gmail is unavailable. Try again.")},
        {"Arlo", "  ", q("Didn't send to Arlo. Try again.")},
        {"Arlo", "Sign in to Brenvix again to send this from this computer.",
         q("Didn't send to Arlo. Sign in to Brenvix again to send this from this computer.")},
        {"Arlo", "Turn it on in Settings", q("Didn't send to Arlo. Turn it on in Settings.")},
        {"Arlo", "Try again in a moment.", q("Didn't send to Arlo. Try again in a moment.")},
        {"Arlo", "Slack isn't connected.", q("Didn't send to Arlo. Slack isn't connected.")},
        {"Arlo", "Is the address right?", q("Didn't send to Arlo. Is the address right? Try again.")},
        {"Arlo", connect, q("Didn't send to Arlo. ") + q(connect)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence.toStdString());
        const std::optional<QString> detail = c.detail ? std::optional(q(*c.detail)) : std::nullopt;
        EXPECT_EQ(sending::didntSendMessage(q(c.name), detail), c.sentence);
    }
    // The mention carries the user's id in Slack's own markup, so Slack shows the name and
    // notifies that user.
    EXPECT_EQ(sending::slackMentionText(q("U1"), q("Sure, Friday works")), q("<@U1> Sure, Friday works"));
}

TEST(SendFailureText, AccountMissingNote) {
    // Starts with a space because the expected sentences put the account, or a phrase standing for
    // it, directly in front.
    const QString connect =
        q(" isn't connected on this computer. Connect it in Settings \u2192 Accounts, or send this "
          "from a device that has it.");
    Loop elsewhere = mailReply("gmail:1");
    elsewhere.gmail->account = q("old@acme.com");
    Loop unnamed = mailReply("gmail:2");
    // No account and no counterpart: this one card serves both the row where the first account is
    // used and the last check, where there is none to use.
    unnamed.gmail->account = std::nullopt;
    unnamed.counterpart = QString();
    // Built from the card whose account is missing, as is the sample below, so a null note shows
    // that these kinds are exempt and not that the account was found.
    Loop withAgentDraft = elsewhere;
    withAgentDraft.agentDraft = AgentDraft{};
    Loop demo = elsewhere;
    demo.isDemo = true;
    Loop recap;
    recap.id = q("recap:m1");
    recap.source = Loop::Source::calendar;
    recap.kind = Loop::Kind::recap;
    recap.draft = q("Notes from planning");
    RecapRef ref;
    // Two recipients, so the sentence has to join their first names with "and".
    ref.to = {RecapRef::Recipient{q("Arlo Price"), q("arlo@acme.com")},
              RecapRef::Recipient{q("Ines Ortiz"), q("ines@acme.com")}};
    ref.account = q("team@acme.com");
    recap.recap = ref;
    Loop recapHere = recap;
    recapHere.recap->account = q("me@acme.com");
    Loop recapBlank = recap;
    // A draft of nothing but white space leaves no mail to send, so the missing account doesn't
    // matter.
    recapBlank.draft = q(" \n ");
    Loop recapSent = recap;
    // The mail part has already gone, so its account is not needed any more.
    recapSent.recap->emailSent = true;

    struct Case {
        const char* name;
        Loop card;
        std::optional<QString> note;
    };
    // A note is due when a mail is still to go from here and its named account isn't on this
    // computer. Each null row takes away one of those conditions.
    const Case cases[] = {
        {"reply whose account is here", mailReply(), std::nullopt},
        {"reply whose account is not", elsewhere, q("Didn't send to Ann. old@acme.com") + connect},
        {"reply naming no account, the first is used", unnamed, std::nullopt},
        {"agent draft", withAgentDraft, std::nullopt},
        {"sample", demo, std::nullopt},
        {"recap from an account not here", recap,
         q("Didn't send the recap to Arlo and Ines. team@acme.com") + connect},
        {"recap from an account here", recapHere, std::nullopt},
        {"recap with a blank draft", recapBlank, std::nullopt},
        {"recap whose mail went", recapSent, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Road w;
        EXPECT_EQ(sending::accountMissingNote(*w.model, c.card), c.note);
    }
    // With no account at all, a reply naming none says so.
    Road w;
    // With no accounts at all there is no first one to fall back on, so the card that passed above
    // now gets a note.
    sourcesState(*w.model).setGoogleAccounts({});
    EXPECT_EQ(sending::accountMissingNote(*w.model, unnamed),
              q("Didn't send. The Google account it came to") + connect);
}

TEST(SendOutcomes, FailedIsRecordedStampedAndNotified) {
    struct Case {
        const char* counterpart;
        const char* message;
        const char* title;
        const char* body;
    };
    // The title comes from the counterpart's first name and not from the message. The body is the
    // message without its opening "Didn't ..." sentence: "Didn't post. Slack is down." leaves
    // "Slack is down." A message without such an opening is used whole.
    const Case cases[] = {
        {"Ines Ortiz", "Didn't send to Ines. Gmail refused the address.", "Didn't send to Ines",
         "Gmail refused the address."},
        {"", "Didn't post. Slack is down.", "Didn't send", "Slack is down."},
        {"Ines", "Gmail refused the address.", "Didn't send to Ines", "Gmail refused the address."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Road w;
        Loop card = mailReply();
        card.counterpart = q(c.counterpart);
        coreState(*w.model).setLoops({card});
        sending::sendFailed(*w.model, card.id, q(c.message));
        EXPECT_EQ(w.problem(), q(c.message));
        // The source matters later: a finished send clears an earlier problem recorded under this
        // same source.
        EXPECT_EQ(listState(*w.model).lastErrorSource, kSending);
        EXPECT_EQ(w.card(card.id).sendFailedAt, t0);
        ASSERT_EQ(w.posted.size(), 1u);
        // The identifier is "sendfailed:" plus the card's id, so it is tied to the card and not to
        // the single attempt.
        EXPECT_EQ(w.posted[0].identifier, q("sendfailed:gmail:1"));
        EXPECT_EQ(w.posted[0].title, q(c.title));
        EXPECT_EQ(w.posted[0].body, q(c.body));
    }
    // A sample, and a card that is gone: the problem, no notification.
    Road w;
    Loop demo = mailReply();
    demo.isDemo = true;
    coreState(*w.model).setLoops({demo});
    // The two calls differ in their text, so the check below sees the second one's problem.
    // Neither has a real card to notify about.
    sending::sendFailed(*w.model, demo.id, q("Didn't send. No."));
    sending::sendFailed(*w.model, q("gmail:404"), q("Didn't send. Gone."));
    EXPECT_EQ(w.problem(), q("Didn't send. Gone."));
    EXPECT_TRUE(w.posted.empty());
}

TEST(SendOutcomes, UnconfirmedKeepsTheFirstStartAndTheDraft) {
    Road w;
    Loop started = mailReply("gmail:1");
    started.status = Loop::Status::sending;
    // A start 40 seconds back, so that keeping it can be told from stamping the current time.
    started.sendStartedAt = t0 - 40;
    Loop unstarted = mailReply("gmail:2");
    unstarted.status = Loop::Status::sending;
    coreState(*w.model).setLoops({started, unstarted});

    // Without a text of its own the call falls back on the Gmail sentence. Callers for another
    // service have to pass theirs, as the Slack call below does.
    sending::sendUnconfirmed(*w.model, started.id, std::nullopt);
    EXPECT_EQ(w.card(started.id).status, Loop::Status::open);
    EXPECT_EQ(w.card(started.id).sendInterrupted, true);
    // The start must stay at the first attempt: a message that did go may date from then, and a
    // later stamp would hide that.
    EXPECT_EQ(w.card(started.id).sendStartedAt, t0 - 40);
    EXPECT_EQ(w.card(started.id).draft, started.draft);
    // Unconfirmed is a state of its own: the card reopens with sendInterrupted set and without the
    // failure mark, since it isn't known that the send failed.
    EXPECT_FALSE(w.card(started.id).sendFailedAt);
    EXPECT_EQ(w.problem(), q("Gmail didn't confirm this went \u00b7 Check Sent"));

    sending::sendUnconfirmed(*w.model, unstarted.id,
                             q("Slack didn't confirm this posted \u00b7 Check Slack"));
    // This card had no start recorded, so it gets the current time.
    EXPECT_EQ(w.card(unstarted.id).sendStartedAt, t0);
    EXPECT_EQ(w.problem(), q("Slack didn't confirm this posted \u00b7 Check Slack"));

    // A card that is gone: nothing is recorded.
    dismissProblem(*w.model);
    sending::sendUnconfirmed(*w.model, q("gmail:404"), q("Should not show"));
    EXPECT_FALSE(w.problem());
    // Covers all three calls: an unconfirmed send shows a problem in the list but posts no desktop
    // notification.
    EXPECT_TRUE(w.posted.empty());
}

TEST(SendOutcomes, FinishedSlackPostClosesReportsAndRemembers) {
    struct Case {
        const char* name;
        Loop::Kind kind;
        bool broadcast;
        std::optional<const char*> sentId;
        bool claimed;
        const char* line;
        Activity::Kind activity;
        const char* activityTs;
    };
    // The last column is the timestamp the activity points to. With a sent id it is the posted
    // message, 9.9; without one it falls back to the card's own message, 1.5.
    const Case cases[] = {
        {"reply, claimed", Loop::Kind::reply, false, "9.9", true, "Sent to Ines", Activity::Kind::replied,
         "9.9"},
        {"broadcast", Loop::Kind::reply, true, "9.9", false, "Sent to Ines, and to #design",
         Activity::Kind::replied, "9.9"},
        {"follow-up without an id", Loop::Kind::followUp, false, std::nullopt, false, "Nudged Ines",
         Activity::Kind::nudged, "1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Road w;
        Loop card = slackCard("slack:C1:1.5", "1.5");
        card.kind = c.kind;
        card.status = Loop::Status::sending;
        coreState(*w.model).setLoops({card});
        // A held claim is what makes a report due. Its account is copied into the report, so that
        // it can later be matched with the signed-in account.
        if (c.claimed) {
            HeldClaim claim;
            claim.since = 0;
            claim.seconds = 120;
            claim.account = q("acct-1");
            syncState(*w.model).ownClaims[card.id] = claim;
        }
        // A problem left by an earlier failed send, under the sending source, which the success
        // must clear.
        recordProblem(*w.model, q("Didn't send. Earlier."), kSending);
        const std::optional<QString> sentId = c.sentId ? std::optional(q(*c.sentId)) : std::nullopt;
        // finishSend gets the line up to the comma and adds the channel part itself for a
        // broadcast: "Sent to Ines" goes in and "Sent to Ines, and to #design" is the resolution.
        test::finish(sending::finishSend(*w.model, sentId, card.id, q(c.line).section(u',', 0, 0),
                                         c.broadcast, *card.slack, card, q("On it")));
        const Loop& closed = w.card(card.id);
        EXPECT_EQ(closed.status, Loop::Status::done);
        EXPECT_EQ(closed.resolution, q(c.line));
        // Remembering the id lets the app know its own post when Slack echoes it back. Without an
        // id there is nothing to remember.
        EXPECT_EQ(syncState(*w.model).sentByBrenvix.contains(q("9.9")), c.sentId.has_value());
        // The claim is given up whether or not one was held, so a finished card leaves none
        // behind.
        EXPECT_TRUE(syncState(*w.model).ownClaims.empty());
        const std::vector<SendReport>& reports = sending::loadedSendReports(*w.model).reports;
        ASSERT_EQ(reports.size(), c.claimed ? 1u : 0u);
        if (c.claimed) {
            EXPECT_EQ(reports[0].step, SendReport::Step::sent);
            EXPECT_EQ(reports[0].sentId, q("9.9"));
            EXPECT_EQ(reports[0].account, q("acct-1"));
        }
        EXPECT_FALSE(w.problem());
        ASSERT_FALSE(listState(*w.model).activity().empty());
        const Activity& entry = listState(*w.model).activity().back();
        EXPECT_EQ(entry.kind, c.activity);
        ASSERT_TRUE(entry.slack);
        EXPECT_EQ(entry.slack->ts, q(c.activityTs));
    }
}

TEST(UndoSend, TakesBackOnlyASendStillInItsWindow) {
    Loop channel = slackCard("slack:C1:1.5", "1.5", "#design");
    Loop dm = slackCard("slack:D1:", "1.5", "Ines Ortiz");
    Loop mail = mailReply("gmail:1");
    mail.counterpart = q("Arlo Price");
    Loop nameless = mailReply("gmail:2");
    nameless.counterpart = QString();
    // The address is emptied along with the name, which leaves the sentence nobody to mention.
    nameless.counterpartEmail = std::nullopt;
    struct Case {
        Loop card;
        const char* text;
    };
    // The wording follows the place: a Slack channel was to be posted in, a person was to be sent
    // to. A card with nobody to name drops that part.
    const Case cases[] = {
        {channel, "Not posted in #design \u00b7 draft kept"},
        {dm, "Not sent: Ines \u00b7 draft kept"},
        {mail, "Not sent: Arlo \u00b7 draft kept"},
        {nameless, "Not sent \u00b7 draft kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Road w;
        Loop sending = c.card;
        sending.status = Loop::Status::sending;
        // A sendAt five seconds ahead with no sendStartedAt is what marks a card as still inside
        // its window.
        sending.sendAt = t0 + 5;
        coreState(*w.model).setLoops({sending});
        sending::undoSend(*w.model, sending.id);
        EXPECT_EQ(w.card(sending.id).status, Loop::Status::open);
        EXPECT_FALSE(w.card(sending.id).sendAt);
        EXPECT_EQ(w.card(sending.id).draft, c.card.draft);
        ASSERT_TRUE(coreState(*w.model).toast());
        EXPECT_EQ(coreState(*w.model).toast()->text, q(c.text));
        // Taking a send back can't itself be undone, so its toast offers no such button.
        EXPECT_FALSE(coreState(*w.model).toast()->undo);
        // A second undo finds nothing to take back and shows nothing new.
        const QString shown = coreState(*w.model).toast()->id;
        sending::undoSend(*w.model, sending.id);
        // The ids are compared because a second toast would carry the same text and go unnoticed.
        EXPECT_EQ(coreState(*w.model).toast()->id, shown);
    }
    // Already going out (its window over): it is not stopped, and nothing
    // claims it was.
    Road w;
    Loop goingOut = mailReply();
    goingOut.status = Loop::Status::sending;
    // A start time without a sendAt means the window is over and a channel may already have the
    // message.
    goingOut.sendStartedAt = t0 - 1;
    coreState(*w.model).setLoops({goingOut});
    sending::undoSend(*w.model, goingOut.id);
    EXPECT_EQ(w.card(goingOut.id).status, Loop::Status::sending);
    EXPECT_EQ(w.card(goingOut.id).sendStartedAt, t0 - 1);
    EXPECT_FALSE(coreState(*w.model).toast());
}

TEST(OwnSlackReply, ClosesTheCardItAnswers) {
    Loop channelThread = slackCard("slack:C1:1.5", "1.5");
    Loop dm = slackCard("slack:D1:", "5.0", "Ines Ortiz");
    // The helper puts every card in C1, so the DM's channel is set here to match the events below.
    dm.slack->channel = q("D1");
    Loop dmThread = dm;
    dmThread.slack->ts = q("7.0");
    // The card's message is 7.0 but its reply belongs in thread 6.0, so an own message in that
    // thread has to count as the answer.
    dmThread.slack->replyThread = q("6.0");
    Loop agent = channelThread;
    // Keeps the Slack reference and changes the source alone, so it matches the same events as the
    // channel card.
    agent.source = Loop::Source::claudeCode;
    struct Case {
        const char* name;
        Loop card;
        SlackMessageEvent event;
        bool sentByApp;
        bool closes;
    };
    // An own message closes a card when it is in the same conversation and strictly later than the
    // card's message: 2.0 is after 1.5, while 1.5 and 1.4 are not. In a DM a message outside a
    // thread counts, but a threaded one must be in the card's own thread, so 8.0 in thread 4.0
    // leaves the card at 5.0 open.
    const Case cases[] = {
        {"a later reply in the thread", channelThread, ownMessage("C1", "channel", "2.0", "1.5"), false,
         true},
        {"the same time", channelThread, ownMessage("C1", "channel", "1.5", "1.5"), false, false},
        {"an earlier one", channelThread, ownMessage("C1", "channel", "1.4", "1.5"), false, false},
        {"an unreadable time", channelThread, ownMessage("C1", "channel", "soon", "1.5"), false, false},
        {"one the app posted", channelThread, ownMessage("C1", "channel", "2.0", "1.5"), true, false},
        {"a later DM", dm, ownMessage("D1", "im", "6.0"), false, true},
        {"a DM thread of another message", dm, ownMessage("D1", "im", "8.0", "4.0"), false, false},
        {"a DM thread of the card's own message", dm, ownMessage("D1", "im", "8.0", "5.0"), false, true},
        {"a DM thread the card replies in", dmThread, ownMessage("D1", "im", "8.0", "6.0"), false, true},
        {"a coding agent's card", agent, ownMessage("C1", "channel", "2.0", "1.5"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Road w;
        coreState(*w.model).setLoops({c.card});
        // The app's own posts are known by their timestamp. They arrive as the user's messages too
        // and must not be taken for a reply typed in Slack.
        if (c.sentByApp) syncState(*w.model).sentByBrenvix.insert(c.event.ts);
        sending::closeAnsweredInSlack(*w.model, c.event);
        const Loop& after = w.card(c.card.id);
        EXPECT_EQ(after.status, c.closes ? Loop::Status::done : Loop::Status::open);
        if (!c.closes) continue;
        EXPECT_EQ(after.resolution, q("Replied in Slack"));
        const bool logged = !listState(*w.model).activity().empty() &&
                            listState(*w.model).activity().back().kind == Activity::Kind::closedOnItsOwn;
        // The closing is logged for an ordinary card, but a coding agent's card closes without
        // that entry.
        EXPECT_EQ(logged, c.card.source != Loop::Source::claudeCode);
    }
}

TEST(OwnSlackReply, HeldWhileTheCardIsSendingThenJudged) {
    // Taken back: the held message then closes the card.
    Road w;
    Loop card = slackCard("slack:C1:1.5", "1.5");
    card.status = Loop::Status::sending;
    card.sendAt = t0 + 5;
    coreState(*w.model).setLoops({card});
    sending::closeAnsweredInSlack(*w.model, ownMessage("C1", "channel", "2.0", "1.5"));
    // A second message, so the holding list is shown to add to what it has and not to replace it.
    sending::closeAnsweredInSlack(*w.model, ownMessage("C1", "channel", "3.0", "1.5"));
    EXPECT_EQ(w.card(card.id).status, Loop::Status::sending);
    EXPECT_EQ(sourcesState(*w.model).slackRepliesDuringSend.at(card.id).size(), 2u);
    sending::undoSend(*w.model, card.id);
    // undoSend reopens the card and then judges the held messages. The first, 2.0 against the
    // card's 1.5, is enough to close it, so the card goes from sending to done within this one
    // call.
    EXPECT_EQ(w.card(card.id).status, Loop::Status::done);
    EXPECT_EQ(w.card(card.id).resolution, q("Replied in Slack"));
    EXPECT_FALSE(sourcesState(*w.model).slackRepliesDuringSend.contains(card.id));

    // Sent: the send closes the card, and the replayed message changes
    // nothing.
    Road s;
    coreState(*s.model).setLoops({card});
    sending::closeAnsweredInSlack(*s.model, ownMessage("C1", "channel", "2.0", "1.5"));
    // The send closes the card first, with its own resolution. The message held since 2.0 then
    // finds a closed card, and "Sent to Ines" must not become "Replied in Slack".
    test::finish(sending::finishSend(*s.model, q("2.5"), card.id, q("Sent to Ines"), false, *card.slack, card,
                                     q("On it")));
    EXPECT_EQ(s.card(card.id).resolution, q("Sent to Ines"));
    EXPECT_FALSE(sourcesState(*s.model).slackRepliesDuringSend.contains(card.id));
}

TEST(PerformSend, EachCardTakesItsOneChannel) {
    // An ordinary Gmail reply in itself. What makes it a hand-off is the note stored under its id
    // in the day state further down.
    Loop handOff = mailReply("gmail:h");
    Loop agentDemo = mailReply("gmail:a");
    agentDemo.agentDraft = AgentDraft{};
    agentDemo.isDemo = true;
    Loop rsvpAndProposal = mailReply("cal:1");
    // Several of these cards start as Gmail replies. Their mail reference is removed so that it
    // can't decide the channel, and what remains is the competition the row is about.
    rsvpAndProposal.source = Loop::Source::calendar;
    rsvpAndProposal.gmail = std::nullopt;
    rsvpAndProposal.rsvp = RSVP{};
    rsvpAndProposal.proposal = TimeProposal{};
    // The same card without its invitation, so the pair shows both the precedence and the
    // fallback.
    Loop proposal = rsvpAndProposal;
    proposal.rsvp = std::nullopt;
    Loop linear = mailReply("linear:1");
    linear.source = Loop::Source::linear;
    linear.gmail = std::nullopt;
    linear.conversation = *JSONValue::parse(R"({"channel":"linear","issueId":"ENG-1"})");
    Loop fixes = slackCard("promise:fix:1", "1.1");
    fixes.kind = Loop::Kind::promise;
    PromiseRef fixRef;
    fixRef.fixes = CustomerReport::bug;
    fixes.promise = fixRef;
    Loop slack = slackCard("slack:C1:1.5", "1.5");
    Loop recap = mailReply("recap:m1");
    recap.kind = Loop::Kind::recap;
    recap.gmail = std::nullopt;
    // An empty recap reference is enough: the choice rests on its presence, and the spies don't
    // read it.
    recap.recap = RecapRef{};
    Loop emailPromise = slackCard("promise:2", "1.1");
    emailPromise.kind = Loop::Kind::promise;
    // The card keeps its Slack reference, so the address and the promise's account have to
    // outweigh it.
    emailPromise.counterpartEmail = q("ines@acme.com");
    PromiseRef kept;
    kept.account = q("me@acme.com");
    emailPromise.promise = kept;
    Loop mail = mailReply("gmail:1");

    struct Case {
        const char* name;
        Loop card;
        const char* channel;
    };
    const Case cases[] = {
        {"a hand-off beats the Gmail reply", handOff, "handOff"},
        {"an agent draft, even on a sample", agentDemo, "agentDraft"},
        {"an invitation answer beats the proposal", rsvpAndProposal, "invitation"},
        {"a time proposal", proposal, "timeProposal"},
        {"a Linear comment", linear, "linearComment"},
        {"customer fixes beat Slack", fixes, "reporters"},
        {"a Slack reply", slack, "slackReply"},
        {"a recap", recap, "recap"},
        {"an email promise with a Slack reference goes by mail", emailPromise, "promiseMail"},
        {"a Gmail reply from here", mail, "gmailReply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Road w;
        QStringList taken;
        QString draftSent;
        // The name is captured by value since each spy outlives the call that made it. The two
        // results are captured by reference and live as long as the row.
        const auto spy = [&](const char* name) {
            return [&taken, &draftSent, name](AppModel&, Loop card) -> QCoro::Task<> {
                taken.push_back(q(name));
                draftSent = card.draft.value_or(QString());
                co_return;
            };
        };
        // All eleven channels are replaced, including gmailReplyThroughService, which no row
        // expects. A wrong choice then shows up by name and can't reach a real channel.
        sending::SendChannels& ch = sending::sendChannels();
        ch.handOff = spy("handOff");
        ch.agentDraft = spy("agentDraft");
        ch.invitation = spy("invitation");
        ch.timeProposal = spy("timeProposal");
        ch.linearComment = spy("linearComment");
        ch.reporters = spy("reporters");
        ch.slackReply = spy("slackReply");
        ch.recap = spy("recap");
        ch.promiseMail = spy("promiseMail");
        ch.gmailReplyThroughService = spy("gmailReplyThroughService");
        ch.gmailReply = spy("gmailReply");
        Loop sending = c.card;
        sending.status = Loop::Status::sending;
        coreState(*w.model).setLoops({sending});
        if (c.card.id == handOff.id) {
            HandOffNote note;
            note.text = q("Can you take this?");
            dayState(*w.model).setHandOffSends({{handOff.id, note}});
        }
        test::finish(sending::performSend(*w.model, sending.id));
        // Comparing the whole list catches a second channel as well as a wrong one.
        EXPECT_EQ(taken, QStringList{q(c.channel)});
        EXPECT_EQ(draftSent, c.card.draft.value_or(QString()));
        // Checked for every row: the hand-off note is used up by its send, so the same note can't
        // go out twice.
        EXPECT_TRUE(dayState(*w.model).handOffSends().empty());
    }
}

// A key the keyring could not give before is asked for again as a send
// starts (the press is the user's): the channel has it when the keyring
// answers now, and goes without it when the keyring still cannot (the key
// stays owed, its item untouched); a send taken back while the keyring
// answers does not go.
TEST(PerformSend, AKeyTheKeyringOwesIsAskedForAgainFirst) {
    const QString name(Keychain::slackUserToken);
    struct Row {
        const char* what;
        bool answers;
        std::optional<QString> token;
    };
    for (const Row& row : {Row{"the keyring answers now", true, q("xoxp-late")},
                           Row{"it still cannot", false, std::nullopt}}) {
        SCOPED_TRACE(row.what);
        test::ServedModelWithSecrets w;
        w.store.put(name, "xoxp-late");
        // Marks the key as owed while its item is in the store, the state left behind by a keyring
        // that couldn't be read earlier.
        unavailableSecrets(*w.model).insert(name);
        w.store.setUnavailable(!row.answers);
        std::vector<std::optional<QString>> seen;
        sending::sendChannels().slackReply = [&](AppModel& m, Loop) -> QCoro::Task<> {
            // Read inside the channel, so it records what a real channel would find at that
            // moment, after performSend has asked the keyring again.
            seen.push_back(secret(m, name));
            co_return;
        };
        Loop card = test::slackReply(q("1.0001"), q("On it."));
        card.status = Loop::Status::sending;
        coreState(*w.model).setLoops({card});
        test::finish(sending::performSend(*w.model, card.id));
        // This test uses no Road, so the shared table is put back by hand, before the locals that
        // the spy refers to are gone.
        sending::sendChannels() = sending::defaultSendChannels();
        // One entry in both rows: a key that is still missing doesn't stop the send, the channel
        // just runs without it.
        EXPECT_EQ(seen, std::vector<std::optional<QString>>{row.token});
        EXPECT_EQ(secretUnavailable(*w.model, name), !row.answers);
        EXPECT_EQ(w.store.items().at(name), "xoxp-late");
    }

    test::HeldSecretStore keyring;
    test::ServedModel w(&keyring);
    keyring.takeAllOut();
    keyring.items[name] = "xoxp-late";
    unavailableSecrets(*w.model).insert(name);
    // Reads are held only from here, after the model is built, so the one read waiting below is
    // the one performSend makes.
    keyring.holdReads = true;
    int sent = 0;
    sending::sendChannels().slackReply = [&](AppModel&, Loop) -> QCoro::Task<> {
        ++sent;
        co_return;
    };
    Loop card = test::slackReply(q("1.0001"), q("On it."));
    card.status = Loop::Status::sending;
    coreState(*w.model).setLoops({card});
    // The coroutine runs at once up to its first wait, which is the held keyring read.
    QCoro::Task<> pressed = sending::performSend(*w.model, card.id);
    ASSERT_EQ(keyring.out(), 1u);
    // Stands for an undo during the wait. performSend must look at the card again after the
    // keyring answers, as the status it saw at the start no longer holds.
    card.status = Loop::Status::open;
    coreState(*w.model).setLoops({card});
    keyring.answerAndSettle(true);
    test::finish(std::move(pressed));
    sending::sendChannels() = sending::defaultSendChannels();
    EXPECT_EQ(sent, 0);
    // The answer is kept although the send didn't go, so the next one finds the key in place.
    EXPECT_EQ(secret(*w.model, name), q("xoxp-late"));
}

TEST(PerformSend, SamplesGapsAndCardsNoLongerSending) {
    // A sample closes without sending.
    Road w;
    Loop demo = mailReply("gmail:1");
    demo.isDemo = true;
    demo.status = Loop::Status::sending;
    // No Google account of this computer is the card's.
    Loop elsewhere = mailReply("gmail:2");
    elsewhere.gmail->account = q("old@acme.com");
    elsewhere.status = Loop::Status::sending;
    // Taken back, and gone: nothing at all.
    Loop open = mailReply("gmail:3");
    // All three share one model, so each call is also shown to leave the other two cards alone.
    coreState(*w.model).setLoops({demo, elsewhere, open});
    QStringList taken;
    sending::sendChannels().gmailReply = [&](AppModel&, Loop card) -> QCoro::Task<> {
        taken.push_back(card.id);
        co_return;
    };

    test::finish(sending::performSend(*w.model, demo.id));
    EXPECT_EQ(w.card(demo.id).status, Loop::Status::done);
    EXPECT_EQ(w.card(demo.id).resolution, q("Sample only. Nothing was sent."));

    // The card is there but not in the sending state, and the next id isn't there at all. Both
    // calls end before a channel is chosen.
    test::finish(sending::performSend(*w.model, open.id));
    test::finish(sending::performSend(*w.model, q("gmail:404")));
    EXPECT_EQ(w.card(open.id).status, Loop::Status::open);
    // Covers the sample as well: it was closed by performSend itself and its channel was not
    // asked.
    EXPECT_TRUE(taken.isEmpty());

    // The Gmail reply finds no account: the card goes back, marked failed.
    sending::sendChannels().gmailReply = [](AppModel& m, Loop card) -> QCoro::Task<> {
        // Stands for a Gmail channel that finds no usable account. sendFoundNoWay works out the
        // sentence and records the failure in one step, using the card it is given.
        sending::sendFoundNoWay(m, card);
        co_return;
    };
    test::finish(sending::performSend(*w.model, elsewhere.id));
    const Loop& failed = w.card(elsewhere.id);
    EXPECT_EQ(failed.status, Loop::Status::open);
    EXPECT_EQ(failed.draft, elsewhere.draft);
    EXPECT_EQ(failed.sendFailedAt, t0);
    EXPECT_EQ(w.problem(),
              q("Didn't send to Ann. old@acme.com isn't connected on this computer. Connect it in Settings "
                "\u2192 Accounts, or send this from a device that has it."));
    // One notification for the whole test, so closing the sample and passing over the other two
    // posted nothing.
    ASSERT_EQ(w.posted.size(), 1u);
    EXPECT_EQ(w.posted[0].identifier, q("sendfailed:gmail:2"));
}

TEST(PerformSend, PressSendWaitEightSecondsOneMessageLeaves) {
    Road w;
    const Loop ann = mailReply("gmail:1", "First words");
    coreState(*w.model).setLoops({ann});
    QStringList sent;
    // A slow channel: the message leaves, and the card closes only when the
    // test lets it finish.
    std::optional<QString> going;
    // Holding the channel open gives the middle of the test a card that has left but isn't closed,
    // the state in which a second press could do harm.
    bool letFinish = false;
    sending::sendChannels().gmailReply = [&](AppModel& m, Loop card) -> QCoro::Task<> {
        // The draft is noted as the channel starts, so the list shows both how many messages left
        // and with which words.
        sent.push_back(card.draft.value_or(QString()));
        going = card.id;
        while (!letFinish)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        closeLoop(m, card.id, q("Sent to Ann"), false, true, Interaction::Outcome::answered);
    };

    // Undo at 7.9 s: nothing goes, the draft stays.
    sending::sendLoop(*w.model, ann.id);
    // The window runs from t0 to t0 + 8, so at 7.9 the tick must not start the send and the undo
    // is still in time.
    coreState(*w.model).exactNow = t0 + 7.9;
    shell::startHeldSends(*w.model);
    sending::undoSend(*w.model, ann.id);
    coreState(*w.model).exactNow = t0 + 20;
    // Well past the old deadline: the undo must have removed it, or this tick would start the
    // send.
    shell::startHeldSends(*w.model);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(w.card(ann.id).status, Loop::Status::open);
    EXPECT_EQ(w.card(ann.id).draft, ann.draft);

    // Sent again; the draft edited inside the window is what goes.
    sending::sendLoop(*w.model, ann.id);
    // This press was at t0 + 20, so its window ends at t0 + 28. The draft is read when the send
    // starts, which lets an edit in between take effect.
    changeLoop(*w.model, ann.id, [](Loop& l) { l.draft = q("Final words"); });
    coreState(*w.model).exactNow = t0 + 27.9;
    shell::startHeldSends(*w.model);
    EXPECT_TRUE(sent.isEmpty());
    // Still open for editing when the window ends: it waits for the edit.
    coreState(*w.model).setEditingLoopID(ann.id);
    coreState(*w.model).exactNow = t0 + 28;
    shell::startHeldSends(*w.model);
    EXPECT_TRUE(sent.isEmpty());
    coreState(*w.model).setEditingLoopID(std::nullopt);
    // The time hasn't moved since the last tick. A send held back by an open editor is overdue and
    // goes on the first tick after the editor closes, without a new window.
    shell::startHeldSends(*w.model);
    EXPECT_EQ(sent, QStringList{q("Final words")});

    // While it goes out: Send again, Undo and more ticks send nothing more.
    sending::sendLoop(*w.model, ann.id);
    // The card is still sending but its window is gone, so the undo must find nothing to take
    // back; the press before it must not open a second window.
    sending::undoSend(*w.model, ann.id);
    coreState(*w.model).exactNow = t0 + 40;
    shell::startHeldSends(*w.model);
    EXPECT_EQ(sent.size(), 1);
    EXPECT_EQ(w.card(ann.id).status, Loop::Status::sending);

    letFinish = true;
    ASSERT_TRUE(test::spinUntil([&] { return w.card(ann.id).status == Loop::Status::done; }));
    EXPECT_EQ(w.card(ann.id).resolution, q("Sent to Ann"));
    EXPECT_EQ(sent.size(), 1);
}

TEST(PerformSend, ClaimAnswersSettleTheCard) {
    using Kind = sending::ClaimOutcome::Kind;
    using Channel = sending::ClaimChannel;
    struct Case {
        const char* name;
        Kind kind;
        Channel channel;
        bool goes;
        Loop::Status status;
        std::optional<const char*> text; // resolution when done, else the problem
        bool failed;
        bool unsure;
    };
    // Four endings are told apart. "Go" leaves the card sending for its channel. A message known
    // to have gone closes the card. A definite no reopens it with the failure mark and a
    // notification. An uncertain one reopens it as interrupted, without a notification. The phone
    // sending and a changed card reopen it with neither mark.
    const Case cases[] = {
        {"go", Kind::go, Channel::gmail, true, Loop::Status::sending, std::nullopt, false, false},
        {"already went", Kind::alreadyWent, Channel::gmail, false, Loop::Status::done, "Sent to Ann Smith",
         false, false},
        {"sent from the phone", Kind::alreadySent, Channel::gmail, false, Loop::Status::done,
         "Sent from your iPhone", false, false},
        {"sent from the phone, Slack", Kind::alreadySent, Channel::slack, false, Loop::Status::done,
         "Sent to Ann Smith", false, false},
        {"the phone is sending", Kind::inFlight, Channel::gmail, false, Loop::Status::open,
         "Your iPhone is sending this reply. It closes here once it's gone.", false, false},
        {"unconfirmed, no record", Kind::unconfirmed, Channel::gmail, false, Loop::Status::open,
         "Gmail didn't confirm this went \u00b7 Check Sent", false, true},
        {"unconfirmed, no record, Slack", Kind::unconfirmed, Channel::slack, false, Loop::Status::open,
         "Slack didn't confirm this posted \u00b7 Check Slack", false, true},
        {"can't check", Kind::cannotTell, Channel::gmail, false, Loop::Status::open,
         "Didn't send to Ann. It may have gone already, and Gmail's Sent couldn't be read to check. Try "
         "again.",
         false, true},
        {"can't check, Slack", Kind::cannotTell, Channel::slack, false, Loop::Status::open,
         "Didn't send to Ann. It may have been posted already, and Slack couldn't be read to check. Try "
         "again.",
         false, true},
        {"unable to say", Kind::unsure, Channel::gmail, false, Loop::Status::open,
         "Didn't send to Ann. Brenvix couldn't say whether this already went. Try again in a moment.", true,
         false},
        {"unreachable", Kind::unreachable, Channel::slack, false, Loop::Status::open,
         "Didn't send to Ann. Couldn't reach Brenvix to check your iPhone isn't sending this too. Try again.",
         true, false},
        {"signed out", Kind::signedOut, Channel::gmail, false, Loop::Status::open,
         "Didn't send to Ann. Sign in to Brenvix again to send this from this computer.", true, false},
        {"card changed", Kind::cardChanged, Channel::gmail, false, Loop::Status::open,
         "Ann wrote since. Check the draft before it goes.", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Road w;
        Loop card = mailReply();
        card.status = Loop::Status::sending;
        card.sendStartedAt = t0;
        // The Slack rows carry a Slack reference as well, while the channel passed to the call
        // decides between the Gmail and the Slack wording.
        if (c.channel == Channel::slack) {
            SlackRef ref;
            ref.channel = q("C1");
            ref.ts = q("1.5");
            card.slack = ref;
        }
        coreState(*w.model).setLoops({card});
        sending::ClaimOutcome outcome;
        outcome.kind = c.kind;
        // Both are filled in for every row, though few outcomes use them, so a stray use would
        // show up in the expected text.
        outcome.sentId = q("sent-1");
        outcome.from = q("Ann Smith");
        // The result tells the caller whether to send. It is true for "go" alone, and by then
        // every other outcome has already settled the card.
        EXPECT_EQ(test::finish(sending::actOnClaimOutcome(*w.model, card, outcome, c.channel)), c.goes);
        const Loop& after = w.card(card.id);
        EXPECT_EQ(after.status, c.status);
        // Holds for every outcome, closed cards included: the answer to a claim must not cost the
        // user the draft.
        EXPECT_EQ(after.draft, card.draft);
        if (c.text && c.status == Loop::Status::done) {
            EXPECT_EQ(after.resolution, q(*c.text));
        } else if (c.text) {
            EXPECT_EQ(w.problem(), q(*c.text));
        }
        // The marks are checked on every row, so an outcome that set both, or the wrong one, would
        // fail even if its text were right.
        EXPECT_EQ(after.sendFailedAt.has_value(), c.failed);
        EXPECT_EQ(after.sendInterrupted.value_or(false), c.unsure);
        EXPECT_EQ(w.posted.size(), c.failed ? 1u : 0u);
    }
}

} // namespace sendroad
} // namespace brx

namespace brx {
namespace sendroad {

// The whole road on the fake clock against the fake Gmail: Send, the eight
// seconds in which nothing leaves, one message, and the card closed as sent.
TEST(SendPress, OneMessageLeavesAfterTheWindowAndOnlyOne) {
    // No channel is replaced here: the default Gmail channel does the sending, and the fake server
    // counts what arrives.
    test::SendingWorld s;
    s.w.server.on("POST", test::kGmailSendPath,
                  test::FakeHttpServer::Reply::json(200, R"({"id":"g-1","threadId":"t-gmail:1"})"));
    Loop ann = test::gmailReply(q("gmail:1"), q("Tuesday works."));
    ann.gmail->rfcMessageId = q("<m1@acme.com>");
    addLoop(s.model, ann);
    const Timestamp start = coreState(s.model).exactNow;

    // Undo at 7.9 s: nothing leaves, the draft stays.
    sending::sendLoop(s.model, ann.id);
    // The press was at start, so the window ends at start + 8 and this tick is a tenth of a second
    // too early.
    coreState(s.model).exactNow = start + 7.9;
    shell::startHeldSends(s.model);
    sending::undoSend(s.model, ann.id);
    coreState(s.model).exactNow = start + 30;
    shell::startHeldSends(s.model);
    // A send would be on the wire by now.
    test::spinUntil([] { return false; }, 50);
    // Checked after a short real wait because the request travels asynchronously: a zero straight
    // after the tick would prove little.
    EXPECT_EQ(s.w.server.count(test::kGmailSendPath), 0);
    EXPECT_EQ(s.card(ann.id).status, Loop::Status::open);
    EXPECT_EQ(s.card(ann.id).draft, ann.draft);

    // Sent: nothing before eight seconds, then one message.
    sending::sendLoop(s.model, ann.id);
    // The second press was at start + 30, so its window ends at start + 38. This tick comes just
    // before that and the next one exactly on it.
    coreState(s.model).exactNow = start + 37.9;
    shell::startHeldSends(s.model);
    // A send would be on the wire by now.
    test::spinUntil([] { return false; }, 50);
    EXPECT_EQ(s.w.server.count(test::kGmailSendPath), 0);
    coreState(s.model).exactNow = start + 38;
    shell::startHeldSends(s.model);
    // While it goes out, Send, Undo and the next ticks add nothing.
    sending::sendLoop(s.model, ann.id);
    sending::undoSend(s.model, ann.id);
    coreState(s.model).exactNow = start + 50;
    shell::startHeldSends(s.model);
    ASSERT_TRUE(test::spinUntil([&] { return s.card(ann.id).status == Loop::Status::done; }));
    // Counted after the card has closed, so a second request made by the extra presses or ticks
    // before then is included.
    EXPECT_EQ(s.w.server.count(test::kGmailSendPath), 1);
    EXPECT_EQ(s.card(ann.id).resolution, q("Sent to Ann Smith"));
    // The id from Gmail's reply is remembered, so the message can be recognised as the app's own
    // when it turns up in the mailbox.
    EXPECT_TRUE(syncState(s.model).sentByBrenvix.contains(q("g-1")));
}

// The sample day's replies: Send waits out its window like any card, then
// the card closes saying nothing went, and nothing reaches any service.
TEST(SendPress, ASampleReplyClosesSayingNothingWent) {
    test::SendingWorld s;
    const Timestamp start = coreState(s.model).exactNow;
    for (const Loop& sample : demoDayLoops(start, q("Mo")))
        addLoop(s.model, sample);
    QStringList withDrafts;
    // The ids are copied out first, since sending changes the cards in the list that this loop
    // walks over.
    for (const Loop& card : coreState(s.model).loops())
        if (card.hasDraft())
            withDrafts << card.id;
    ASSERT_FALSE(withDrafts.isEmpty());
    for (const QString& id : withDrafts) {
        SCOPED_TRACE(test::str(id));
        sending::sendLoop(s.model, id);
        // A sample isn't closed at the press: it goes through the same window as a real card and
        // can be taken back in the same way.
        EXPECT_EQ(s.card(id).status, Loop::Status::sending);
    }
    // All the presses happened at start, so one step of eight seconds ends every window and a
    // single tick starts them all.
    coreState(s.model).exactNow = start + 8;
    shell::startHeldSends(s.model);
    for (const QString& id : withDrafts) {
        SCOPED_TRACE(test::str(id));
        ASSERT_TRUE(test::spinUntil([&] { return s.card(id).status == Loop::Status::done; }));
        EXPECT_EQ(s.card(id).resolution, q("Sample only. Nothing was sent."));
    }
    // Looks at every request and not just the Gmail path, so a claim, a report or a Slack call for
    // a sample would fail here too.
    EXPECT_TRUE(s.w.server.requests().empty());
}

} // namespace sendroad
} // namespace brx
