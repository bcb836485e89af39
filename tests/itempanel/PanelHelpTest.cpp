// The help lines of the panel's touches, buttons and simple actions: the
// lookups with their fallbacks, the cut of a long step text by characters,
// and the lines that change with the card's kind, source or agent.
#include "itempanel/PanelHelp.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/AgentDraft.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "model/records/TimeProposal.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;
using test::str;
using HelpChange = std::function<void(Loop&)>;

// Each test gets a fresh model over a test world, and looks up help lines for a card it builds
// with card(). Members are built in the order they are declared and destroyed in reverse, so
// locale and zone are in place before the model exists and outlast it.
class PanelHelp : public ::testing::Test {
  protected:
    // The model's now is taken from the world's clock, so a line or an offer that depends on the
    // time sees a fixed moment rather than the machine's clock.
    PanelHelp() : modelOwned(world.env()) { test::setNow(model, world.clock.now()); }
    // Builds a card in three steps: the shared fixture, then the counterpart, then the caller's
    // change. The change runs last, so it can replace whatever the first two set. The card is
    // returned by value and isn't put in the model; a test that needs it there calls setLoops
    // itself.
    Loop card(Loop::Kind kind = Loop::Kind::reply, const HelpChange& change = {},
              Loop::Source source = Loop::Source::gmail) {
        // The id matters: the move offer and the hand-off notes further down are stored under "c"
        // too, and are found for this card by it.
        Loop l = test::loop(q("c"), kind, source);
        // The expected lines say "Ana", not "Ana Lima", because a person is called by the first
        // name.
        l.counterpart = q("Ana Lima");
        l.counterpartEmail = q("ana@acme.test");
        // A row that passes {} has an empty std::function here, and calling one throws
        // std::bad_function_call.
        if (change) change(l);
        return l;
    }
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"UTC"};
    // Must stay above modelOwned: the constructor's initializer calls world.env(), which needs a
    // world that is already built.
    test::ModelWorld world;
    OwnedModel modelOwned;
    // Refers to what modelOwned owns, so it has to be declared after it, and is valid only as long
    // as the fixture lives.
    AppModel& model = *modelOwned;
};

// The title is filled in but stays out of the expected lines: the copy touch quotes the text in
// copy.
HandoffStep helpStepCopying(const QString& copy) {
    HandoffStep step;
    step.title = q("Paste the key");
    step.copy = copy;
    return step;
}

// The steps are captured by value, because the returned function runs later, from the row loop,
// when the caller's list is gone. They replace any steps the card had.
HelpChange helpWithSteps(std::vector<HandoffStep> steps) {
    return [steps](Loop& l) { l.steps = steps; };
}

// An e-mail draft of Claude Code whose second recipient was switched to the
// address the user writes to Mara at.
HelpChange helpWithSwitchedRecipient() {
    return [](Loop& l) {
        AgentDraft draft;
        draft.via = AgentDraft::Via::email;
        draft.agent = Loop::Source::claudeCode;
        // Index 0, Bo, has no second address, so a lookup there finds no choice. Index 1, Mara,
        // has both: the third position holds the address now in use, the last one the address the
        // agent had chosen. The rows pass true for the first of these and false for the second.
        draft.to = {{q("Bo"), q("bo@acme.test"), std::nullopt, std::nullopt},
                    {q("Mara Doe"), q("mara@acme.test"), std::nullopt, q("mdoe@mail.test")}};
        l.agentDraft = draft;
    };
}

// A thread with four people to reach: Ana as replyTo, Bo and Cy in alsoTo, Di in cc. With dropOne,
// Cy is listed as taken off but stays in alsoTo, and the expected count is 4 either way.
HelpChange helpWithReplyAll(bool dropOne) {
    return [dropOne](Loop& l) {
        GmailRef gmail;
        gmail.threadId = q("t");
        gmail.messageId = q("m");
        gmail.replyTo = q("ana@acme.test");
        gmail.alsoTo = EmailAddressList{{q("Bo"), q("bo@acme.test")}, {q("Cy"), q("cy@acme.test")}};
        gmail.cc = EmailAddressList{{q("Di"), q("di@acme.test")}};
        l.gmail = gmail;
        if (dropOne) l.droppedRecipients = TextList{q("cy@acme.test")};
    };
}

