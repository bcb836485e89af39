/*
 * Checks the guard that makes a user look before a reply is sent or an agent's command is allowed.
 * A first press stores the entry and the time in CoreState and asks, either by pointing at the
 * entry's check or, when that check is empty, by a toast; a second press on the same entry within
 * three seconds acts. The tests drive time by writing exactNow before each press, and count the
 * signals of CoreState to show that nothing else was announced. Later tests cover the main action
 * that consults the guard, the button's label, the setters and the action titles.
 */
#include "model/LookFirstConfirm.h"
#include "foundation/APIError.h"
#include "foundation/Url.h"
#include "list/ActOnFocused.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/LookFirst.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/CodingAgent.h"
#include "model/records/Interaction.h"
#include "model/records/Meeting.h"
#include "model/records/SimpleAction.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Text.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using test::q;

using test::t0;

// A reply whose only reason to look first is "Asks about payment details";
// its check has that reason as its note.
Loop paymentReply(const char* id = "gmail:1") {
    // The reply text itself gives no reason to look; that is left to the message below.
    Loop loop = test::gmailReply(q(id), QStringLiteral("Thanks, noted."));
    loop.title = QStringLiteral("Invoice");
    loop.gmail->subject = loop.title;
    // The payment reason comes from this incoming message, not from the draft. Tests that want a
    // different reason clear the message and set a draft of their own.
    loop.message = QStringLiteral("Please note our bank details have been updated.");
    return loop;
}

// An agent's request to run a shell command; its check is always empty.
Loop shellApproval(const char* command, const char* id = "agent:1") {
    Loop loop;
    loop.id = q(id);
    loop.source = Loop::Source::claudeCode;
    loop.kind = Loop::Kind::approval;
    AgentRef agent;
    agent.tool = QStringLiteral("Bash");
    // The command goes in the detail, and the reason is drawn from it: "git push origin main" is
    // expected to give "Pushes or deploys", a curl call "Reaches the network", and "ls" nothing.
    agent.detail = q(command);
    loop.agent = agent;
    return loop;
}

// The model's signals of one test.
struct Spies {
    explicit Spies(AppModel& m)
        : pressed(&coreState(m), &CoreState::lookFirstPressedChanged),
          asked(&coreState(m), &CoreState::lookFirstAskedChanged),
          toasted(&coreState(m), &CoreState::toastChanged),
          editing(&coreState(m), &CoreState::editingLoopIDChanged) {}
    QSignalSpy pressed, asked, toasted, editing;
};

// The status of the model's entry `id`.
Loop::Status statusOf(const AppModel& model, const QString& id) {
    // An entry the model no longer has also reads as open, so expecting open does not prove that
    // it is still listed.
    const Loop* loop = findLoop(model, id);
    return loop ? loop->status : Loop::Status::open;
}

TEST(LookFirstPress, SecondPressWithinTheWindowActsOnce) {
    // Both gaps must act: 3.0 shows that the end of the window still belongs to it. The late-press
    // test takes the other side with 3.1.
    for (double gap : {2.9, 3.0}) {
        SCOPED_TRACE(gap);
        test::ActingModel acting;
        AppModel& model = *acting.model;
        Spies spies(model);
        const Loop loop = paymentReply();
        coreState(model).setLoops({loop});

        coreState(model).exactNow = t0;
        EXPECT_FALSE(LookFirst::press(loop, QStringLiteral("Send"), model));
        // The press returned false but is remembered with its entry and time; these two values
        // decide whether the next press counts as the second.
        EXPECT_EQ(coreState(model).lookFirstPressed(), (LookFirstPress{loop.id, t0}));
        ASSERT_TRUE(coreState(model).lookFirstAsked());
        EXPECT_EQ(coreState(model).lookFirstAsked()->id, loop.id);
        EXPECT_EQ(coreState(model).lookFirstAsked()->confirmWith, q("Ctrl+\u21A9 again"));
        // This entry's check has a note to point at, so the ask goes there and no toast is shown.
        EXPECT_FALSE(coreState(model).toast());
        EXPECT_EQ(statusOf(model, loop.id), Loop::Status::open);

        // The second press sends: the reply waits out its undo window.
        coreState(model).exactNow = t0 + gap;
        EXPECT_TRUE(LookFirst::press(loop, QStringLiteral("Send"), model));
        // Acting clears the remembered press, so one confirmation cannot be used twice.
        EXPECT_FALSE(coreState(model).lookFirstPressed());
        EXPECT_EQ(statusOf(model, loop.id), Loop::Status::sending);
        // Still the one ask from the first press; a confirming press does not ask again.
        EXPECT_EQ(spies.asked.count(), 1);

        // The press was used up, and the entry being sent is left alone.
        EXPECT_FALSE(LookFirst::press(loop, QStringLiteral("Send"), model));
        EXPECT_EQ(spies.asked.count(), 1);
    }
}

