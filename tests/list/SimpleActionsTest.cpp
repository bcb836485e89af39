// The two actions an item offers in front, the place it opens in, its
// dismissing step, what a pressed action reaches, and a click on a row of
// the simple look.
#include "list/SimpleActions.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "list/CardAction.h"
#include "list/ReplyRow.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/LookFirstConfirm.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/PromiseRef.h"
#include "model/records/AgentDraft.h"
#include "model/records/CodingAgent.h"
#include "model/records/TimeProposal.h"
#include "sending/RecipientLines.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "triage/Answers.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace brx::simple_actions_test {
namespace {

using list::SimpleActionInputs;
using list::SimpleActions;
using test::q;
using A = SimpleAction::Case;
using Kind = Loop::Kind;
using Source = Loop::Source;
using Change = std::function<void(Loop&)>;

// "6 Send / 8 Done": the case and the title of each action, "-" for none.
std::string shown(const SimpleActions& a) {
    // The number keeps two cases apart in a failure message even if their titles read alike. An
    // action that is absent shows as "-", so an empty slot can be seen.
    const auto one = [](const std::optional<SimpleAction>& s) {
        return s ? QString::number(int(s->which())) + u' ' + s->title() : QStringLiteral("-");
    };
    return (one(a.primary) + QStringLiteral(" / ") + one(a.secondary)).toStdString();
}

Loop card(Kind kind, Source source, const Change& change = {}) {
    // The id is "c" for every card unless a change sets another, and press() and resolution() use
    // "c" by default. Two cards in one model therefore need ids of their own.
    Loop l = test::loop(q("c"), kind, source);
    l.counterpart = q("Ann Smith");
    if (change)
        change(l);
    // The change has run by now, after the defaults, so it can replace any of them, the id and the
    // counterpart included.
    return l;
}

GmailRef gmailTo(const QString& replyTo) {
    // An empty replyTo is allowed and stands for mail that has nobody to answer, which is not the
    // same as a card without a Gmail reference.
    GmailRef g;
    g.threadId = q("t");
    g.messageId = q("m");
    g.replyTo = replyTo;
    return g;
}

// Small changes the rows combine.
void withAddress(Loop& l) { l.counterpartEmail = q("ann@acme.com"); }
void withMail(Loop& l) { l.gmail = gmailTo(q("ann@acme.com")); }
void withDraft(Loop& l) { l.draft = q("Sounds good."); }
// The reference is empty but present. Rules that ask whether there is a promise reference see one,
// while its dates, meeting and account stay unset.
void bare(Loop& l) { l.promise = PromiseRef{}; }
Change all(std::vector<Change> changes) {
    // The list is captured by copy because the returned function is called after this one has
    // ended. Changes run in the order given, so a later one may override an earlier one.
    return [changes](Loop& l) {
        for (const Change& c : changes)
            c(l);
    };
}

RecapRef recapTo(bool recipients) {
    // Without recipients there is nobody to mail, so a draft alone can't make the recap's e-mail
    // ready. The account is the one the acting model has connected, which a later test relies on.
    RecapRef r;
    r.meeting = q("Weekly");
    r.account = q("me@acme.com");
    if (recipients)
        r.to = {RecapRef::Recipient{q("Ann"), q("ann@acme.com")}};
    return r;
}

// Short only to keep the tables readable; actions that carry a value, such as open, writeTo, start
// and review, are built by their own functions.
SimpleAction a(A c) { return SimpleAction(c); }

TEST(SimpleActionChoice, TheFirstRuleThatMatchesDecides) {
    // Each set of inputs differs from the defaults in one field, so a row shows the effect of that
    // input alone. chooseSimpleActions gets them directly, and no model is involved.
    SimpleActionInputs none;
    SimpleActionInputs canDraft;
    canDraft.canDraft = true;
    SimpleActionInputs agent;
    agent.agent = CodingAgent::codex;
    SimpleActionInputs held;
    held.held = true;
    SimpleActionInputs work;
    work.recapWork = true;
    SimpleActionInputs unconnected;
    // The default is true, that is, no note about the account; this is the one input that is
    // switched off instead of on.
    unconnected.accountNoteAbsent = false;

    const Url pr(q("https://github.com/acme/app/pull/7"));
    const auto agentDraft = [](Loop& l) { l.agentDraft = AgentDraft{}; };
    const auto fixWithPull = [&](Loop& l) {
        l.promise = PromiseRef{};
        l.promise->fixes = CustomerReport{};
        // An unmerged fix is offered for review from these parts together: the customer report,
        // the pull request with its page, and no mergedAt.
        l.promise->pullRequest = PullRequestRef{q("acme/app"), 7, pr};
    };
    const auto writing = [](Loop& l) {
        l.draft = q("Here it is.");
        l.promise = PromiseRef{};
        // Written text and a writing mark at once. While the mark stands the text doesn't count as
        // ready, so the rule for Send is passed over and the agent is offered.
        l.promise->writingSince = Timestamp{1};
    };
    const auto emailReady = [](Loop& l) {
        // The e-mail is ready when there are recipients and text that isn't blank. Row by row the
        // tables take one of these away.
        l.recap = recapTo(true);
        l.draft = q("Notes from today.");
    };
    const auto postReady = [](Loop& l) {
        // No recipients here, so the Slack post is the one thing that can be ready.
        l.recap = recapTo(false);
        l.recap->slack = RecapPost{q("Notes"), q("C1"), std::nullopt};
    };

    // Many cards meet several rules, and the expected pair belongs to the earliest. The reply to
    // nobody has a draft and canDraft set, yet gets Done and Dismiss. The bounced follow-up has
    // mail and a draft, yet opens Gmail instead of offering Nudge. std::nullopt is a slot without
    // an action, and either slot may be empty.
    const struct {
        const char* what;
        Loop card;
        SimpleActionInputs inputs;
        SimpleActions want;
    } rows[] = {
        // An agent's draft wins over every kind.
        {"reminder with an agent draft", card(Kind::reminder, Source::claudeCode, agentDraft), none,
         {a(A::sendAgentDraft), a(A::done)}},
        {"approval with an agent draft", card(Kind::approval, Source::claudeCode, agentDraft), none,
         {a(A::sendAgentDraft), a(A::done)}},

        {"reply to nobody, even with a draft",
         card(Kind::reply, Source::gmail, all({withDraft, [](Loop& l) { l.gmail = gmailTo(QString()); }})), canDraft,
         {a(A::done), a(A::dismiss)}},
        {"reply with a draft", card(Kind::reply, Source::gmail, all({withMail, withDraft})), canDraft,
         {a(A::send), a(A::done)}},
        {"reply the AI can draft", card(Kind::reply, Source::gmail, withMail), canDraft,
         {a(A::draftReply), a(A::done)}},
        {"reply with nowhere to open", card(Kind::reply, Source::gmail), none, {std::nullopt, a(A::done)}},
        {"reply opens in Gmail", card(Kind::reply, Source::gmail, withMail), none,
         {SimpleAction::open(q("Gmail")), a(A::done)}},

        {"calendar follow-up with an address", card(Kind::followUp, Source::calendar, withAddress), none,
         {SimpleAction::writeTo(q("Ann")), a(A::stopWaiting)}},
        {"calendar follow-up without an address", card(Kind::followUp, Source::calendar), none,
         {SimpleAction::open(q("Calendar")), a(A::stopWaiting)}},
        {"bare calendar follow-up follows the calendar rows", card(Kind::followUp, Source::calendar, bare), none,
         {SimpleAction::open(q("Calendar")), a(A::stopWaiting)}},
        {"GitHub follow-up with a link",
         card(Kind::followUp, Source::github, [](Loop& l) { l.link = Url(q("https://github.com/a/b/issues/1")); }),
         none, {SimpleAction::open(q("GitHub")), a(A::stopWaiting)}},
        {"Linear follow-up with nowhere to open", card(Kind::followUp, Source::linear), none,
         {SimpleAction::open(q("Linear")), a(A::stopWaiting)}},
        {"bare follow-up with an address", card(Kind::followUp, Source::gmail, all({bare, withAddress})), none,
         {SimpleAction::writeTo(q("Ann")), a(A::stopWaiting)}},
        {"bare follow-up without an address", card(Kind::followUp, Source::gmail, bare), canDraft,
         {std::nullopt, a(A::stopWaiting)}},
        {"follow-up to a no-reply address",
         card(Kind::followUp, Source::gmail, all({withDraft, [](Loop& l) { l.gmail = gmailTo(q("noreply@acme.com")); }})),
         none, {a(A::stopWaiting), std::nullopt}},
        {"bounced follow-up",
         card(Kind::followUp, Source::gmail, all({withMail, withDraft, [](Loop& l) { l.bouncedFrom = q("a@b.c"); }})),
         none, {SimpleAction::open(q("Gmail")), a(A::stopWaiting)}},
        {"follow-up with a draft", card(Kind::followUp, Source::gmail, all({withMail, withDraft})), canDraft,
         {a(A::nudge), a(A::stopWaiting)}},
        {"follow-up the AI can draft", card(Kind::followUp, Source::gmail, withMail), canDraft,
         {a(A::draftReply), a(A::stopWaiting)}},

        {"review from GitHub", card(Kind::review, Source::github, [](Loop& l) { l.link = Url(q("https://g.com/p")); }),
         none, {SimpleAction::open(q("GitHub")), a(A::done)}},
        {"invitation with a time proposal and a draft",
         card(Kind::review, Source::calendar, all({withDraft, [](Loop& l) { l.proposal = TimeProposal{}; }})), none,
         {a(A::send), std::nullopt}},
        {"invitation", card(Kind::review, Source::calendar, withDraft), none, {a(A::accept), a(A::decline)}},
        {"approval", card(Kind::approval, Source::claudeCode), none, {a(A::allow), a(A::deny)}},
        {"review request",
         card(Kind::question, Source::claudeCode,
              [](Loop& l) {
                  l.agent = AgentRef{};
                  // The tool's name is what sets a review request apart from other questions: it
                  // gets Not now where they get the answer in the terminal.
                  l.agent->tool = q("request_review");
              }),
         none, {std::nullopt, a(A::notNow)}},
        {"other agent question", card(Kind::question, Source::claudeCode), none,
         {std::nullopt, a(A::answerInTerminal)}},
        {"waiting", card(Kind::waiting, Source::claudeCode), none, {a(A::gotIt), std::nullopt}},
        {"waiting held for a prompt", card(Kind::waiting, Source::claudeCode), held, {std::nullopt, a(A::gotIt)}},

        // The promise rules, in their order.
        {"promise with a draft", card(Kind::promise, Source::gmail, withDraft), agent, {a(A::send), a(A::done)}},
        {"promise being written skips Send", card(Kind::promise, Source::gmail, writing), agent,
         {SimpleAction::start(CodingAgent::codex), a(A::done)}},
        {"unmerged fix before the agent", card(Kind::promise, Source::slack, fixWithPull), agent,
         {SimpleAction::review(pr), a(A::done)}},
        {"merged fix falls through",
         card(Kind::promise, Source::slack,
              [&](Loop& l) {
                  // This has to run first, as it puts a new PromiseRef in place; a mergedAt set
                  // before it would be lost and the card would still offer the review.
                  fixWithPull(l);
                  l.promise->mergedAt = Timestamp{2};
              }),
         agent, {SimpleAction::start(CodingAgent::codex), a(A::done)}},
        {"work started, a usable name",
         card(Kind::promise, Source::gmail, all({withAddress, [](Loop& l) { l.workStartedAt = Timestamp{3}; }})), agent,
         {a(A::done), SimpleAction::writeTo(q("Ann"))}},
        {"no agent and no address", card(Kind::promise, Source::gmail), none, {a(A::done), std::nullopt}},

        {"hand-off", card(Kind::handoff, Source::claudeCode), none, {a(A::nextStep), std::nullopt}},

        // The recap rows.
        {"recap ready from an unconnected account", card(Kind::recap, Source::granola, emailReady), unconnected,
         {std::nullopt, a(A::skip)}},
        {"recap with nothing ready and no work", card(Kind::recap, Source::granola, [](Loop& l) {
             l.recap = recapTo(true);
             // Blank text counts as no text. The recipients are there, so the missing e-mail is
             // due to the draft alone, and Skip is the one action left.
             l.draft = q(" \n ");
         }),
         none, {std::nullopt, a(A::skip)}},
        {"recap with its e-mail ready", card(Kind::recap, Source::granola, emailReady), none,
         {a(A::sendRecap), a(A::skip)}},
        {"recap with a Slack post ready", card(Kind::recap, Source::granola, postReady), none,
         {a(A::closeLoop), a(A::skip)}},
        {"recap with agent work only", card(Kind::recap, Source::granola, [](Loop& l) { l.recap = recapTo(false); }),
         work, {a(A::closeLoop), a(A::skip)}},
        {"recap with its e-mail ready and agent work", card(Kind::recap, Source::granola, emailReady), work,
         {a(A::closeLoop), a(A::skip)}},

        {"reminder", card(Kind::reminder, Source::added), none, {a(A::done), a(A::dismiss)}},
    };
    for (const auto& r : rows) {
        // The comparison covers both slots, so an action that moves from the first to the second
        // fails the row too.
        const SimpleActions got = list::chooseSimpleActions(r.card, r.inputs);
        EXPECT_EQ(got, r.want) << r.what << ": got " << shown(got) << ", want " << shown(r.want);
    }
}

TEST(SimpleActionChoice, OpenInNamesThePlaceTheItemOpensIn) {
    const Url link(q("https://example.com/item"));
    // The link is the same for each card that has one, so the place named comes from the card's
    // source, connector or references and not from the address.
    const auto linked = [&](Loop& l) { l.link = link; };
    const auto slack = [](Loop& l) { l.slack = SlackRef{}; };
    const struct {
        const char* what;
        Loop card;
        // std::nullopt means no place to offer. The cards from the coding agents give none even
        // with a link, and neither does a recap with mail.
        std::optional<QString> place;
    } rows[] = {
        {"Claude Code with a link", card(Kind::waiting, Source::claudeCode, linked), std::nullopt},
        {"Codex with a link", card(Kind::waiting, Source::codex, linked), std::nullopt},
        {"Cursor with a link", card(Kind::waiting, Source::cursor, linked), std::nullopt},
        {"recap with mail", card(Kind::recap, Source::gmail, all({withMail, [](Loop& l) { l.recap = recapTo(true); }})),
         std::nullopt},
        {"connector with a link",
         card(Kind::reply, Source::added,
              all({linked, [](Loop& l) { l.connector = ConnectorRef{q("n"), q("Notion"), q("doc"), q("i")}; }})),
         q("Notion")},
        {"connector without a link", card(Kind::reply, Source::added, all({withMail, [](Loop& l) {
                                               // A connector names the place only together with a
                                               // link. Without one the card falls through to its
                                               // Gmail reference, which is why Gmail is expected.
                                               l.connector = ConnectorRef{q("n"), q("Notion"), q("doc"), q("i")};
                                           }})),
         q("Gmail")},
        {"GitHub with a link", card(Kind::review, Source::github, linked), q("GitHub")},
        {"Linear with a link", card(Kind::followUp, Source::linear, linked), q("Linear")},
        {"a link beats Slack and Gmail", card(Kind::reply, Source::slack, all({linked, slack, withMail})), q("Slack")},
        {"Slack before Gmail", card(Kind::reply, Source::gmail, all({slack, withMail})), q("Slack")},
        {"Gmail without a link", card(Kind::reply, Source::gmail, withMail), q("Gmail")},
        {"nowhere", card(Kind::reply, Source::gmail), std::nullopt},
    };
    for (const auto& r : rows)
        EXPECT_EQ(list::openInPlace(r.card), r.place) << r.what;
}

TEST(SimpleActionChoice, APromiseFromAMeetingIsDismissedNotDisowned) {
    const auto fromMeeting = [](Loop& l) {
        l.promise = PromiseRef{};
        // The meeting's name in the reference is what makes this a meeting promise. "Not mine"
        // gives way to "Dismiss" once it is set.
        l.promise->meeting = q("Weekly");
    };
    const struct {
        const char* what;
        Loop card;
        const char* title;
    } rows[] = {
        {"promise from mail", card(Kind::promise, Source::gmail, bare), "Not mine"},
        {"promise without a reference", card(Kind::promise, Source::gmail), "Not mine"},
        {"promise from a meeting", card(Kind::promise, Source::granola, fromMeeting), "Dismiss"},
        {"promise made to the user", card(Kind::promise, Source::gmail,
                                          [](Loop& l) {
                                              l.promise = PromiseRef{};
                                              // A promise made to the user is not one they could
                                              // disown, so forMe leads to the plain title as well.
                                              l.promise->forMe = true;
                                          }),
         "Dismiss"},
        {"a health card", card(Kind::promise, Source::gmail, [](Loop& l) { l.id = q("health:1"); }), "Dismiss"},
        {"a candidate card", card(Kind::promise, Source::gmail, [](Loop& l) { l.id = q("candidate:1"); }), "Dismiss"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(list::dismissTitle(r.card), QString::fromUtf8(r.title)) << r.what;
        // Title and offer are separate functions that must agree on promise cards, so both are
        // checked against the one expected title.
        EXPECT_EQ(list::offersNotMine(r.card), QString::fromUtf8(r.title) == u"Not mine") << r.what;
    }
    // A reply has no promise to disown, whatever its source.
    EXPECT_FALSE(list::offersNotMine(card(Kind::reply, Source::gmail)));
}

TEST(SimpleActionChoice, TheModelGivesTheAgentTheHeldTurnsAndTheAccount) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    // Of the two agents just Codex can be started by a link here, so the start action has to pick
    // it. The agents heard from and the folder are set below for the same choice.
    agentsState(model).claudeLinkHandler = false;
    agentsState(model).codexLinkHandler = true;
    coreState(model).mutatePrefs([](Preferences& p) {
        p.agentsHeardFrom = {q("codex")};
        p.agentFolders = {q("/home/ann/app")};
    });
    const Loop promise = card(Kind::promise, Source::gmail, [](Loop& l) { l.title = q("Fix the login bug"); });
    EXPECT_EQ(list::simpleActions(model, promise),
              (SimpleActions{SimpleAction::start(CodingAgent::codex), a(A::done)}));

    Loop waiting = card(Kind::waiting, Source::claudeCode);
    // Held turns are looked up by the card's id, so the id put into the model has to be exactly
    // this one. The first check shows that the same card isn't held until then.
    waiting.id = q("agent-wait:s1");
    EXPECT_FALSE(list::simpleActionInputs(model, waiting).held);
    agentsState(model).setHeldForPrompt({q("agent-wait:s1")});
    EXPECT_TRUE(list::simpleActionInputs(model, waiting).held);

    Loop recap = card(Kind::recap, Source::granola);
    recap.recap = recapTo(true);
    recap.draft = q("Notes from today.");
    EXPECT_TRUE(list::simpleActionInputs(model, recap).accountNoteAbsent);
    recap.recap->account = q("other@acme.com");
    EXPECT_FALSE(list::simpleActionInputs(model, recap).accountNoteAbsent);
    EXPECT_EQ(list::simpleActions(model, recap), (SimpleActions{std::nullopt, a(A::skip)}));
}

// ---- What a pressed action reaches.

class SimpleActionPress : public ::testing::Test {
  protected:
    AppModel& model() { return *acting.model; }
    // Takes the card by value, puts it into the model and gives back the model's own card. A test
    // that goes on to change the list or the card should copy the result first, as the tests for
    // row clicks do.
    const Loop& added(Loop l) {
        addLoop(model(), l);
        return *findLoop(model(), l.id);
    }
    // Passes the id and not the card, so the action has to look the item up itself and must cope
    // with one that has left the list.
    void press(const SimpleAction& action, const QString& id = q("c")) {
        list::performSimpleAction(model(), action, id);
    }
    // The id must belong to a card still in the model, because the lookup's result is used at
    // once. Closed cards qualify: they stay findable with their resolution.
    std::optional<QString> resolution(const QString& id = q("c")) {
        return findLoop(model(), id)->resolution;
    }
    test::ActingModel acting;
};

TEST_F(SimpleActionPress, TheClosingActionsCloseOrDismissTheItem) {
    const Loop meetingPromise = card(Kind::promise, Source::granola, [](Loop& l) {
        l.promise = PromiseRef{};
        l.promise->meeting = q("Weekly");
    });
    const struct {
        const char* what;
        SimpleAction action;
        Loop card;
        const char* resolution;
    } rows[] = {
        {"done", a(A::done), card(Kind::reply, Source::gmail, withMail), "Marked done"},
        {"got it", a(A::gotIt), card(Kind::waiting, Source::claudeCode), "Marked done"},
        {"stop waiting", a(A::stopWaiting), card(Kind::followUp, Source::gmail, withMail), "Stopped waiting"},
        {"dismiss", a(A::dismiss), card(Kind::reminder, Source::added), "Dismissed"},
        {"skip", a(A::skip), card(Kind::recap, Source::granola), "Dismissed"},
        {"not for me", a(A::notForMe), card(Kind::reply, Source::gmail, withMail), "Dismissed"},
        {"not mine on a meeting promise", a(A::notMine), meetingPromise, "Not yours"},
        {"not mine on a promise from mail", a(A::notMine), card(Kind::promise, Source::gmail, bare), "Dismissed"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // A model for each row, since the cards share the id "c" and the first would be closed by
        // the time the next row ran.
        test::ActingModel fresh;
        addLoop(*fresh.model, r.card);
        list::performSimpleAction(*fresh.model, r.action, q("c"));
        const Loop* after = findLoop(*fresh.model, q("c"));
        // Closing keeps the card in the model with status done and a reason; it isn't removed. The
        // reason tells apart actions that end in the same status. "Not mine" gives "Not yours" for
        // a promise from a meeting, but "Dismissed" for one from mail.
        ASSERT_TRUE(after);
        EXPECT_EQ(after->status, Loop::Status::done);
        EXPECT_EQ(after->resolution, QString::fromUtf8(r.resolution));
    }
    // An item that has left the list takes nothing.
    press(a(A::notMine), q("gone"));
    press(a(A::done), q("gone"));
    // The rows above used models of their own, so the fixture's list is empty from the start, and
    // pressing on a missing id must not add anything to it.
    EXPECT_TRUE(coreState(model()).loops().empty());
}

TEST_F(SimpleActionPress, InvitationsRecapsAndHandOffsReachTheirOperations) {
    Loop invitation = card(Kind::review, Source::calendar);
    // The id has the form of an invitation's, with the account and the event in it, in place of
    // the default "c".
    invitation.id = q("invite:me@acme.com:e1");
    added(invitation);
    press(a(A::maybe), invitation.id);
    // The first answer waits out its undo window; later presses change nothing.
    press(a(A::accept), invitation.id);
    press(a(A::decline), invitation.id);
    EXPECT_EQ(findLoop(model(), invitation.id)->status, Loop::Status::sending);
    // The first press was "maybe", so a tentative answer proves that the accept and the decline
    // pressed during the undo window were both ignored.
    EXPECT_EQ(findLoop(model(), invitation.id)->rsvp, RSVP::tentative);
    // Both recap actions close the recap's loop: what it has ready goes.
    const std::pair<const char*, SimpleAction> recapActions[] = {{"r1", a(A::sendRecap)}, {"r2", a(A::closeLoop)}};
    for (const auto& [id, action] : recapActions) {
        Loop recap = card(Kind::recap, Source::granola);
        recap.id = q(id);
        recap.recap = recapTo(true);
        recap.draft = q("Notes from today.");
        added(recap);
        press(action, recap.id);
        EXPECT_EQ(acting.status(recap.id), Loop::Status::sending);
    }

    // "Done" on a hand-off ticks off its next step only.
    Loop handoff = card(Kind::handoff, Source::claudeCode);
    handoff.id = q("h");
    // Two steps are needed: with a single one, ticking it off could not be told from finishing the
    // whole hand-off. After the press the first has a date, the second has none and the card is
    // open.
    handoff.steps = HandoffStepList{HandoffStep{}, HandoffStep{}};
    added(handoff);
    press(a(A::nextStep), q("h"));
    const Loop* after = findLoop(model(), q("h"));
    EXPECT_EQ(after->status, Loop::Status::open);
    EXPECT_TRUE((*after->steps)[0].doneAt);
    EXPECT_FALSE((*after->steps)[1].doneAt);
}

TEST_F(SimpleActionPress, WriteToTakesThePromisePathOnlyForAPromiseStillListed) {
    added(card(Kind::promise, Source::gmail, withAddress));
    press(SimpleAction::writeTo(q("Ann")));
    ASSERT_EQ(acting.opened.size(), 1);
    // The account goes into authuser and the person into to, with "@" written as %40. Just the
    // beginning is compared, so the rest of the address may change without breaking this test.
    EXPECT_TRUE(acting.opened[0].startsWith(q("https://mail.google.com/mail/?authuser=me%40acme.com&view=cm&fs=1&"
                                              "to=ann%40acme.com&")))
        << acting.opened[0].toStdString();
    // The action still carries the name, but the address comes from the card. With the card gone
    // there is nobody to write to, and the count stays at 1.
    press(SimpleAction::writeTo(q("Ann")), q("gone"));
    EXPECT_EQ(acting.opened.size(), 1) << "an item that left the list is written to as no promise: nothing opens";
}

TEST_F(SimpleActionPress, ReviewOpensOnlyAnHttpsPage) {
    // The card has no link of its own, so what opens can come only from the action.
    added(card(Kind::promise, Source::slack));
    press(SimpleAction::review(Url(q("https://github.com/acme/app/pull/7"))));
    press(SimpleAction::review(Url(q("http://github.com/acme/app/pull/7"))));
    press(SimpleAction::review(Url(q("file:///etc/passwd"))));
    // This one has the right scheme but no host, so checking the scheme alone would let it
    // through. The two before it fail on the scheme, http and file.
    press(SimpleAction::review(Url(q("https:pull/7"))));
    // Comparing the whole list shows both that the good page opened and that none of the other
    // three did.
    EXPECT_EQ(acting.opened, QStringList{q("https://github.com/acme/app/pull/7")});
}

TEST_F(SimpleActionPress, SendOpenAndTheAgentsAnswers) {
    added(test::gmailReply(q("c"), q("Sounds good.")));
    press(a(A::send));
    // Sending, not done: the press starts the countdown, and the card stays in this state while it
    // can still be undone.
    EXPECT_EQ(acting.status(q("c")), Loop::Status::sending);

    Loop linked = card(Kind::review, Source::github);
    linked.id = q("l");
    linked.link = Url(q("https://github.com/acme/app/pull/8"));
    added(linked);
    // The name in the action is for its title. The page that opens is the card's link.
    press(SimpleAction::open(q("GitHub")), q("l"));
    EXPECT_EQ(acting.opened, QStringList{q("https://github.com/acme/app/pull/8")});

    Loop ask = card(Kind::question, Source::claudeCode);
    ask.id = q("q");
    added(ask);
    press(a(A::answerInTerminal), q("q"));
    EXPECT_EQ(resolution(q("q")), q("Left for the terminal"));

    // Copied from the local card, which the press above did not touch: that press changed the
    // model's card. The copy therefore starts out open and needs just a new id and the tool.
    Loop review = ask;
    review.id = q("rv");
    review.agent = AgentRef{};
    review.agent->tool = q("request_review");
    added(review);
    press(a(A::notNow), q("rv"));
    EXPECT_EQ(resolution(q("rv")), q("Set aside without an answer"));
}

TEST_F(SimpleActionPress, ASecondPressWhileTheFirstIsUnderWayDoesNothing) {
    added(test::gmailReply(q("c"), q("Sounds good.")));
    press(a(A::send));
    // Kept as a copy, because the later presses act on the same card and could otherwise change
    // the value being compared.
    const std::optional<Timestamp> sendAt = findLoop(model(), q("c"))->sendAt;
    ASSERT_TRUE(sendAt);
    // The clock must move on: a second press at the same moment would set the same sendAt, and a
    // restarted countdown would go unnoticed.
    coreState(model()).exactNow = coreState(model()).exactNow + 1;
    press(a(A::send));
    // A different sending action is stopped too, so the state of the card counts and not which
    // action was pressed first.
    press(a(A::nudge));
    EXPECT_EQ(findLoop(model(), q("c"))->sendAt, sendAt) << "the first countdown stands";

    // Nothing is sent or answered from an item that is closed or gone.
    Loop recap = card(Kind::recap, Source::granola);
    recap.id = q("r");
    // Closed before it is added. Any action that went ahead would move it out of done, which the
    // check at the end would show.
    recap.status = Loop::Status::done;
    added(recap);
    for (A which : {A::sendRecap, A::closeLoop, A::accept, A::allow, A::deny})
        press(a(which), q("r"));
    press(a(A::allow), q("missing"));
    EXPECT_EQ(findLoop(model(), q("r"))->status, Loop::Status::done);
}

TEST_F(SimpleActionPress, AnAgentsDraftGoesIntoItsUndoWindowUnlessAPlaceholderIsLeft) {
    added(card(Kind::reply, Source::claudeCode, [](Loop& l) {
        l.agentDraft = AgentDraft{};
        // The brackets mark a part still to be filled in. The card stays open, and the toast
        // repeats the placeholder so the user can find it.
        l.agentDraft->text = QStringLiteral("We ship on [date].");
    }));
    press(a(A::sendAgentDraft));
    EXPECT_EQ(acting.status(q("c")), Loop::Status::open);
    ASSERT_TRUE(coreState(model()).toast()) << "a press that sends nothing says so";
    EXPECT_EQ(coreState(model()).toast()->text, q("Fill in [date] before sending"));
    // Nothing but the text changes, so the second press going through shows that the placeholder
    // alone held the first one back.
    changeLoop(model(), q("c"), [](Loop& l) { l.agentDraft->text = QStringLiteral("We ship on Friday."); });
    press(a(A::sendAgentDraft));
    EXPECT_EQ(acting.status(q("c")), Loop::Status::sending);
}

// ---- A click on a row of the simple look.

class RowClick : public SimpleActionPress {};

TEST_F(RowClick, DoesWhatTheMainKeyDoesUnlessTheListIsBusy) {
    const Loop& reminder = added(card(Kind::reminder, Source::added));
    // A copy, as a row on screen would hold it. It doesn't follow the model's card, so the status
    // is read from the model each time.
    const Loop row = reminder;
    // Each of the two blocks is set alone and lifted before the next, so each has to stop the
    // click by itself. The edit is on another card, which is enough to block this one.
    coreState(model()).setEditingLoopID(q("other"));
    list::actOnClick(model(), row);
    coreState(model()).setEditingLoopID(std::nullopt);
    listState(model()).setTypingInList(true);
    list::actOnClick(model(), row);
    listState(model()).setTypingInList(false);
    EXPECT_EQ(acting.status(q("c")), Loop::Status::open);

    // A row already shown and focused is only focused again.
    listState(model()).setShownLoopID(q("c"));
    // Shown and focused together make the click do no more than focus. Below, shown is cleared
    // while the focus is left as it is, and the click then acts, so focus alone doesn't hold it
    // back.
    coreState(model()).setFocusedLoopID(q("c"));
    list::actOnClick(model(), row);
    EXPECT_EQ(acting.status(q("c")), Loop::Status::open);

    listState(model()).setShownLoopID(std::nullopt);
    list::actOnClick(model(), row);
    // Done is the reminder's primary action, so a click that acts closes it.
    EXPECT_EQ(acting.status(q("c")), Loop::Status::done);
}

TEST_F(RowClick, StartsADueDayAndActsInTheSameClick) {
    // Pins the local zone, so that ten in the morning in UTC is also ten in the morning where the
    // day is judged. Without it the result could depend on the machine that runs the test.
    test::ScopedTimeZone utc("UTC");
    coreState(model()).exactNow = Timestamp::fromUnixSeconds(
        double(QDateTime(QDate(2026, 3, 10), QTime(10, 0), QTimeZone::utc()).toSecsSinceEpoch()));
    dayState(model()).setPlanStartedDay(std::nullopt);
    // A copy is taken because another card is added next.
    const Loop row = added(card(Kind::reminder, Source::added));
    added(test::gmailReply(q("waiting-reply")));
    // The click can only be shown to start the day if it was due beforehand, so the test stops
    // here if the setup fails to bring that about.
    ASSERT_TRUE(isPlanDue(model()));
    list::actOnClick(model(), row);
    // Both results come from one click: starting the day must not use the click up before it
    // reaches the card.
    EXPECT_FALSE(isPlanDue(model()));
    EXPECT_EQ(acting.status(q("c")), Loop::Status::done);
}

TEST_F(RowClick, AsksToLookFirstTitledByThePrimaryAction) {
    const Loop row = added(test::gmailReply(q("c"), q("I can pay $5,000 by then.")));
    list::actOnClick(model(), row);
    ASSERT_TRUE(coreState(model()).lookFirstAsked());
    EXPECT_EQ(coreState(model()).lookFirstAsked()->id, q("c"));
    // The confirmation takes the title of the card's primary action, which for a reply with a
    // draft is Send. Until it is confirmed the card stays open.
    EXPECT_EQ(coreState(model()).lookFirstAsked()->confirmWith, q("Send"));
    EXPECT_EQ(acting.status(q("c")), Loop::Status::open);

    // The classic look never asks: the click sends.
    coreState(model()).setLookFirstAsked(std::nullopt);
    coreState(model()).mutatePrefs([](Preferences& p) { p.classicLook = true; });
    list::actOnClick(model(), row);
    EXPECT_FALSE(coreState(model()).lookFirstAsked());
    EXPECT_EQ(acting.status(q("c")), Loop::Status::sending);
}

// ---- The line shown while an item is under way, and the names it uses.

FixReporter reporter(const char* name) {
    FixReporter r;
    r.name = q(name);
    // The address is the name in lower case at acme.com, so different names give different
    // reporters.
    r.email = q(name).toLower() + QStringLiteral("@acme.com");
    return r;
}

EmailAddressList ccOf(std::initializer_list<const char*> names) {
    EmailAddressList cc;
    for (const char* who : names)
        cc.push_back({q(who), q(who).section(u' ', 0, 0).toLower() + QStringLiteral("@acme.com")});
    return cc;
}

RecapRef recapWith(bool email, std::optional<QString> postText, std::optional<QString> place) {
    RecapRef r = recapTo(email);
    // Without a text there is no post at all, and a place that was passed is dropped. A blank text
    // does make a post, which is how the case of the blank post is built.
    if (postText)
        r.slack = RecapPost{postText, q("C1"), std::move(place)};
    return r;
}

TEST(ProgressLine, TheFirstRuleThatMatchesGivesTheLine) {
    test::ActingModel world;
    AppModel& model = *world.model;
    const struct {
        const char* name;
        Change change;
        QString line;
    } cases[] = {
        {"an answer wins over proposed times",
         [](Loop& l) {
             // Both an answer and proposed times are set, with different replies in them, so the
             // line shows which one was read: "maybe" is the answer's, not the declined one of the
             // proposal.
             l.rsvp = RSVP::tentative;
             l.proposal = TimeProposal{{}, RSVP::declined};
         },
         q("Answering maybe")},
        {"proposed times answered maybe",
         [](Loop& l) { l.proposal = TimeProposal{{}, RSVP::tentative}; },
         q("Sending to Ann and answering maybe")},
        {"a fix with one reporter to tell",
         [](Loop& l) {
             l.kind = Kind::promise;
             l.promise = PromiseRef{};
             l.promise->reporters = FixReporterList{reporter("Bo")};
         },
         q("Sending to Ann and 1 other")},
        {"a fix with three to tell, one told and one left out",
         [](Loop& l) {
             l.kind = Kind::promise;
             l.promise = PromiseRef{};
             FixReporter told = reporter("Di");
             told.toldAt = Timestamp{5};
             FixReporter out = reporter("Ed");
             out.leftOut = true;
             // Five reporters, of whom Di has been told and Ed is left out. Bo, Cy and Fa remain,
             // hence "3 others", and Ann is named apart from them as the card's counterpart.
             l.promise->reporters =
                 FixReporterList{reporter("Bo"), told, reporter("Cy"), out, reporter("Fa")};
         },
         q("Sending to Ann and 3 others")},
        {"an agent draft to a Slack person",
         [](Loop& l) {
             AgentDraft draft;
             draft.via = AgentDraft::Via::slack;
             SlackRef place;
             place.place = q("#design");
             draft.slack = place;
             // The draft has a channel and a person. The person wins, so #design doesn't appear in
             // the line.
             draft.slackPerson = q("Bo Lee");
             l.agentDraft = draft;
         },
         q("Sending to Bo Lee")},
        {"a recap mail and a ready post",
         [](Loop& l) {
             l.kind = Kind::recap;
             l.recap = recapWith(true, q("Notes"), q("#team"));
         },
         q("Sending the recap and posting in #team")},
        {"a recap mail and a blank post",
         [](Loop& l) {
             l.kind = Kind::recap;
             // Two spaces are no post, so the line leaves out #team although the place is given.
             l.recap = recapWith(true, q("  "), q("#team"));
         },
         q("Sending the recap")},
        {"a recap post alone, with no place",
         [](Loop& l) {
             l.kind = Kind::recap;
             // Every case starts from a reply that has a draft. It has to go here, along with the
             // recipients, so that the post is all that is left; with no place given the line says
             // just "Slack".
             l.draft.reset();
             l.recap = recapWith(false, q("Notes"), std::nullopt);
         },
         q("Posting in Slack")},
        {"a recap with its mail gone and nothing to post",
         [](Loop& l) {
             l.kind = Kind::recap;
             l.recap = recapWith(true, std::nullopt, std::nullopt);
             // With the mail already gone and no post there is nothing left to name, and the line
             // falls back to the general wording for a recap.
             l.recap->emailSent = true;
         },
         q("Sending the recap")},
        {"a follow-up whose reply goes elsewhere",
         [](Loop& l) {
             l.kind = Kind::followUp;
             // The mail goes to an address that isn't Ann's, so naming her would be wrong and the
             // line names nobody.
             l.gmail->replyTo = q("desk@agency.example");
         },
         q("Nudging")},
        {"a reply to Ann and two known people",
         [](Loop& l) { l.gmail->cc = ccOf({"Bo Lee", "Cy Ng"}); },
         q("Sending to Ann, Bo and Cy")},
        {"a reply to Ann and one more",
         [](Loop& l) { l.gmail->cc = ccOf({"Bo Lee"}); },
         q("Sending to Ann and Bo")},
        {"four names in all",
         [](Loop& l) { l.gmail->cc = ccOf({"Bo Lee", "Cy Ng", "Di Roe"}); },
         q("Sending to all 4")},
    };
    for (const auto& c : cases) {
        // Ann is the counterpart of this reply. Up to three names are written out, as in "Ann, Bo
        // and Cy"; a fourth turns the line into a count, "all 4".
        Loop l = test::gmailReply(q("r1"), q("Sure"));
        c.change(l);
        EXPECT_EQ(list::progressLine(l, model), c.line) << c.name;
    }
}

TEST(ProgressLine, RecipientsPhraseCountsEveryoneWhenANameIsMissing) {
    test::ActingModel world;
    AppModel& model = *world.model;
    Loop l = test::gmailReply(q("r1"), q("Sure"));
    EmailAddressList cc = ccOf({"Bo Lee"});
    // "x9" gives no name to show.
    cc.push_back({QString(), q("x9@acme.com")});
    l.gmail->cc = cc;
    // Ann, Bo and the nameless address make 3. Three would normally be listed by name, but one
    // missing name is enough to switch to the count, so nobody is silently left out.
    EXPECT_EQ(replyRecipientsPhrase(l, model), q("all 3"));

    // With nobody besides the counterpart the lead name stands alone, even
    // when there is none to show.
    Loop alone = test::gmailReply(q("r2"), q("Sure"));
    // The name, the counterpart's address and the reply-to address all have to go, since a name
    // can also be drawn from an address. The phrase is then empty, and it neither fails nor counts
    // "all 1".
    alone.counterpart.clear();
    alone.counterpartEmail.reset();
    alone.gmail->replyTo.clear();
    EXPECT_EQ(replyRecipientsPhrase(alone, model), QString());
}

TEST(ProgressLine, PersonFirstNameIsNoneForHealthItemsAndNamelessPeople) {
    test::ActingModel world;
    AppModel& model = *world.model;
    const Loop ann = test::gmailReply(q("r1"));
    EXPECT_EQ(list::personFirstName(ann, model), q("Ann"));
    Loop health = ann;
    // The card still has Ann as its counterpart, so the id's prefix alone makes the name
    // disappear.
    health.id = q("health:gmail");
    EXPECT_EQ(list::personFirstName(health, model), std::nullopt);
    Loop nobody = test::loop(q("n"), Kind::reminder, Source::added);
    // Here it is the other way round: an ordinary id, but neither name nor address to take a first
    // name from. The result is no value, not an empty string.
    nobody.counterpart.clear();
    nobody.counterpartEmail.reset();
    EXPECT_EQ(list::personFirstName(nobody, model), std::nullopt);
}

} // namespace
} // namespace brx::simple_actions_test