// One reporter reached through a Gmail thread. The touch finds the reporter by a key made of the
// source and the thread id, so thread "t1" answers to "gmail:t1".
HelpChange helpWithReporter(const QString& name, const QString& thread) {
    return [name, thread](Loop& l) {
        FixReporter reporter;
        reporter.name = name;
        // The optional needs a value before the next line writes through it; using -> on an empty
        // optional is undefined behaviour.
        reporter.gmail = FixThread{};
        reporter.gmail->threadId = thread;
        l.promise.emplace().reporters = FixReporterList{reporter};
    };
}

// One lookup and its expected line. The text in what is printed when the row fails, as the table's
// loop would otherwise not tell which row it was.
struct HelpTouchRow {
    const char* what;
    PanelTouch touch;
    Loop::Kind kind;
    HelpChange change;
    QString help;
};

// Each row asks for one touch's line on a card of its own. A touch can carry an index, a key or an
// id that matches nothing on the card, and must then still give a usable general line instead of
// an empty one.
TEST_F(PanelHelp, TouchLinesFallBackWhenTheirLookupFindsNothing) {
    // 60 characters is the longest step text quoted whole; from 61 on it is cut to 60 and gets an
    // ellipsis.
    const QString sixty = QString(60, u'a');
    // "👍🏽": a thumb with a skin tone, two code points and one character.
    const QString thumb = q(u"\U0001F44D\U0001F3FD");
    // 60 characters as a reader counts them, but 61 code points and 63 UTF-16 units, as each half
    // of the thumb takes two. A cut that went by QString's size would shorten this text, or split
    // the thumb from its skin tone.
    const QString fiftyNineAndThumb = QString(59, u'a') + thumb;
    // In the row with the trimmed cut, 59 letters and " bc" make 62 characters. The first 60 end
    // in the space, which is dropped, so the ellipsis follows the 59th letter directly.
    const std::vector<HelpTouchRow> rows{
        {"no choice carries the index", PanelTouch::useAddress(0, true), Loop::Kind::reply,
         helpWithSwitchedRecipient(), q("Send it to this address")},
        {"the known address of the choice", PanelTouch::useAddress(1, true), Loop::Kind::reply,
         helpWithSwitchedRecipient(),
         q("Send it to Mara Doe · mara@acme.test,\nthe address you write to Mara at")},
        {"the agent's own address", PanelTouch::useAddress(1, false), Loop::Kind::reply,
         helpWithSwitchedRecipient(),
         q("Send it to mdoe@mail.test,\nthe address Claude Code chose. You've never written to it.")},
        {"exactly 60 characters", PanelTouch::copyStep(0), Loop::Kind::handoff,
         helpWithSteps({helpStepCopying(sixty)}), q("Copy “") + sixty + q("”")},
        {"61 characters", PanelTouch::copyStep(0), Loop::Kind::handoff,
         helpWithSteps({helpStepCopying(sixty + q("b"))}), q("Copy “") + sixty + q("…”")},
        {"60 characters, one an emoji with a modifier", PanelTouch::copyStep(0), Loop::Kind::handoff,
         helpWithSteps({helpStepCopying(fiftyNineAndThumb)}), q("Copy “") + fiftyNineAndThumb + q("”")},
        {"cut after the emoji", PanelTouch::copyStep(0), Loop::Kind::handoff,
         helpWithSteps({helpStepCopying(fiftyNineAndThumb + q("b"))}),
         q("Copy “") + fiftyNineAndThumb + q("…”")},
        {"the cut trimmed", PanelTouch::copyStep(0), Loop::Kind::handoff,
         helpWithSteps({helpStepCopying(QString(59, u'a') + q(" bc"))}),
         q("Copy “") + QString(59, u'a') + q("…”")},
        {"a step without a text", PanelTouch::copyStep(0), Loop::Kind::handoff,
         helpWithSteps({HandoffStep{}}), q("Copy “”")},
        {"a step link's host", PanelTouch::openStepLink(1), Loop::Kind::handoff,
         [](Loop& l) {
             // The link sits on the second step and the first has none, so the touch's index 1
             // must pick the right step for the host to appear.
             HandoffStep linked;
             // Only the host goes into the line: the scheme, the path and the query are left out
             // of the expected text.
             linked.link = Url(q("https://dash.example.test/keys?x=1"));
             l.steps = HandoffStepList{HandoffStep{}, linked};
         },
         q("Open dash.example.test in your browser")},
        {"a step without a link", PanelTouch::openStepLink(0), Loop::Kind::handoff,
         helpWithSteps({HandoffStep{}}), q("Open its page in your browser")},
        {"a step without a draft", PanelTouch::sendStepDraft(0), Loop::Kind::handoff,
         helpWithSteps({HandoffStep{}}),
         q("Send to them, with 8 seconds to undo.\nThe step is done once it's gone.")},
        {"edit a nudge", PanelTouch::Case::edit, Loop::Kind::followUp, {}, q("Edit the nudge")},
        {"edit a recap", PanelTouch::Case::edit, Loop::Kind::recap, {}, q("Edit the recap")},
        {"edit a reply", PanelTouch::Case::edit, Loop::Kind::reply, {}, q("Edit the reply")},
        {"edit a question", PanelTouch::Case::edit, Loop::Kind::question, {}, q("Edit the reply")},
        {"reply to all without a choice", PanelTouch::Case::reachAll, Loop::Kind::review,
         helpWithReplyAll(false), q("Reply to all 4")},
        {"reply to all counts those taken off", PanelTouch::Case::reachAll, Loop::Kind::review,
         helpWithReplyAll(true), q("Reply to all 4")},
        {"a reporter by key", PanelTouch::leaveOutReporter(q("gmail:t1"), true), Loop::Kind::promise,
         helpWithReporter(q("Kim Park"), q("t1")), q("Send doesn't tell Kim")},
        {"a reporter of another key", PanelTouch::leaveOutReporter(q("gmail:t2"), false), Loop::Kind::promise,
         helpWithReporter(q("Kim Park"), q("t1")), q("Tell them too when you press Send")},
        {"no never-from offer",
         PanelTouch::neverFrom(true),
         Loop::Kind::question,
         {},
         q("This didn't need you. Closes it without answering, with Undo")},
        {"no move offer",
         PanelTouch::Case::confirmMove,
         Loop::Kind::reply,
         {},
         q("Move it to the time shown, with Undo")},
        {"no hand-off note", PanelTouch::Case::sendHandOff, Loop::Kind::reply, {}, q("Send the note")},
        {"no hand-off note for Gmail",
         PanelTouch::Case::handOffInGmail,
         Loop::Kind::reply,
         {},
         q("Open your note in Gmail with this email below it, to finish and send there.\nIt leaves your list "
           "as "
           "handed to them, with Undo.")},
        {"no activity entry",
         PanelTouch::openThread(QUuid::createUuid()),
         Loop::Kind::reply,
         {},
         q("Open the conversation in Gmail")},
    };
    // The rows set no source, so these cards are all Gmail ones, whatever their kind.
    for (const HelpTouchRow& row : rows)
        EXPECT_EQ(str(list::touchHelp(model, row.touch, card(row.kind, row.change))), str(row.help))
            << row.what;
}