TEST(LookFirstPress, LatePressOnlyAsksAgainAndStartsANewWindow) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    Spies spies(model);
    const Loop loop = paymentReply();
    coreState(model).setLoops({loop});

    coreState(model).exactNow = t0;
    EXPECT_FALSE(LookFirst::press(loop, QStringLiteral("Send"), model));
    // 3.1 seconds is past the window, so this counts as a first press: it returns false, asks
    // again and replaces the remembered time.
    coreState(model).exactNow = t0 + 3.1;
    EXPECT_FALSE(LookFirst::press(loop, QStringLiteral("Send"), model));
    EXPECT_EQ(coreState(model).lookFirstPressed(), (LookFirstPress{loop.id, t0 + 3.1}));
    EXPECT_EQ(spies.asked.count(), 2);
    EXPECT_EQ(statusOf(model, loop.id), Loop::Status::open);

    // 2.9 s after the second press but 6 s after the first.
    coreState(model).exactNow = t0 + 6.0;
    EXPECT_TRUE(LookFirst::press(loop, QStringLiteral("Send"), model));
    EXPECT_EQ(statusOf(model, loop.id), Loop::Status::sending);
}

// Only one press is remembered at a time, so pressing another entry replaces it. This keeps a
// confirmation from landing on an entry that was not the last one asked about.
TEST(LookFirstPress, PressOnAnotherEntryInBetweenActsOnNeither) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    Spies spies(model);
    const Loop first = paymentReply("gmail:1");
    const Loop second = paymentReply("gmail:2");
    coreState(model).setLoops({first, second});

    coreState(model).exactNow = t0;
    EXPECT_FALSE(LookFirst::press(first, QStringLiteral("Send"), model));
    coreState(model).exactNow = t0 + 1;
    EXPECT_FALSE(LookFirst::press(second, QStringLiteral("Send"), model));
    EXPECT_EQ(coreState(model).lookFirstAsked()->id, second.id);
    coreState(model).exactNow = t0 + 2;
    // Only 2 seconds after the first press on this entry, but the remembered press now belongs to
    // the second one. So it asks anew, and the window starts again at t0 + 2.
    EXPECT_FALSE(LookFirst::press(first, QStringLiteral("Send"), model));
    EXPECT_EQ(statusOf(model, first.id), Loop::Status::open);
    EXPECT_EQ(statusOf(model, second.id), Loop::Status::open);
    EXPECT_EQ(coreState(model).lookFirstPressed(), (LookFirstPress{first.id, t0 + 2}));
}

