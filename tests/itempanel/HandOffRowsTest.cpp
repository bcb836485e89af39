// The rows in place of the panel's action row: whom the hand-off row names,
// when its note can go, the sending row's countdown and Undo, the keys, and
// the menu's send command acting once, in the active window only.
#include "itempanel/HandOffRows.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ItemPanelButtons.h"
#include "itempanel/PanelHelp.h"
#include "list/HandOffAgentChoices.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PanelTouch.h"
#include "model/Toast.h"
#include "model/records/AgentDraft.h"
#include "model/records/HandOffNote.h"
#include "model/records/Person.h"
#include "platform/LinkOpener.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// An email or domain left out stays unset, which the recipient's name can depend on.
Person person(const char* name, std::optional<const char*> email, std::optional<const char*> domain = {}) {
    Person p;
    p.name = q(name);
    if (email)
        p.email = q(*email);
    if (domain)
        p.domain = q(*domain);
    return p;
}

// Records the links handed to the desktop while it lives.
struct OpenedLinks {
    // The handler is shared by the whole process, so it is replaced only for this object's
    // lifetime. Returning true reports the link as opened, though nothing reaches the desktop.
    OpenedLinks() {
        linkHandler() = [this](const QUrl& u) {
            urls.push_back(u);
            return true;
        };
    }
    ~OpenedLinks() { linkHandler() = saved; }
    // Member initialisers run before the constructor's body, so this holds the handler from before
    // the replacement, and the destructor can put it back.
    LinkHandler saved = linkHandler();
    std::vector<QUrl> urls;
};

// Holds one item, c, shown in a panel body with the rows on top of it. Tests change the model and
// then ask the view, without drawing anything. A press is seen through the signals the body sends
// out.
class HandOffRowsTest : public ::testing::Test {
  protected:
    HandOffRowsTest() : modelOwned(world.env()) {
        // The body and the view already exist when this runs, as member initialisers come first.
        // The card therefore reaches them as a change to the model, and the id is set once the
        // card is there to be found.
        test::setNow(model, world.clock.now());
        Loop card = test::loop(q("c"));
        card.counterpart = q("Ana Lima");
        card.counterpartEmail = q("ana@acme.test");
        card.draft = q("Sounds good.");
        coreState(model).setLoops({card});
        listState(model).setShownLoopID(q("c"));
        body.setLoopId(q("c"));
    }
    // Stores the note under the card's id, so a later call replaces the earlier note, along with
    // its person and its Slack route.
    void note(const QString& text, const Person& to = person("Priya Raman", "priya@acme.test"),
              bool slack = false) {
        HandOffNote n;
        n.person = to;
        n.text = text;
        if (slack)
            n.slack = SlackHandOff{q("U1"), q("D1")};
        dayState(model).mutateHandOffNotes([&](TextMap<HandOffNote>& notes) { notes[q("c")] = n; });
    }
    // The send moment is counted in seconds from the world's clock. Leaving sendIn out clears a
    // moment set earlier, so a test can have an item that is sending with no time to go.
    void status(Loop::Status s, std::optional<double> sendIn = std::nullopt) {
        const Timestamp now = world.clock.now();
        changeLoop(model, q("c"), [&](Loop& l) {
            l.status = s;
            l.sendAt = sendIn ? std::optional<Timestamp>(now + *sendIn) : std::nullopt;
        });
    }
    void menuSend() {
        // The menu's command is a counter in the model and not a call to the view. Two presses in
        // a row are then two separate changes.
        listState(model).mutateMenu([](MenuState& m) { ++m.sendAsked; });
    }

    // The order of these members matters. The model is built from the world, the body from the
    // model and the view from the body, and they are destroyed in reverse, so none outlives what
    // it refers to.
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    windows::ItemBody body{model};
    HandOffRowsView view{body};
    // Every press that reaches the item moves the panel first.
    QSignalSpy sends{&body, &windows::ItemBody::motionAsked};
    QSignalSpy chosen{&body, &windows::ItemBody::chosenAsked};
};