// Claude Code is opened with the prompt already filled in, so its line speaks of pressing Return.
// The other four share a sentence about sending it there. Both promise the user that handing over
// starts nothing by itself.
TEST_F(PanelHelp, HandingToAnAgentSaysWhereNothingRunsUntilTheUserActs) {
    const Loop promise = card(Loop::Kind::promise);
    EXPECT_EQ(
        list::touchHelp(model, PanelTouch::handOffAgent(CodingAgent::claudeCode), promise),
        q("Hand it to Claude Code: it opens on this with a prompt written for you.\nNothing runs until you "
          "press Return there. What it writes comes back here for you to send."));
    for (const CodingAgent agent :
         {CodingAgent::codex, CodingAgent::cursor, CodingAgent::grokBot, CodingAgent::copy}) {
        // The expected name comes from codingAgentButtonName, so the help and the agent's button
        // must call it the same thing.
        const QString help = list::touchHelp(model, PanelTouch::handOffAgent(agent), promise);
        // The space at the end of the searched text is part of the check: another sentence has to
        // follow on the same line.
        EXPECT_TRUE(help.contains(q("Nothing runs until you send it there. "))) << str(help);
        EXPECT_TRUE(help.startsWith(q("Hand it to ") + codingAgentButtonName(agent) + q(":"))) << str(help);
    }
}