TEST(LookFirstPress, EntryNotOpenIsLeftAlone) {
    // The model's own version of the entry counts, not the one pressed.
    for (Loop::Status status : {Loop::Status::sending, Loop::Status::done}) {
        SCOPED_TRACE(enumName(status));
        OwnedModel modelOwned;
        AppModel& model = *modelOwned;
        Spies spies(model);
        const Loop pressed = paymentReply();
        // The model holds this version while the pressed copy still says open. Both copies are
        // pressed below, and neither may start anything.
        Loop current = pressed;
        current.status = status;
        coreState(model).setLoops({current});

        coreState(model).exactNow = t0;
        EXPECT_FALSE(LookFirst::press(pressed, QStringLiteral("Send"), model));
        EXPECT_FALSE(LookFirst::press(current, QStringLiteral("Send"), model));
        EXPECT_FALSE(coreState(model).lookFirstPressed());
        EXPECT_FALSE(coreState(model).lookFirstAsked());
        EXPECT_FALSE(coreState(model).toast());
        // Counts cannot be negative, so a total of zero means that none of the three signals was
        // sent.
        EXPECT_EQ(spies.pressed.count() + spies.asked.count() + spies.toasted.count(), 0);
    }
}

TEST(LookFirstAsk, EveryAskIsANewValue) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    Spies spies(model);
    const Loop loop = paymentReply();

    LookFirst::ask(loop, QStringLiteral("Send"), model);
    // Kept as a copy, since the next ask replaces the value in the model.
    const auto first = coreState(model).lookFirstAsked();
    LookFirst::ask(loop, QStringLiteral("Send"), model);
    ASSERT_TRUE(first && coreState(model).lookFirstAsked());
    EXPECT_EQ(coreState(model).lookFirstAsked()->id, first->id);
    EXPECT_EQ(coreState(model).lookFirstAsked()->confirmWith, first->confirmWith);
    // Id and phrase are equal, so the two asks must differ in something else. If they were equal,
    // a setter that announces only changes would stay silent and a repeated press would show
    // nothing.
    EXPECT_NE(coreState(model).lookFirstAsked(), first);
    EXPECT_EQ(spies.asked.count(), 2);
}

TEST(LookFirstAsk, ApprovalGetsTheToastSinceItsCheckIsEmpty) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    coreState(model).exactNow = t0;
    Spies spies(model);

    // The entry is not in the model's list here, and the press still asks. Its check has no note
    // to point at, so the reason goes into a toast, followed by how to confirm.
    EXPECT_FALSE(LookFirst::press(shellApproval("git push origin main"), QStringLiteral("Allow"), model));
    EXPECT_FALSE(coreState(model).lookFirstAsked());
    ASSERT_TRUE(coreState(model).toast());
    EXPECT_EQ(coreState(model).toast()->text, q("Pushes or deploys: Ctrl+\u21A9 again when it looks right"));
    EXPECT_EQ(coreState(model).toast()->at, t0);
    EXPECT_FALSE(coreState(model).toast()->id.isEmpty());

    // Nothing to look at: no ask and no toast.
    LookFirst::ask(shellApproval("ls -la"), QStringLiteral("Allow"), model);
    // The total stays at the one toast from the press above. The command "ls -la" gives no reason,
    // so asking about it directly adds neither signal.
    EXPECT_EQ(spies.asked.count() + spies.toasted.count(), 1);
}

TEST(LookFirstToast, FirstReasonOfTheTextBeingSent) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    Loop loop = paymentReply();
    // With a plain title and no message, the draft is the only source of reasons: "Tuesday" names
    // a date.
    loop.title = QStringLiteral("Lunch");
    loop.message = std::nullopt;
    loop.draft = QStringLiteral("See you Tuesday");

    // Without a separate text the draft counts as the text being sent, so its own reason opens the
    // toast.
    LookFirst::toast(loop, QStringLiteral("Send"), std::nullopt, model);
    EXPECT_EQ(coreState(model).toast()->text, q("Names a date: Send when it looks right"));
    // Copied before the next toast replaces this one; two toasts in a row must not share an id.
    const QString firstID = coreState(model).toast()->id;

    // The text being sent has no reason of its own, but the entry needs a look.
    LookFirst::toast(loop, QStringLiteral("Send"), QStringLiteral("See you then"), model);
    EXPECT_EQ(coreState(model).toast()->text, q("Take a look first: Send when it looks right"));
    EXPECT_NE(coreState(model).toast()->id, firstID);

    // The draft decides whether there is a toast at all.
    coreState(model).setToast(std::nullopt);
    loop.draft = QStringLiteral("Sounds good");
    // The opposite of the case before: the text being sent names a date, but the draft gives no
    // reason, so nothing is shown.
    LookFirst::toast(loop, QStringLiteral("Send"), QStringLiteral("See you Tuesday"), model);
    EXPECT_FALSE(coreState(model).toast());
}