// The row with a domain of its own is treated as a company and keeps its full name. For a person,
// the first name is found after the comma in "Raman, Priya", and without a name it comes from the
// part of the address before the @, capitalised. With neither, the name is empty.
TEST_F(HandOffRowsTest, ACompanyIsNamedInFullAPersonByTheFirstName) {
    struct Case {
        Person to;
        const char* name;
    } cases[] = {
        {person("Northwind Traders", "team@northwind.test", "northwind.test"), "Northwind Traders"},
        {person("Priya Raman", "priya@acme.test"), "Priya"},
        {person("Raman, Priya", std::nullopt), "Priya"},
        {person("", "priya@acme.test"), "Priya"},
        {person("", std::nullopt), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(test::str(c.to.name));
        EXPECT_EQ(list::handOffRecipientName(c.to), q(c.name));
        // The same person goes into a note, so the name is also checked inside the two texts the
        // row shows.
        note(q("Over to you"), c.to);
        EXPECT_EQ(view.sendTitle(), q("Send to ") + q(c.name));
        EXPECT_EQ(view.waitsText(), q("Brenvix waits on ") + q(c.name) + q(" after"));
    }
}

TEST_F(HandOffRowsTest, TheNoteGoesOnlyFromAnOpenItemWithWordsInIt) {
    struct Case {
        const char* what;
        const char* text;
        Loop::Status status;
        bool enabled;
    } cases[] = {
        {"words", "Could you take this?", Loop::Status::open, true},
        {"empty", "", Loop::Status::open, false},
        {"spaces and newlines", " \n\t \n ", Loop::Status::open, false},
        {"sending", "Could you take this?", Loop::Status::sending, false},
        {"done", "Could you take this?", Loop::Status::done, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        status(c.status, 5);
        note(q(c.text));
        sends.clear();
        // The row stays in view even when its note can't go. Only sending is held back.
        EXPECT_TRUE(view.handingOff());
        EXPECT_EQ(view.sendEnabled(), c.enabled);
        // Called in the disabled rows too: the method itself has to refuse, since a key or the
        // menu can reach it without the button.
        view.send();
        EXPECT_EQ(sends.size(), c.enabled ? 1 : 0);
    }
    // The tooltip is the item's touch help, three spaces, and the text of the key.
    EXPECT_EQ(view.sendHelp(), list::touchHelp(model, PanelTouch::Case::sendHandOff, *body.loop()) + q("   ") +
                                   list::sendKeyText());
}

TEST_F(HandOffRowsTest, WithoutANoteNeitherRowShows) {
    EXPECT_FALSE(view.handingOff());
    EXPECT_FALSE(view.sending());
    // Both calls must do nothing here, as there is no note to send and no send to take back.
    view.send();
    view.undo();
    EXPECT_EQ(sends.size(), 0);
}

TEST_F(HandOffRowsTest, GmailIsOfferedForANoteThatDoesNotGoBySlack) {
    note(q("Over to you"), person("Priya Raman", "priya@acme.test"), true);
    EXPECT_FALSE(view.offersGmail());
    // Asking for Gmail while it isn't offered must not move the panel.
    view.writeInGmail();
    EXPECT_EQ(sends.size(), 0);

    // The compose road takes a mail reply with its Gmail thread.
    changeLoop(model, q("c"), [](Loop& l) {
        l.source = Loop::Source::gmail;
        l.kind = Loop::Kind::reply;
        // The mail reference has to exist before its subject can be set.
        l.gmail = GmailRef{};
        l.gmail->subject = q("Plans");
    });
    // Written again without Slack, which replaces the Slack note from above.
    note(q("Over to you"));
    ASSERT_TRUE(view.offersGmail());
    EXPECT_EQ(view.gmailHelp(), list::touchHelp(model, PanelTouch::Case::handOffInGmail, *body.loop()));
    // The reply being typed is kept before the note leaves for Gmail.
    OpenedLinks links;
    // The draft is set on the body and not in the model, so finding it in the model afterwards
    // shows that writing in Gmail saved it first.
    body.setDraft(q("Sounds good, Friday."));
    view.writeInGmail();
    EXPECT_EQ(sends.size(), 1);
    ASSERT_EQ(links.urls.size(), 1u);
    // The address stands percent-encoded in the link, with %40 for the @.
    EXPECT_TRUE(links.urls[0].toString().contains(q("priya%40acme.test")));
    ASSERT_TRUE(findLoop(model, q("c")));
    EXPECT_EQ(findLoop(model, q("c"))->draft, q("Sounds good, Friday."));
}

// Rounding up keeps the last second on show until it is over: 0.4 seconds left reads 1s. A moment
// already past, or none at all, reads 0s and not a negative number.
TEST_F(HandOffRowsTest, TheCountdownRoundsUpAndStopsAtNought) {
    struct Case {
        std::optional<double> sendIn;
        const char* text;
    } cases[] = {
        {7.2, "Sending to Ana in 8s"},
        {0.4, "Sending to Ana in 1s"},
        {-0.4, "Sending to Ana in 0s"},
        {std::nullopt, "Sending to Ana in 0s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        status(Loop::Status::sending, c.sendIn);
        EXPECT_TRUE(view.sending());
        EXPECT_EQ(view.countdownText(), q(c.text));
    }
}

TEST_F(HandOffRowsTest, TheCountdownTicksEachSecondOnlyWhileSending) {
    // The steps below leave 6.7, then 3.7, then 3.2 seconds, shown as 7, 4 and 4. The last of them
    // changes no text, so it must cause no redraw.
    status(Loop::Status::sending, 7.2);
    QSignalSpy changed(&view, &HandOffRowsView::changed);
    world.clock.advance(0.5);
    EXPECT_EQ(view.countdownText(), q("Sending to Ana in 7s"));
    world.clock.advance(3);
    EXPECT_EQ(view.countdownText(), q("Sending to Ana in 4s"));
    // Taken after the text last changed, so the half second that follows is measured alone.
    const auto redraws = changed.size();
    world.clock.advance(0.5); // within the same second: nothing to redraw
    EXPECT_EQ(changed.size(), redraws);
    // Goes far past the send moment, where the text has to stay at nought.
    world.clock.advance(30);
    EXPECT_EQ(view.countdownText(), q("Sending to Ana in 0s"));

    status(Loop::Status::open);
    EXPECT_FALSE(view.sending());
    // Leaving the sending state may itself redraw the row. Clearing the spy here leaves just the
    // ticks that must have stopped.
    changed.clear();
    world.clock.advance(5);
    EXPECT_EQ(changed.size(), 0);
}

TEST_F(HandOffRowsTest, UndoIsOfferedWhileTheSendCanBeTakenBack) {
    status(Loop::Status::sending); // no moment to go: nothing to take back
    EXPECT_FALSE(view.offersUndo());
    // Without an offer the call does nothing, so the panel stays where it is.
    view.undo();
    EXPECT_EQ(sends.size(), 0);

    status(Loop::Status::sending, 6);
    ASSERT_TRUE(view.offersUndo());
    EXPECT_EQ(view.undoHelp(), list::touchHelp(model, PanelTouch::Case::undoSend, *body.loop()) + q("   ") +
                                   list::kUndoKeyText.toString());
    view.undo();
    // Undo goes the same way as a send and asks the panel to move, which is why the same spy
    // counts it.
    EXPECT_EQ(sends.size(), 1);
}

// An unset choice or true lets the active window send. False makes it ask to be brought to the
// front in place of sending, and a window that isn't active does neither. A blank note stops both,
// so the last row doesn't even bring the item forward.
TEST_F(HandOffRowsTest, TheMenusSendActsInTheActiveWindowInEitherLook) {
    struct Case {
        const char* what;
        bool sea;
        bool active;
        const char* text;
        std::optional<bool> chosen;
        int sent;
        int broughtToFront;
    } cases[] = {
        {"in front", true, true, "Could you take this?", std::nullopt, 1, 0},
        {"chosen", true, true, "Could you take this?", true, 1, 0},
        {"not in front", true, true, "Could you take this?", false, 0, 1},
        {"another window is active", true, false, "Could you take this?", std::nullopt, 0, 0},
        // The window's Ctrl+Return is the command's key in every look.
        {"not the glass look", false, true, "Could you take this?", std::nullopt, 1, 0},
        {"a blank note", true, true, " \n ", std::nullopt, 0, 0},
        {"a blank note not in front", true, true, " \n ", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        note(q(c.text));
        // The look, the window and the choice are set before the command, since the command acts
        // on the state it finds.
        body.setGlassSea(c.sea);
        body.setWindowActive(c.active);
        body.setChosen(c.chosen);
        sends.clear();
        chosen.clear();
        menuSend();
        EXPECT_EQ(sends.size(), c.sent);
        EXPECT_EQ(chosen.size(), c.broughtToFront);
        // Puts the card back to open for the next row, as a note goes only from an open item.
        status(Loop::Status::open);
    }
}

// The first send sets the item to sending from within the signal, so the second press already
// finds it closed to sending. The count stays at one although the menu's counter rose twice.
TEST_F(HandOffRowsTest, OneMenuSendActsOnceAndNotAgainOnceTheItemIsSending) {
    note(q("Could you take this?"));
    body.setGlassSea(true);
    // The send takes the item out of the open state, as the real one does.
    QObject::connect(&body, &windows::ItemBody::motionAsked, &view,
                     [this] { status(Loop::Status::sending, 8); });
    // A change elsewhere in the menu's state also notifies the view, and must not be taken for a
    // press.
    listState(model).mutateMenu([](MenuState& m) { m.windowKey = !m.windowKey; }); // not a send
    EXPECT_EQ(sends.size(), 0);
    menuSend();
    menuSend();
    EXPECT_EQ(sends.size(), 1);
}

// In the hand-off picker and beside a hand-off note, one choice per agent
// that can take the item; a choice hands the item to that agent once. The
// list card's picker offers the same choices, and none once the item is
// closed; a choice made there moves the card as its other choices do. Out
// of the picker and the note (a picker cancelled, its buttons fading out)
// no choice hands anything over.
TEST_F(HandOffRowsTest, AgentChoicesOfferTheAgentsThatCanTakeTheItem) {
    int moved = 0;
    // Two views of the same choices, one in the panel and one on the list card. The callback
    // counts how often the card is asked to move.
    HandOffAgentChoicesView onCard(model, q("c"), [&] { ++moved; });
    EXPECT_TRUE(view.agentChoices().isEmpty()) << "a reply without its thread goes to no agent";
    EXPECT_TRUE(onCard.agentChoices().isEmpty());
    coreState(model).mutatePrefs([](Preferences& p) {
        p.agentsHeardFrom = {q("claudeCode")};
        p.agentFolders = {q("/home/ana/app")};
    });
    // With both link handlers present and no agent commands listed, the list below has exactly two
    // entries.
    agentsState(model).claudeLinkHandler = true;
    agentsState(model).cursorLinkHandler = true;
    agentsState(model).agentCommands = TextList{};
    int opened = 0;
    // Takes the place of opening the link: it counts the call, then reports success.
    agentsState(model).openClaudeLink = [&](const Url&) { return ++opened, true; };
    // The thread id is what was missing before, when the reply could go to no agent.
    changeLoop(model, q("c"), [](Loop& l) {
        l.title = q("Fix the export bug");
        l.gmail = GmailRef{};
        l.gmail->threadId = q("t1");
    });
    ASSERT_EQ(view.agentChoices().size(), 2);
    EXPECT_EQ(view.agentChoices()[0].toMap()[q("title")], q("Claude Code"));
    EXPECT_EQ(view.agentChoices()[1].toMap()[q("title")], q("Cursor"));
    EXPECT_EQ(view.agentChoices()[0].toMap()[q("symbol")], q("terminal"));
    EXPECT_EQ(view.agentChoices()[1].toMap()[q("symbol")], q("cursorarrow.rays"));
    EXPECT_FALSE(view.agentChoices()[0].toMap()[q("help")].toString().isEmpty());
    EXPECT_EQ(onCard.agentChoices(), view.agentChoices());
    // Opening and cancelling at once leaves the choices listed but with no picker and no note, so
    // a late press on a fading button has to be ignored.
    dayState(model).setHandingOff(q("c"));
    dayState(model).setHandingOff(std::nullopt); // Cancel
    view.chooseAgent(0);
    onCard.chooseAgent(0);
    EXPECT_EQ(sends.size(), 0) << "a cancelled picker hands nothing over";
    EXPECT_EQ(moved, 0);

    dayState(model).setHandingOff(q("c"));
    // There are two choices, at 0 and 1, so 5 names none and is ignored. It must not use up the
    // picker either, because the next press still works.
    view.chooseAgent(5);
    view.chooseAgent(0);
    // The hand-over finishes after the press returns, so the test runs the event loop until the
    // link is opened, for two seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened > 0; }, 2000));
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(dayState(model).handingOff()) << "the choice closes the picker";
    note(q("Over to you"));
    view.chooseAgent(0);
    // One move came from the picker and one from beside the note.
    EXPECT_EQ(sends.size(), 2) << "beside the note being written the agents stay on offer";

    dayState(model).setHandingOff(q("c"));
    // The two indexes just outside the list, on either side of 0 and 1.
    onCard.chooseAgent(-1);
    onCard.chooseAgent(2);
    EXPECT_EQ(moved, 0) << "a choice not drawn hands nothing";
    onCard.chooseAgent(0);
    EXPECT_EQ(moved, 1);
    // The third opening: one from the picker, one from beside the note, and now one from the list
    // card.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened > 2; }, 2000));
    // A closed item goes to no agent, although its thread and the agents are still there.
    changeLoop(model, q("c"), [](Loop& l) { l.status = Loop::Status::done; });
    EXPECT_TRUE(onCard.agentChoices().isEmpty());
    EXPECT_TRUE(view.agentChoices().isEmpty());
}

TEST(StepButtonLabels, ThePageIsNamedByItsHostAndTheMessageByItsFirstRecipient) {
    // Leaves the link or the message unset when its argument is missing, so the rows can cover the
    // fallback texts.
    const auto step = [](std::optional<const char*> link, std::optional<const char*> to) {
        HandoffStep s;
        s.title = q("Do it");
        if (link)
            s.link = Url(q(*link));
        if (to) {
            AgentDraft d;
            d.to = {AgentDraft::Recipient{q(*to), q("x@acme.test"), {}, {}}};
            s.draft = d;
        }
        return s;
    };
    const struct {
        HandoffStep step;
        const char* page;
        const char* send;
    } rows[] = {
        {step("https://www.vercel.com/acme", "Dana Whitfield"), "Open vercel.com \u2197", "Send to Dana"},
        {step("https://dash.cloudflare.com/x", std::nullopt), "Open dash.cloudflare.com \u2197", "Send to them"},
        {step("https://wwwhost.example/", "Lee"), "Open wwwhost.example \u2197", "Send to Lee"},
        {step(std::nullopt, std::nullopt), "Open page \u2197", "Send to them"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(list::stepPageLabel(row.step), q(row.page));
        EXPECT_EQ(list::stepSendLabel(row.step), q(row.send));
    }
}

// A coding agent's steps on the item: each step not done shows its message
// and the buttons the item offers for it; a press acts on that step only.
TEST_F(HandOffRowsTest, EachOpenStepShowsItsMessageAndItsButtons) {
    // One message is shared by the finished step and the open one, so any difference in what they
    // show comes from the step's state.
    AgentDraft draft;
    draft.agent = LoopSource::claudeCode;
    draft.text = q("Billing is live.");
    draft.subject = q("Live");
    draft.to = {AgentDraft::Recipient{q("Dana Whitfield"), q("dana@acme.test"), {}, {}}};
    HandoffStep done, add, tell;
    done.title = q("Make the key");
    done.copy = q("sk_live");
    done.draft = draft;
    // The time is what marks this step as done. Its text to copy and its message would otherwise
    // give it buttons and a preview.
    done.doneAt = Timestamp{1};
    add.title = q("Add the key");
    add.link = Url(q("https://www.vercel.com/acme"));
    // U+202E makes the text after it display from right to left, so it could make the copied key
    // look different from what it is.
    add.copy = q("STRIPE_KEY\u202E");
    tell.title = q("Tell Dana");
    tell.draft = draft;
    Loop card = test::loop(q("h"), Loop::Kind::handoff, LoopSource::claudeCode);
    card.steps = HandoffStepList{done, add, tell};
    coreState(model).setLoops({card});
    listState(model).setShownLoopID(q("h"));
    body.setLoopId(q("h"));

    ASSERT_TRUE(view.showsSteps());
    EXPECT_EQ(view.steps().size(), 3);
    EXPECT_EQ(view.stepsDone(), 1);
    // There is one row per step, finished ones included, so a row's index is also the step index
    // that pressStep takes.
    const QVariantList rows = view.stepButtons();
    ASSERT_EQ(rows.size(), 3);
    // Collects a row's button labels in the order drawn, which is the order pressStep counts them
    // in.
    const auto labels = [&](int n) {
        QStringList out;
        for (const QVariant& b : rows[n].toMap()[q("buttons")].toList())
            out << b.toMap()[q("label")].toString();
        return out;
    };
    EXPECT_FALSE(rows[0].toMap()[q("preview")].toBool()) << "a done step shows no message";
    EXPECT_TRUE(labels(0).isEmpty()) << "nor any button";
    EXPECT_EQ(labels(1), (QStringList{q("Open vercel.com ↗"), q("Copy")}));
    EXPECT_TRUE(rows[2].toMap()[q("preview")].toBool());
    EXPECT_EQ(rows[2].toMap()[q("to")].toString(), q("To Dana Whitfield"));
    EXPECT_EQ(rows[2].toMap()[q("text")].toString(), q("Billing is live."));
    EXPECT_EQ(labels(2), QStringList{q("Send to Dana")});

    // Copy takes the text without the character that turns it around.
    QString copied;
    // Catches the text in place of the clipboard. The press below is step 1, button 1: Copy, which
    // comes after the link button.
    agentsState(model).copyPrompt = [&](const QString& text) { copied = text; };
    view.pressStep(1, 1);
    EXPECT_FALSE(copied.contains(QChar(0x202E)));
    EXPECT_TRUE(copied.startsWith(q("STRIPE_KEY")));
    // A button the step doesn't offer does nothing; the send moves the
    // panel first.
    const qsizetype before = sends.count();
    // Step 0 is done and has no buttons, and step 2 has just one, so neither press names a button
    // on offer.
    view.pressStep(0, 0);
    view.pressStep(2, 3);
    EXPECT_EQ(sends.count(), before);
    view.pressStep(2, 0);
    EXPECT_EQ(sends.count(), before + 1);

    // With another agent draft on the item the step's message shows, unsent.
    changeLoop(model, q("h"), [&](Loop& l) { l.agentDraft = draft; });
    EXPECT_TRUE(view.stepButtons()[2].toMap()[q("preview")].toBool());
    EXPECT_TRUE(view.stepButtons()[2].toMap()[q("buttons")].toList().isEmpty());
}

} // namespace
} // namespace brx