// A rewrite touch carries only a label. When an offer has exactly that label, the offer's own help
// is used; otherwise a general line is built from the label itself.
TEST_F(PanelHelp, ARewriteTakesTheHelpOfTheOfferWithTheSameLabel) {
    // The agreement to share data, a model key, a draft and a recent message are set up first, so
    // that the card has rewrite offers to match against.
    coreState(model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = Timestamp{1}; });
    sourcesState(model).setSecrets({{QString(Keychain::anthropicApiKey), q("sk-ant")}});
    const Loop drafted = card(Loop::Kind::reply, [this](Loop& l) {
        l.draft = q("Sure, Thursday works.");
        // Received at the model's own now, which makes the message brand new by the fixture's
        // fixed clock.
        l.receivedAt = coreState(model).exactNow;
    });
    EXPECT_EQ(list::touchHelp(model, PanelTouch::rewrite(q("Shorter")), drafted),
              q("Rewrite the draft shorter, keeping every fact and question. Undo puts it back."));
    // With a small s no offer matches, so the built line appears: "Rewrite the draft: shorter." It
    // lacks the promise to keep every fact and question, which belongs to the offer.
    EXPECT_EQ(list::touchHelp(model, PanelTouch::rewrite(q("shorter")), drafted),
              q("Rewrite the draft: shorter. Undo puts it back."))
        << "labels compare exactly";
    // The built line writes the label in lower case, as it stands in mid-sentence: "More Warmth"
    // becomes "more warmth".
    EXPECT_EQ(list::touchHelp(model, PanelTouch::rewrite(q("More Warmth")), drafted),
              q("Rewrite the draft: more warmth. Undo puts it back."));
}

// An offer exists in each of these states, but none of them carries a slot to name. The line is
// then the same as with no offer at all.
TEST_F(PanelHelp, AMoveOfferSaysTheTimeShownUntilASlotIsFound) {
    MoveOffer offer;
    // Must equal the card's id; an offer for another card would give the same general line and the
    // states would go untested.
    offer.loopID = q("c");
    offer.title = q("1:1 with Bo");
    for (const MoveOffer::State& state :
         {MoveOffer::State::finding(), MoveOffer::State::moving(), MoveOffer::State::noTime(),
          MoveOffer::State::failed(q("Calendar said no"))}) {
        // The state is changed on the local offer, and setMoveOffer is called again each time,
        // since the model is asked for the line, not this variable.
        offer.state = state;
        dayState(model).setMoveOffer(offer);
        EXPECT_EQ(list::touchHelp(model, PanelTouch::Case::confirmMove, card()),
                  q("Move it to the time shown, with Undo"));
    }
}