// Each case runs the main action once on a fresh model and must end in exactly one of three ways:
// it acts, shows the look-first toast, or opens the entry for editing.
TEST(LookFirstAct, TheMainActionConsultsTheCheck) {
    enum class Outcome { acts, toast, edits };
    struct Case {
        const char* name;
        Loop loop;
        bool confirmed;
        bool classicLook;
        Outcome outcome;
    };
    // Leaves one reason, about the recipients: the draft speaks of moving someone to bcc while
    // bccSender is false.
    Loop bcc = paymentReply();
    bcc.title = QStringLiteral("Lunch");
    bcc.message = std::nullopt;
    bcc.bccSender = false;
    bcc.draft = QStringLiteral("Moving you to bcc");
    // The same entry with only white space as its draft. There is nothing to send, so the
    // recipient reason must not open the editor.
    Loop bccBlankDraft = bcc;
    bccBlankDraft.draft = QStringLiteral(" \n ");
    Loop sending = shellApproval("curl https://example.com");
    sending.status = Loop::Status::sending;

    // In the usual look, any reason stops an unconfirmed action with a toast, and confirming lets
    // it through. In the classic look no toast is expected: a recipient reason opens the editor
    // even when confirmed, while a command or a payment reason alone does not hold the action
    // back. An entry that is not open skips the check.
    const Case cases[] = {
        {"needs a look", shellApproval("curl https://example.com"), false, false, Outcome::toast},
        {"confirmed", shellApproval("curl https://example.com"), true, false, Outcome::acts},
        {"nothing to look at", shellApproval("ls"), false, false, Outcome::acts},
        {"not open", sending, false, false, Outcome::acts},
        {"classic look", shellApproval("curl https://example.com"), false, true, Outcome::acts},
        {"classic look, recipient reason", bcc, false, true, Outcome::edits},
        {"classic look, blank draft", bccBlankDraft, false, true, Outcome::acts},
        {"classic look, payment only", paymentReply(), false, true, Outcome::acts},
        // A confirmed press does not send a card with warnings either.
        {"classic look, confirmed", bcc, true, true, Outcome::edits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ActingModel acting;
        AppModel& model = *acting.model;
        coreState(model).exactNow = t0;
        coreState(model).mutatePrefs([&](Preferences& p) { p.classicLook = c.classicLook; });
        coreState(model).setLoops({c.loop});
        Spies spies(model);

        list::actOnFocused(model, c.confirmed, c.loop, QStringLiteral("Allow"));
        // Acting sends the reply, allows the command (closing the entry) or,
        // for a reply with nothing to send, opens it in Gmail.
        const bool acted = statusOf(model, c.loop.id) != c.loop.status || !acting.opened.isEmpty();
        // Acting is judged against the status the case began with, not against open, because one
        // case starts out as sending.
        EXPECT_EQ(acted, c.outcome == Outcome::acts);
        // Matches only the ending shared by the look-first toasts, so a toast that acting itself
        // may show does not count as one.
        const bool lookFirstToast =
            coreState(model).toast() && coreState(model).toast()->text.endsWith(q(" when it looks right"));
        EXPECT_EQ(lookFirstToast, c.outcome == Outcome::toast);
        // Both branches are spelled as optionals so that they have one type. The acts and toast
        // cases must leave no entry in editing.
        EXPECT_EQ(coreState(model).editingLoopID(),
                  c.outcome == Outcome::edits ? std::optional(c.loop.id) : std::optional<QString>());
        if (c.outcome == Outcome::toast) {
            EXPECT_EQ(coreState(model).toast()->text, q("Reaches the network: Allow when it looks right"));
        }
    }

    // Without an entry and with nothing focused or listed, nothing is focused.
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    // Even a confirmed action must do nothing when no entry is passed and the list is empty, and
    // must not leave a focus behind.
    list::actOnFocused(model, true, std::nullopt, QStringLiteral("Send"));
    EXPECT_FALSE(coreState(model).focusedLoopID());
}

TEST(LookFirstButton, LabelDuringTheWindow) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    const QString id = q("gmail:1");
    const SimpleAction send = SimpleAction::Case::send;
    const std::optional<QString> label = q("Send");
    // The phrase is joined with no-break spaces, so it wraps as one piece. In the full label the
    // plain spaces around the dot are the only places for a line break.
    const QString phrase = q("Ctrl+\u21A9\u00A0again\u00A0to\u00A0send");

    EXPECT_EQ(LookFirst::pressDeadline(id, model), std::nullopt);
    EXPECT_EQ(LookFirst::buttonLabel(label, id, send, t0, model), label);

    // Sets the remembered press directly, so the label is tested without an ask or an entry in the
    // model.
    coreState(model).setLookFirstPressed(LookFirstPress{id, t0});
    // The deadline is the press time plus the three-second window, and belongs to the pressed
    // entry only; another id gets none.
    EXPECT_EQ(LookFirst::pressDeadline(id, model), t0 + 3.0);
    EXPECT_EQ(LookFirst::pressDeadline(q("gmail:2"), model), std::nullopt);

    EXPECT_EQ(LookFirst::buttonLabel(label, id, send, t0, model), q("Send \u00B7 ") + phrase);
    // The exact end of the window still shows the phrase, matching the press that still acts at
    // 3.0 seconds. If the two limits differed, the button would promise something the press does
    // not do.
    EXPECT_EQ(LookFirst::buttonLabel(label, id, send, t0 + 3.0, model), q("Send \u00B7 ") + phrase);
    // Without a label the phrase stands alone, with no dot in front of it.
    EXPECT_EQ(LookFirst::buttonLabel(std::nullopt, id, send, t0 + 1, model), phrase);
    // The words after "to" are the action's title in small letters with its spaces made no-break:
    // "Start in Claude Code" becomes "start in claude code".
    EXPECT_EQ(LookFirst::buttonLabel(label, id, SimpleAction::start(CodingAgent::claudeCode), t0, model),
              q("Send \u00B7 Ctrl+\u21A9\u00A0again\u00A0to\u00A0start\u00A0in\u00A0claude\u00A0code"));

    // Outside the window or on another entry, the label stays as given.
    EXPECT_EQ(LookFirst::buttonLabel(label, id, send, t0 - 0.5, model), label);
    EXPECT_EQ(LookFirst::buttonLabel(label, id, send, t0 + 3.1, model), label);
    // A missing label stays missing outside the window instead of turning into an empty text.
    EXPECT_EQ(LookFirst::buttonLabel(std::nullopt, id, send, t0 + 3.1, model), std::nullopt);
    EXPECT_EQ(LookFirst::buttonLabel(label, q("gmail:2"), send, t0, model), label);
}