// The note decides both the name and the route: without a Slack part the e-mail is forwarded, with
// one the note goes as a direct message with a link.
TEST_F(PanelHelp, AHandOffNoteNamesItsReceiverAndHowItGoes) {
    // Stores one note for card "c" in place of those before it, then asks for the send line. The
    // last note stays in the model after the call, and the check at the end of this test relies on
    // that.
    const auto send = [this](std::optional<SlackHandOff> slack, Person person) {
        dayState(model).setHandOffNotes(
            {{q("c"), HandOffNote{std::move(person), q("Can you take this?"), slack}}});
        return list::touchHelp(model, PanelTouch::Case::sendHandOff, card());
    };
    // No third value here, so Bo Berg is a person and goes by "Bo". Acme Support below has
    // "acme.test" there and keeps its full name.
    const Person bo{q("Bo Berg"), q("bo@acme.test"), std::nullopt};
    EXPECT_EQ(send(std::nullopt, bo), q("Forward this email to Bo with your note, with 8 seconds to "
                                        "undo.\nIt leaves your list as handed to "
                                        "Bo, and Brenvix waits on Bo."));
    EXPECT_EQ(
        send(SlackHandOff{q("U1"), q("D1")}, bo),
        q("Send Bo your note and this message's link, in your direct message, with 8 seconds to undo.\nIt "
          "leaves your list as handed to Bo, and Brenvix waits on Bo."));
    EXPECT_TRUE(send(std::nullopt, Person{q("Acme Support"), q("help@acme.test"), q("acme.test")})
                    .endsWith(q("Brenvix waits on Acme Support.")))
        << "a company goes by its whole name";
    // Reads the note left by the last send above, hence Acme Support. Another send put in between
    // would change the name expected here.
    EXPECT_EQ(list::touchHelp(model, PanelTouch::Case::handOffInGmail, card()),
              q("Open your note in Gmail with this email below it, to finish and send there.\nIt leaves your "
                "list as "
                "handed to Acme Support, with Undo."));
}

TEST_F(PanelHelp, ALaterTimeIsWrittenInTheUsersLocale) {
    // 5 January 2025, 15:05 UTC: the abbreviated date and the short time.
    const LaterChoice until{LaterChoice::Kind::until, {}, Timestamp::fromUnixSeconds(1736089500)};
    // The same choice is formatted twice in this test, under two locales, so the text has to be
    // made at each lookup and not kept from the first.
    const QString help = list::touchHelp(model, PanelTouch::later(until), card());
    // The start and the end are checked apart because the space before PM varies with the locale
    // data: newer CLDR data has a narrow no-break space there, older data a plain one.
    EXPECT_TRUE(help.startsWith(q("Off your list until Jan 5, 2025, 3:05"))) << str(help);
    EXPECT_TRUE(help.endsWith(q("PM"))) << str(help);

    // Needs a name: an unnamed temporary would be destroyed at the end of this statement, before
    // the lookup below.
    const test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(str(list::touchHelp(model, PanelTouch::later(until), card())),
              "Off your list until 5. Jan. 2025, 15:05")
        << "the abbreviated month, the 24-hour clock";
}

// No label field as in the other tables; a failing row is named by its action's title.
struct HelpActionRow {
    SimpleAction action;
    Loop::Kind kind;
    Loop::Source source;
    HelpChange change;
    QString help;
};

// A card with a proposed time, and the answer the user gave to the invitation. An empty optional
// means no answer was chosen.
HelpChange helpWithProposal(std::optional<RSVP> answer) {
    return [answer](Loop& l) { l.proposal = TimeProposal{{}, answer}; };
}