TEST(LookFirstButton, HelpText) {
    // The three seconds are written out in this text, so a change to the window has to change it
    // too. The given label is used in the last sentence.
    EXPECT_EQ(LookFirst::helpText(QStringLiteral("Send")),
              q("It needs a look first: Return points at what to check, and never sends it.\n"
                "Ctrl+\u21A9 points too; press it again within 3 seconds to do it anyway. "
                "A click on Send does it."));
}

TEST(AppModelFields, SettersAnnounceOnlyChanges) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    Spies spies(model);

    const Toast toast{q("a"), q("Done"), t0};
    coreState(model).setToast(toast);
    coreState(model).setToast(toast);
    EXPECT_EQ(spies.toasted.count(), 1);
    // Only the time differs, and that already makes it another toast, so the same words shown
    // again later are announced.
    coreState(model).setToast(Toast{q("a"), q("Done"), t0 + 1});
    EXPECT_EQ(spies.toasted.count(), 2);

    coreState(model).setLookFirstPressed(LookFirstPress{q("gmail:1"), t0});
    coreState(model).setLookFirstPressed(LookFirstPress{q("gmail:1"), t0});
    // Two announcements in all: the first value and its removal. The equal value in between is
    // silent.
    coreState(model).setLookFirstPressed(std::nullopt);
    EXPECT_EQ(spies.pressed.count(), 2);

    // Canonically equal text is the same id: "é" composed and decomposed.
    coreState(model).setEditingLoopID(q("gmail:caf\u00E9"));
    // The accented letter is now two code points, so a comparison unit by unit would see a new id
    // and announce a change.
    coreState(model).setEditingLoopID(q("gmail:cafe\u0301"));
    EXPECT_EQ(spies.editing.count(), 1);
    coreState(model).setEditingLoopID(std::nullopt);
    EXPECT_EQ(spies.editing.count(), 2);

    // Spies has no counter for the preferences, so this test makes its own, after the model is
    // built.
    QSignalSpy prefsSpy(&coreState(model), &CoreState::prefsChanged);
    Preferences prefs = coreState(model).prefs();
    coreState(model).setPrefs(prefs);
    EXPECT_EQ(prefsSpy.count(), 0);
    // Flipped rather than set to a fixed value, so this is a change whatever the default is.
    prefs.classicLook = !prefs.classicLook;
    coreState(model).setPrefs(prefs);
    EXPECT_EQ(prefsSpy.count(), 1);
    EXPECT_EQ(coreState(model).prefs().classicLook, prefs.classicLook);
}

TEST(SimpleAction, TitlesAndEquality) {
    using C = SimpleAction::Case;
    // The plain cases turn into a SimpleAction by implicit conversion, while those that carry an
    // agent, a name or an address are made by functions, and their titles are built from what they
    // carry.
    const std::pair<SimpleAction, const char*> titles[] = {
        {SimpleAction::start(CodingAgent::claudeCode), "Start in Claude Code"},
        {SimpleAction::start(CodingAgent::grokBot), "Start in Grok Bot"},
        {SimpleAction::start(CodingAgent::copy), "Start in Copy prompt"},
        {SimpleAction::writeTo(q("Ann")), "Write to Ann"},
        {SimpleAction::open(q("Gmail")), "Open in Gmail"},
        {SimpleAction::review(Url(q("https://github.com/a/b/pull/1"))), "Review on GitHub"},
        {C::sendAgentDraft, "Send"},
        {C::nextStep, "Done"},
        {C::notForMe, "Not for me"},
        {C::deny, "Don\u2019t allow"},
        {C::answerInTerminal, "Answer in terminal"},
        {C::closeLoop, "Close this loop"},
    };
    for (const auto& [action, title] : titles)
        EXPECT_EQ(action.title(), q(title));

    EXPECT_EQ(SimpleAction::writeTo(q("Ann")), SimpleAction::writeTo(q("Ann")));
    EXPECT_NE(SimpleAction::writeTo(q("Ann")), SimpleAction::writeTo(q("Bob")));
    // Both carry "Gmail", so equality must compare the kind of action as well as its text.
    EXPECT_NE(SimpleAction::writeTo(q("Gmail")), SimpleAction::open(q("Gmail")));
    EXPECT_NE(SimpleAction::start(CodingAgent::codex), SimpleAction::start(CodingAgent::cursor));
    // Same label, different actions.
    EXPECT_NE(SimpleAction(C::send), SimpleAction(C::sendRecap));
}

} // namespace
} // namespace brx