// The line depends on more than the action. Send reads differently with a time proposal, done
// changes with the card's kind, and "not for me" speaks of replying on the Gmail reply but of
// answering on the GitHub review.
TEST_F(PanelHelp, SimpleActionLines) {
    using K = Loop::Kind;
    using S = Loop::Source;
    // Expected twice: closing a recap card as a loop must read the same as sending the recap.
    const QString recap =
        q("Send the recap, with 8 seconds to undo.\nA recap takes a click: Ctrl+↩ won't send it.");
    // Of the four proposal rows, an accepted answer reads like no answer: the invitation stays
    // unanswered. Only maybe and decline add a second step, taken after the e-mail.
    const std::vector<HelpActionRow> rows{
        {SimpleAction::start(CodingAgent::codex), K::promise, S::gmail, {}, q("Start it in Codex")},
        {SimpleAction::writeTo(q("Bo")),
         K::promise,
         S::gmail,
         {},
         q("Opens an email to Bo in Gmail, to write it yourself")},
        {SimpleAction::open(q("Linear")), K::promise, S::linear, {}, q("Open it in Linear")},
        {SimpleAction::Case::send, K::reply, S::slack, {}, q("Send to Ana, with 8 seconds to undo")},
        {SimpleAction::Case::send, K::reply, S::gmail, helpWithProposal(std::nullopt),
         q("Email Ana the times, with 8 seconds to undo.\nThe invitation stays unanswered")},
        {SimpleAction::Case::send, K::reply, S::gmail, helpWithProposal(RSVP::accepted),
         q("Email Ana the times, with 8 seconds to undo.\nThe invitation stays unanswered")},
        {SimpleAction::Case::send, K::reply, S::gmail, helpWithProposal(RSVP::tentative),
         q("Email Ana the times, with 8 seconds to undo,\nthen answer the invitation Maybe")},
        {SimpleAction::Case::send, K::reply, S::gmail, helpWithProposal(RSVP::declined),
         q("Email Ana the times, with 8 seconds to undo,\nthen decline the invitation")},
        {SimpleAction::Case::nudge, K::followUp, S::slack, {}, q("Nudge Ana, with 8 seconds to undo")},
        {SimpleAction::Case::sendAgentDraft,
         K::handoff,
         S::codex,
         {},
         q("Send what Codex wrote, with 8 seconds to undo")},
        {SimpleAction::Case::done,
         K::promise,
         S::gmail,
         {},
         q("You kept it another way. Closes it, with Undo")},
        {SimpleAction::Case::done,
         K::handoff,
         S::claudeCode,
         {},
         q("Closes it without sending what Claude Code wrote")},
        {SimpleAction::Case::done,
         K::recap,
         S::granola,
         {},
         q("You sent a recap another way. Closes it without sending, with Undo")},
        {SimpleAction::Case::done, K::reminder, S::added, {}, q("You brought it up. Closes it, with Undo")},
        {SimpleAction::Case::done,
         K::question,
         S::slack,
         {},
         q("You dealt with it another way. Closes it without sending, with Undo")},
        {SimpleAction::Case::notForMe,
         K::reply,
         S::gmail,
         {},
         q("This didn't need you. Closes it without replying, with Undo,\nand Brenvix learns what doesn't")},
        {SimpleAction::Case::notForMe,
         K::review,
         S::github,
         {},
         q("This didn't need you. Closes it without answering, with Undo")},
        {SimpleAction::Case::allow, K::approval, S::claudeCode, {}, q("Let Claude Code do it, this once")},
        {SimpleAction::Case::deny,
         K::approval,
         S::cursor,
         {},
         q("Cursor doesn't do it, and carries on another way")},
        {SimpleAction::Case::answerInTerminal,
         K::question,
         S::codex,
         {},
         q("Answer in Codex's own prompt instead.\nIt leaves your list.")},
        {SimpleAction::Case::accept,
         K::reply,
         S::calendar,
         {},
         q("Say yes and let Ana know, with 8 seconds to undo")},
        {SimpleAction::Case::maybe,
         K::reply,
         S::calendar,
         {},
         q("Say maybe and let Ana know, with 8 seconds to undo")},
        {SimpleAction::Case::decline,
         K::reply,
         S::calendar,
         {},
         q("Say no and let Ana know, with 8 seconds to undo")},
        {SimpleAction::Case::sendRecap, K::recap, S::granola, {}, recap},
        {SimpleAction::Case::closeLoop, K::recap, S::granola, {}, recap},
    };
    // The same action can be asked for in three ways: directly, as an act button, and as a touch
    // on that button. All three must give one text, or the help would change with the way the
    // panel asks.
    for (const HelpActionRow& row : rows) {
        const Loop c = card(row.kind, row.change, row.source);
        EXPECT_EQ(str(list::simpleActionHelp(model, row.action, c)), str(row.help))
            << str(row.action.title());
        EXPECT_EQ(list::buttonHelp(model, PanelButton::act(row.action), c), row.help)
            << "an act button says the same";
        EXPECT_EQ(list::touchHelp(model, PanelTouch::button(PanelButton::act(row.action)), c), row.help);
    }
}

// Like the touch rows, with the source added, because some button lines change with it: a hand-off
// from Slack goes as a direct message, one from Gmail with the e-mail below it.
struct HelpButtonRow {
    const char* what;
    PanelButton button;
    Loop::Kind kind;
    Loop::Source source;
    HelpChange change;
    QString help;
};

// A card with a cloud run of the given agent. The agent is a plain string and may be one the app
// has no name for: "codex" is shown as "Codex", while "devin" is shown as it was stored.
HelpChange helpWithRun(const QString& agent) {
    return [agent](Loop& l) {
        CardWork work;
        CardWork::Run run;
        run.agent = agent;
        run.link = q("https://github.com/acme/app/pull/7");
        work.run = run;
        l.work = work;
    };
}

// Covers the buttons that aren't simple actions, each with what it says when the card lacks the
// detail it would name, such as an agent, a run or a rule.
TEST_F(PanelHelp, ButtonLines) {
    using K = Loop::Kind;
    using S = Loop::Source;
    // The number comes from the card's reporter list, built in the row for tellInHand.
    const QString fixReporters =
        q("Draft a short note to each of the 3 who reported it, in their own thread,\nthat "
          "it's being worked on. You read them all before one Send.");
    const std::vector<HelpButtonRow> rows{
        {"hand off from Slack",
         PanelButton::Case::handOff,
         K::reply,
         S::slack,
         {},
         q("Pass it to a teammate, with a note:\nyou write it here, and it goes in your direct message with "
           "them, "
           "with this message's link")},
        {"hand off from Gmail",
         PanelButton::Case::handOff,
         K::reply,
         S::gmail,
         {},
         q("Pass it to a teammate, with a note:\nyou write it here, and it goes with this email below it")},
        {"propose a time",
         PanelButton::Case::proposeTime,
         K::reply,
         S::calendar,
         {},
         q("Draft an email to Ana offering two times you're free,\nas long as the meeting, in your working "
           "hours.\nNothing goes until you press Send.")},
        {"every step of a hand-off",
         PanelButton::Case::markAllDone,
         K::handoff,
         S::claudeCode,
         {},
         q("Tick off every step at once, and close it, with Undo")},
        {"every step of another card",
         PanelButton::Case::markAllDone,
         K::promise,
         S::gmail,
         {},
         q("Tick off every step at once")},
        {"no agent to start",
         PanelButton::Case::startAgent,
         K::reply,
         S::gmail,
         {},
         q("Hand it to a coding agent, with a prompt written for you.\nNothing runs until you send it "
           "there.")},
        {"no shown run",
         PanelButton::Case::openRun,
         K::promise,
         S::gmail,
         {},
         q("See the agent's work, started in the cloud by Brenvix:\nits issue, pull request or run")},
        {"a run of a known agent", PanelButton::Case::openRun, K::promise, S::gmail, helpWithRun(q("codex")),
         q("See Codex's work, started in the cloud by Brenvix:\nits issue, pull request or run")},
        {"a run of another agent", PanelButton::Case::openRun, K::promise, S::gmail, helpWithRun(q("devin")),
         q("See devin's work, started in the cloud by Brenvix:\nits issue, pull request or run")},
        {"reporters still to tell", PanelButton::Case::tellInHand, K::promise, S::gmail,
         [](Loop& l) {
             // Three reporters that differ in state: told has the time it was told, leftOff is
             // marked as left out, and toTell has neither.
             FixReporter told, toTell, leftOff;
             told.toldAt = Timestamp{5};
             leftOff.leftOut = true;
             // Assigns from right to left, so told and toTell get the same draft text; leftOff has
             // none.
             told.draft = toTell.draft = q("We're on it.");
             auto& promise = l.promise.emplace();
             promise.fixes = CustomerReport::bug;
             // Four entries, with toTell in twice, yet the line says 3: the count isn't simply the
             // size of the list.
             promise.reporters = FixReporterList{toTell, told, toTell, leftOff};
         },
         fixReporters},
        {"always allow, named by the request's rules", PanelButton::Case::alwaysAllow, K::approval, S::claudeCode,
         [](Loop& l) {
             // The line takes its two names from here: "npm test" is the rule's content, and
             // "shop" is the last folder of cwd. The row after this one has no agent request, and
             // says "this" and "here" in their place.
             AgentRef ref;
             ref.cwd = q("/home/ann/shop");
             ref.always = JSONValue::parse(R"({"rules":[{"toolName":"Bash","ruleContent":"npm test"}]})").value();
             l.agent = ref;
         },
         q("Always allow npm test in shop.\nAllows this now, and from now on without asking\n"
           "(saved in the project's .claude/settings.local.json)")},
        {"always allow without a rule", PanelButton::Case::alwaysAllow, K::reply, S::gmail, {},
         q("Always allow this here.\nAllows this now, and from now on without asking\n"
           "(saved in the project's .claude/settings.local.json)")},
    };
    // Passes the row's source to the card as well, which the touch table's loop leaves at Gmail.
    for (const HelpButtonRow& row : rows)
        EXPECT_EQ(str(list::buttonHelp(model, row.button, card(row.kind, row.change, row.source))),
                  str(row.help))
            << row.what;
}

// With a start offer on the card, the button and the touch for that agent share the offer's line.
// A touch for an agent that has no offer takes the button's line too, so it names Claude Code even
// when asked about Cursor.
TEST_F(PanelHelp, AStartTakesTheHelpOfTheFirstStartOffer) {
    // This flag, the agent heard from and the folder together make Claude Code startable. On a
    // model without them, the same button gives the general line about "a coding agent", as in the
    // button table.
    agentsState(model).claudeLinkHandler = true;
    // Claude Code heard from, with a folder to work in.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.agentsHeardFrom = {QStringLiteral("claudeCode")};
        p.agentFolders = {QStringLiteral("/home/dana/app")};
    });
    Loop promise = card(Loop::Kind::promise);
    promise.title = q("Fix the login bug");
    // Only the beginning is pinned to a text; the checks below compare whole lines with this one,
    // so they hold if the rest is reworded.
    const QString help = list::buttonHelp(model, PanelButton::Case::startAgent, promise);
    EXPECT_TRUE(help.startsWith(q("Open Claude Code on this"))) << str(help);
    EXPECT_EQ(list::touchHelp(model, PanelTouch::startIn(CodingAgent::claudeCode, std::nullopt), promise),
              help);
    EXPECT_EQ(list::touchHelp(model, PanelTouch::startIn(CodingAgent::cursor, std::nullopt), promise), help)
        << "a start no offer carries reads as the start button";
}

// Telling the agent to go ahead is a step with states of its own, and the touch must repeat that
// step's line. The state here is the queued one: wanted by the user, but held back by a step not
// yet ticked.
TEST_F(PanelHelp, TheGoAheadLineIsTheGoAheadStepsOwnInEveryState) {
    // A promise a held Claude Code session handed over, one of two steps done.
    Loop promise = card(Loop::Kind::promise);
    // Set before the card is stored and before its id goes into the go-ahead set, so that both
    // carry the same id.
    promise.id = q("promise:deck");
    // The session "s-1" ties the card to its agent: the held entry below is this id with
    // "agent-wait:" in front. If the two differed, the session wouldn't count as held.
    promise.agentRun = AgentRun{q("claudeCode"), q("s-1"), q("/home/ann/shop"), Timestamp{}};
    HandoffStep first, second;
    first.title = q("Step 1");
    // Only the first step has a done time. With the second still open the go-ahead waits, which is
    // why the line says "once you tick the last step".
    first.doneAt = Timestamp{10};
    second.title = q("Step 2");
    promise.steps = HandoffStepList{first, second};
    coreState(model).setLoops({promise});
    // Marks the session as waiting for a prompt, the condition for there being anyone to tell.
    agentsState(model).mutateHeldForPrompt([](TextSet& s) { s.insert(q("agent-wait:s-1")); });
    // Records that the user already asked for the go-ahead. That is why the line ends with how to
    // take it back instead of offering to send it.
    agentsState(model).mutateGoAheadWanted([&](TextSet& s) { s.insert(promise.id); });
    // Queued to go with the last tick: the step offers no touch, and still
    // speaks for the go-ahead rather than the fallback.
    EXPECT_EQ(str(list::touchHelp(model, PanelTouch::Case::tellAgent, promise)),
              "Goes to Claude Code once you tick the last step. Click to take it back.");
}

} // namespace
} // namespace brx
