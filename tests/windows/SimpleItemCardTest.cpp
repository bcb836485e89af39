// The simple look's compact item card: what its header shows for each kind
// of item, where the reply goes and what the look-first label says, what
// Ctrl+Return reaches, the More menu's entries, and the card acting on the
// window's keys.
#include "windows/SimpleActionBar.h"
#include "windows/SimpleHeader.h"
#include "windows/SimpleItemCard.h"
#include "windows/SimpleReply.h"
#include "windows/SimpleWindow.h"

#include "agents/AgentGlance.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ItemPanel.h"
#include "list/ReplyRow.h"
#include "list/SimpleActions.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/LookFirstConfirm.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/AgentDraft.h"
#include "model/records/MenuState.h"
#include "model/records/PeopleBook.h"
#include "model/records/ThreadBrief.h"
#include "model/records/TimeProposal.h"
#include "model/SourcesState.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Text.h"
#include "ui/GistLine.h"
#include "ui/PaperColors.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <functional>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;
using test::str;
using windows::AgentDetailForm;
using windows::CtrlReturnPress;
using windows::MoreEntry;

// The simple look with `l` its one item, in focus.
void focusOnly(test::ActingModel& w, const Loop& l) {
    // With this preference set the window shows the card and not the panel layout, as a test below
    // asserts. The preferences are read, changed and set back whole, so the others keep their
    // values, and the item is in the list before it gets the focus.
    Preferences prefs = coreState(*w.model).prefs();
    prefs.previousItemViewChoice = true;
    coreState(*w.model).setPrefs(prefs);
    coreState(*w.model).setLoops({l});
    coreState(*w.model).setFocusedLoopID(l.id);
}

// A window showing the header block of the card given as "card".
constexpr const char* kHeaderWindow = R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    id: win
    required property SimpleItemCardModel card
    width: 420; height: 400; visible: true
    SimpleHeader { width: 400; card: win.card }
})";

// The id and the session are fixed, so two of these in one model would share an id. The detail is
// what the agent asks about: a command, a plan or a diff, depending on the tool.
Loop agentItem(Loop::Kind kind, const QString& tool, const QString& detail) {
    Loop l = test::loop(q("claudeCode:s1"), kind, Loop::Source::claudeCode);
    l.counterpart = q("Claude Code");
    AgentRef agent;
    agent.sessionId = q("s1");
    agent.cwd = q("/home/me/shop");
    agent.tool = tool;
    agent.detail = detail;
    l.agent = agent;
    return l;
}

// Each case is an item with an optional glance and what its header must hold. The cases are filled
// in by position, so a new field belongs at the end, with a default, or each row has to change.
TEST(SimpleItemCard, TheHeaderShowsWhoTheItemIsAboutAndWhatItSays) {
    struct Case {
        const char* name;
        std::function<Loop()> make;
        std::optional<AgentGlance> glance;
        const char* avatar;
        const char* symbol;
        const char* nameLine;
        // No value means that the header must have no message at all, which is not the same as an
        // empty one.
        std::optional<const char*> message;
        AgentDetailForm detail = AgentDetailForm::none;
        bool cutAtStart = false;
        const char* risk = "";
        bool workLine = false;
    };
    // Three glances that differ in what they hold. In the table only the one with files expects a
    // work line; a risk with a place, or failing tests alone, expect none.
    AgentGlance risky;
    risky.risk = q("deletes files");
    risky.place = q("shop");
    AgentGlance failingOnly;
    failingOnly.failingTests = {q("cart_test")};
    AgentGlance worked;
    worked.files = {q("cart.cpp")};
    const std::vector<Case> cases = {
        {"a promise made for the user",
         [] {
             // A promise of the user's own turns the header round: the avatar and the name line
             // stand for the user, "Robin" and "You", though the counterpart is Ann Smith, and the
             // title "Send the deck" becomes a sentence about the user.
             Loop l = test::loop(q("added:1"), Loop::Kind::promise, Loop::Source::added);
             l.counterpart = q("Ann Smith");
             l.title = q("Send the deck");
             l.promise = PromiseRef{};
             l.promise->forMe = true;
             return l;
         },
         std::nullopt, "Robin", "", "You", "You said you\u2019d send the deck"},
        {"a custom connector's item",
         [] {
             // The connector gives the avatar its name and symbol, while the name line and the
             // message still speak of the person.
             Loop l = test::gmailReply(q("gmail:c"));
             l.connector = ConnectorRef{q("c1"), q("Helpdesk"), q("lifepreserver"), q("T-1"), std::nullopt};
             return l;
         },
         std::nullopt, "Helpdesk", "lifepreserver", "Ann Smith", "Ann: Lunch next week"},
        {"an agent question with one question",
         [] {
             // A single question becomes the message, trimmed of its blanks and line break, and
             // the agent's detail is passed over.
             Loop l = agentItem(Loop::Kind::question, q("AskUserQuestion"), q("ignored"));
             AgentQuestion one;
             one.question = q("  Which branch?\n");
             l.agent->questions = AgentQuestionList{one};
             return l;
         },
         std::nullopt, "Claude Code", "", "Claude Code", "Which branch?"},
        {"an agent question with two questions",
         [] {
             // With two questions the header picks neither, so it shows no message.
             Loop l = agentItem(Loop::Kind::question, q("AskUserQuestion"), q("ignored"));
             AgentQuestion one;
             one.question = q("Which branch?");
             l.agent->questions = AgentQuestionList{one, one};
             return l;
         },
         std::nullopt, "Claude Code", "", "Claude Code", std::nullopt},
        {"a bash approval with a risk",
         [] { return agentItem(Loop::Kind::approval, q("Bash"), q("rm -rf build")); }, risky, "Claude Code", "",
         "Claude Code", std::nullopt, AgentDetailForm::command, false, "deletes files"},
        {"a plan approval", [] { return agentItem(Loop::Kind::approval, q("ExitPlanMode"), q("# Plan\n1. Cart")); },
         std::nullopt, "Claude Code", "", "Claude Code", std::nullopt, AgentDetailForm::plan},
        {"an edit approval", [] { return agentItem(Loop::Kind::approval, q("Edit"), q("cart.cpp\n+ a")); },
         worked, "Claude Code", "", "Claude Code", std::nullopt, AgentDetailForm::diff, false, "", true},
        {"a waiting agent's command",
         [] { return agentItem(Loop::Kind::waiting, q("Bash"), q("make test")); }, failingOnly, "Claude Code", "",
         "Claude Code", std::nullopt, AgentDetailForm::command, true},
        {"a question that is no review request",
         [] { return agentItem(Loop::Kind::question, q("AskUserQuestion"), q("some detail")); }, std::nullopt,
         "Claude Code", "", "Claude Code", std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh model for each case keeps one case's preferences out of the next.
        test::ActingModel w;
        Preferences prefs = coreState(*w.model).prefs();
        // The first name is what the promise case expects on its avatar.
        prefs.firstName = q("Robin");
        coreState(*w.model).setPrefs(prefs);
        // The item is handed to simpleHeader() directly and is not put in the model's list.
        const Loop loop = c.make();
        const windows::SimpleHeader h = windows::simpleHeader(*w.model, loop, c.glance);
        EXPECT_EQ(str(h.avatarName), c.avatar) << c.name;
        EXPECT_EQ(str(h.avatarSymbol), c.symbol) << c.name;
        EXPECT_EQ(str(h.name), c.nameLine) << c.name;
        if (c.message) {
            // This stops the whole test when the message is missing, because the next line reads
            // through it. The other branch only records a failure, so the remaining cases still
            // run and the unexpected text is printed.
            ASSERT_TRUE(h.message) << c.name;
            EXPECT_EQ(str(h.message->text), *c.message) << c.name;
        } else if (h.message) {
            ADD_FAILURE() << c.name << ": " << str(h.message->text);
        }
        EXPECT_EQ(h.detail.form, c.detail) << c.name;
        EXPECT_EQ(h.detail.cutAtStart, c.cutAtStart) << c.name;
        EXPECT_EQ(str(h.detail.risk), c.risk) << c.name;
        EXPECT_EQ(h.workLine, c.workLine) << c.name;
    }
}

TEST(SimpleItemCard, TheMessageMarksItsQuestionsAndAFollowUpShowsItsGistNotItsSnippet) {
    // The item's title is the text that the message is made from here.
    Loop reply = test::slackReply(q("1.1"), q(""));
    reply.title = q("Hi Robin, the <b>deck</b> is ready. Can you look today? Thanks");
    const std::optional<windows::SimpleMessage> m = windows::simpleMessageText(reply, q("Look at the deck"));
    ASSERT_TRUE(m);
    ASSERT_EQ(m->questions.size(), 1u);
    // A span runs from its start up to but not including its end, so the length is end minus
    // start. It covers the one sentence with a question mark and leaves "Thanks" out.
    const LookSpan s = m->questions.front();
    EXPECT_EQ(str(m->text.mid(s.start, s.end - s.start)), "Can you look today?");
    // Outside text stays text: the markup is shown, not read.
    EXPECT_TRUE(m->text.contains(q("<b>deck</b>")));

    // A follow-up shows its gist, never its snippet, and nothing when the
    // gist repeats the heading.
    Loop followUp = test::gmailReply(q("gmail:f"));
    followUp.kind = Loop::Kind::followUp;
    followUp.message = q("Here is the snippet");
    // The expected text comes from the same function that words the gist, so the test holds the
    // two together without fixing the wording.
    const QString gist = gist::gistText(followUp);
    const std::optional<windows::SimpleMessage> g = windows::simpleMessageText(followUp, q("Nudge Ann"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->text, gist);
    // With the gist given as the heading, the message would say the same thing twice, so there is
    // none.
    EXPECT_FALSE(windows::simpleMessageText(followUp, gist));

    // A waiting command longer than its six lines keeps its end.
    const Loop waiting = agentItem(Loop::Kind::waiting, q("Bash"), q("1\n2\n3\n4\n5\n6\n7\n8"));
    // Of eight lines the last six, 3 to 8, are kept, and the ellipsis sits right before the first
    // of them, not on a line of its own.
    EXPECT_EQ(str(windows::simpleAgentDetail(waiting, std::nullopt).shown), "\u2026" "3\n4\n5\n6\n7\n8");
}

// The message can be selected and copied: a read-only text that shows the
// sender's markup as it came, its question's wash laid under the very
// lines it draws.
TEST(SimpleItemCard, TheMessageCanBeSelectedAndShowsMarkupAsText) {
    test::ActingModel w;
    Loop l = test::slackReply(q("1.1"), q(""));
    // The title is long enough to wrap in a header 400 wide; the line counts compared below say
    // little with a single line.
    l.title = q("Hi Robin, the <b>deck</b> is ready for the board and the team leads, with the numbers "
                "from last week and the plan. Can you look at it today before the call? Thanks");
    focusOnly(w, l);
    windows::SimpleWindowModel window(*w.model);
    window.refresh();
    windows::SimpleItemCardModel* card = window.card();
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->hasMessage());
    // Declared after the window model, the QML window is destroyed before it, so its bindings do
    // not outlive the card they read.
    test::QmlWindow shown(kHeaderWindow, {{QStringLiteral("card"), QVariant::fromValue(card)}});
    ASSERT_TRUE(shown.window) << shown.error;
    // Laid out first, because the line counts and heights read below come from the layout.
    shown.layOut();
    QQuickItem* text = shown.named("message");
    QQuickItem* marks = shown.named("messageMarks");
    ASSERT_TRUE(text && marks);
    EXPECT_TRUE(text->property("selectByMouse").toBool());
    EXPECT_TRUE(text->property("readOnly").toBool());
    EXPECT_TRUE(text->property("text").toString().contains(q("<b>deck</b>")));
    EXPECT_EQ(text->property("text").toString(), card->message());
    // Two views lie on top of each other: one draws the selectable text, the other only the wash
    // behind the question. They have to break and space their lines alike, or the wash would lie
    // under the wrong words, hence the compared line counts and heights.
    EXPECT_FALSE(marks->property("drawsText").toBool()) << "the text is drawn once, by the selectable view";
    EXPECT_GE(marks->property("markCount").toInt(), 1) << "the question is washed";
    EXPECT_GT(text->property("lineCount").toInt(), 1);
    EXPECT_EQ(marks->property("lineCount").toInt(), text->property("lineCount").toInt());
    EXPECT_NEAR(marks->height(), text->height(), 1) << "marks and text share their line spacing";
    EXPECT_TRUE(shown.warnings.isEmpty()) << str(shown.warnings.join(u'\n'));
}

// The colour each character of a text view is drawn in: an ink laid over
// its layout or set on the character, else the view's own colour.
QString inkOf(const QTextBlock& block, int at, const QColor& view) {
    // The ranges of the layout are asked first, since they are drawn over the character's own
    // format. Their positions count from the start of the block, as `at` does.
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (at >= range.start && at < range.start + range.length && range.format.hasProperty(QTextFormat::ForegroundBrush))
            return range.format.foreground().color().name(QColor::HexArgb);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // A fragment's position counts from the start of the document, so the block's own position
        // is taken off before it is compared with `at`.
        const int offset = fragment.position() - block.position();
        if (at >= offset && at < offset + fragment.length() &&
            fragment.charFormat().hasProperty(QTextFormat::ForegroundBrush))
            return fragment.charFormat().foreground().color().name(QColor::HexArgb);
    }
    // Names with alpha are compared throughout, so two inks that differ only in opacity count as
    // different.
    return view.name(QColor::HexArgb);
}

// Each character's colour, "P" for the primary ink, "s" for the secondary
// colour.
QString inks(QQuickItem* view) {
    // A view without a text document gives an empty string, which cannot equal the expected one
    // for a message that has text.
    auto* document = qvariant_cast<QQuickTextDocument*>(view->property("textDocument"));
    if (!document)
        return {};
    // The theme colours are resolved for the look in use now, the one that the view is drawn in.
    const Paper::Look look = appearanceLook();
    const QString primary = toQColor(themeColor(ThemeColor::primary, look)).name(QColor::HexArgb);
    const QString secondary = toQColor(themeColor(ThemeColor::inkSecondary, look)).name(QColor::HexArgb);
    const QColor own = view->property("color").value<QColor>();
    QString out;
    for (QTextBlock block = document->textDocument()->begin(); block.isValid(); block = block.next()) {
        if (block != document->textDocument()->begin())
            out += u'\n';
        // A block's length counts its closing separator, which is not a drawn character, so the
        // last position is left out.
        for (int i = 0; i < block.length() - 1; ++i) {
            const QString ink = inkOf(block, i, own);
            // A colour that is neither of the two shows up as "?", so a wrong ink fails the
            // comparison and can be seen in its output.
            out += ink == primary ? u'P' : ink == secondary ? u's' : u'?';
        }
    }
    return out;
}

TEST(SimpleItemCard, TheMessageDrawsItsQuestionSentencesInThePrimaryInkAndTheRestSecondary) {
    struct Case {
        const char* title;
        const char* question;
    };
    // One view, shown from item to item: its ink follows each new message.
    const std::vector<Case> cases{
        {"Hi Robin, the <b>deck</b> & 100% of the numbers are in. Can you look at it today? Thanks",
         "Can you look at it today?"},
        {"Is the <i>plan</i> final? It goes out at noon.", "Is the <i>plan</i> final?"},
        {"Nothing to ask here, just the notes from the call.", ""},
    };
    test::ActingModel w;
    Loop l = test::slackReply(q("1.1"), q(""));
    l.title = q(cases.front().title);
    focusOnly(w, l);
    windows::SimpleWindowModel window(*w.model);
    window.refresh();
    windows::SimpleItemCardModel* card = window.card();
    ASSERT_TRUE(card);
    test::QmlWindow shown(kHeaderWindow, {{QStringLiteral("card"), QVariant::fromValue(card)}});
    ASSERT_TRUE(shown.window) << shown.error;
    for (const Case& c : cases) {
        Loop item = l;
        // The first three characters of the title make the ids differ, "1.1Hi ", "1.1Is " and
        // "1.1Not", so each pass shows another item and not the same one with a new text.
        item.id = q("1.1") + q(c.title).left(3);
        item.title = q(c.title);
        coreState(*w.model).setLoops({item});
        coreState(*w.model).setFocusedLoopID(item.id);
        window.refresh();
        // The card object has to stay the same while its item changes: the QML window was given
        // this pointer once and keeps it through all the cases.
        ASSERT_EQ(window.card(), card);
        shown.layOut();
        QQuickItem* text = shown.named("message");
        ASSERT_TRUE(text);
        const QString message = text->property("text").toString();
        ASSERT_TRUE(message.contains(q(c.title))) << str(message) << ": outside markup stays text";
        // One letter for each character of the message, all secondary at first. The question's
        // stretch is then replaced by as many P's, 25 for "Can you look at it today?", so the
        // string keeps its length and lines up with what inks() returns.
        QString expected(message.size(), u's');
        // An empty question means that the whole message stays in the secondary colour.
        if (*c.question) {
            const qsizetype at = message.indexOf(q(c.question));
            ASSERT_GE(at, 0);
            expected.replace(at, q(c.question).size(), QString(q(c.question).size(), u'P'));
        }
        EXPECT_EQ(str(inks(text)), str(expected)) << c.title;
    }
    EXPECT_TRUE(shown.warnings.isEmpty()) << str(shown.warnings.join(u'\n'));
}

TEST(SimpleItemCard, TheRecipientsLineShowsOnlyWhenTheReplyReachesSomeoneTheUserMightNotExpect) {
    test::ActingModel w;
    Loop plain = test::gmailReply(q("gmail:1"), q("Thanks"));
    EXPECT_FALSE(windows::recipientsLine(plain, *w.model));

    Loop copied = plain;
    // One person in copy is enough for the line to appear.
    copied.gmail->cc = EmailAddressList{{q("Bo Lee"), q("bo@acme.com")}};
    const std::optional<QString> line = windows::recipientsLine(copied, *w.model);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->startsWith(q("To ")));

    Loop agent = copied;
    // The same copied item with an agent's draft shows no line: the draft takes precedence over
    // the people in copy.
    agent.agentDraft = AgentDraft{};
    EXPECT_FALSE(windows::recipientsLine(agent, *w.model));

    Loop elsewhere = plain;
    // A reply-to address alone is enough to offer a reply to all, without anyone in copy.
    elsewhere.gmail->replyTo = q("billing@acme.com");
    EXPECT_TRUE(windows::offersReplyAll(elsewhere));
    EXPECT_FALSE(windows::offersReplyAll(plain));

    // The recipient mark is found in any case; one not in the line marks
    // nothing.
    const QString to = q("To Ann and Bo");
    // The result counts characters from 0: in "To Ann and Bo" the B is at 11 and the span ends at
    // 13, just past the o. The text asked for is in capitals and still matches.
    const std::vector<LookSpan> bo = windows::recipientSpans(to, q("BO"));
    ASSERT_EQ(bo.size(), 1u);
    EXPECT_EQ(bo.front(), (LookSpan{11, 13}));
    EXPECT_TRUE(windows::recipientSpans(to, q("Cy")).empty());
    EXPECT_TRUE(windows::recipientSpans(to, std::nullopt).empty());
}

TEST(SimpleItemCard, TheLabelCarriesTheHintForThreeSecondsAfterAFirstPressOnThisItemOnly) {
    test::ActingModel w;
    const Loop item = test::gmailReply(q("gmail:1"), q("We pay $4,500"));
    coreState(*w.model).setLoops({item});
    const SimpleAction send(SimpleAction::Case::send);
    // The time is read once and passed along, and the presses below are placed relative to it, so
    // the test does not have to wait.
    const Timestamp now = coreState(*w.model).exactNow;
    const std::optional<QString> reason = q("Check the amount");
    EXPECT_EQ(str(windows::replyLabel(item, reason, send, now, *w.model)), "Check the amount");

    // A press is stored together with its item, so one made on another item neither adds the hint
    // nor gives this one a deadline.
    coreState(*w.model).setLookFirstPressed(LookFirstPress{q("gmail:other"), now});
    EXPECT_EQ(str(windows::replyLabel(item, reason, send, now, *w.model)), "Check the amount");
    EXPECT_FALSE(windows::confirmDeadline(item, send, *w.model));

    coreState(*w.model).setLookFirstPressed(LookFirstPress{item.id, now - 1});
    // The press was a second ago and the window is three seconds long, so it ends at now - 1 + 3 =
    // now + 2. Without an action there is nothing to confirm, and so no deadline.
    EXPECT_EQ(windows::confirmDeadline(item, send, *w.model), now + 2);
    EXPECT_FALSE(windows::confirmDeadline(item, std::nullopt, *w.model));
    const QString hint = windows::replyLabel(item, reason, send, now, *w.model);
    // The reason comes first, then a dot and the hint. The no-break spaces keep the hint together
    // when the label wraps; without a reason it stands alone.
    EXPECT_EQ(str(hint), "Check the amount \u00B7 Ctrl+\u21A9\u00A0again\u00A0to\u00A0send");
    EXPECT_EQ(str(windows::replyLabel(item, std::nullopt, send, now, *w.model)), "Ctrl+\u21A9\u00A0again\u00A0to\u00A0send");

    // After 3.5 seconds the press has run out, though it is still stored: the label falls back to
    // the reason by its age, not because it was cleared.
    coreState(*w.model).setLookFirstPressed(LookFirstPress{item.id, now - 3.5});
    EXPECT_FALSE(windows::confirmDeadline(item, send, *w.model));
    EXPECT_EQ(str(windows::replyLabel(item, reason, send, now, *w.model)), "Check the amount");
}

TEST(SimpleItemCard, CtrlReturnActsAtOnceChoosesTheItemOrAsksForALookFirst) {
    using Case_ = SimpleAction::Case;
    // The last three fields are the answers expected: whether the press may act directly, then
    // what it does with the body active and inactive.
    struct Case {
        const char* name;
        std::optional<QString> draft;
        std::optional<SimpleAction> primary;
        bool proposal = false;
        Loop::Status status = Loop::Status::open;
        bool direct;
        CtrlReturnPress active;
        CtrlReturnPress inactive;
    };
    // A direct action runs on the active body and only chooses the item on an inactive one. An
    // amount or a time proposal asks for a look first in either state. An agent's draft, an
    // invitation answer, a send already going and a missing action get nothing from the keys.
    const std::vector<Case> cases = {
        {"a plain send", q("Thanks Ann"), SimpleAction(Case_::send), false, Loop::Status::open, true,
         CtrlReturnPress::primary, CtrlReturnPress::choose},
        {"a send with an amount", q("We pay $4,500 today"), SimpleAction(Case_::send), false, Loop::Status::open, false,
         CtrlReturnPress::lookFirst, CtrlReturnPress::lookFirst},
        {"done", std::nullopt, SimpleAction(Case_::done), false, Loop::Status::open, true, CtrlReturnPress::primary,
         CtrlReturnPress::choose},
        {"a time proposal", q("Thanks Ann"), SimpleAction(Case_::send), true, Loop::Status::open, false,
         CtrlReturnPress::lookFirst, CtrlReturnPress::lookFirst},
        {"an agent draft", std::nullopt, SimpleAction(Case_::sendAgentDraft), false, Loop::Status::open, false,
         CtrlReturnPress::none, CtrlReturnPress::none},
        {"an invitation answer", std::nullopt, SimpleAction(Case_::accept), false, Loop::Status::open, false,
         CtrlReturnPress::none, CtrlReturnPress::none},
        {"a send already going", q("We pay $4,500 today"), SimpleAction(Case_::send), false, Loop::Status::sending,
         false, CtrlReturnPress::none, CtrlReturnPress::none},
        {"no primary action", std::nullopt, std::nullopt, false, Loop::Status::open, false, CtrlReturnPress::none,
         CtrlReturnPress::none},
    };
    for (const Case& c : cases) {
        test::ActingModel w;
        Loop item = test::gmailReply(q("gmail:1"), c.draft);
        item.status = c.status;
        if (c.proposal)
            item.proposal = TimeProposal{};
        coreState(*w.model).setLoops({item});
        // The answer is passed on to ctrlReturnPress() below, so when this one is wrong the two
        // presses of the same case may fail along with it.
        const bool direct = windows::ctrlReturnDirect(*w.model, item, c.primary);
        EXPECT_EQ(direct, c.direct) << c.name;
        EXPECT_EQ(windows::ctrlReturnPress(direct, true, item, c.primary), c.active) << c.name;
        EXPECT_EQ(windows::ctrlReturnPress(direct, false, item, c.primary), c.inactive) << c.name;
    }

    // Without a chosen flag the body is active unless its item is shown
    // elsewhere.
    test::ActingModel w;
    // Another item being shown elsewhere leaves this body active; only its own id there makes it
    // inactive. An explicit true overrides that even while the item is still shown elsewhere.
    const Loop item = test::gmailReply(q("gmail:1"));
    EXPECT_TRUE(windows::barActive(*w.model, item, std::nullopt));
    listState(*w.model).setShownLoopID(q("gmail:2"));
    EXPECT_TRUE(windows::barActive(*w.model, item, std::nullopt));
    listState(*w.model).setShownLoopID(item.id);
    EXPECT_FALSE(windows::barActive(*w.model, item, std::nullopt));
    EXPECT_TRUE(windows::barActive(*w.model, item, true));
}

TEST(SimpleItemCard, TheMoreMenuHoldsTheEntriesThatApplyWithTheirLettersAndSeparators) {
    // Writes a menu as one string: "| " for a separator before an entry, then its title, then its
    // letter in brackets if it has one. A single comparison thus checks the order, the letters and
    // the separators.
    const auto shape = [](const std::vector<windows::MoreMenuEntry>& entries) {
        std::string out;
        for (const windows::MoreMenuEntry& e : entries)
            out += (e.separatorBefore ? "| " : "") + str(e.title) + (e.key.isEmpty() ? "" : " [" + str(e.key) + "]") +
                   "; ";
        return out;
    };
    test::ActingModel w;
    Loop reply = test::gmailReply(q("gmail:1"), q("Thanks Ann"));
    Loop followUp = test::gmailReply(q("gmail:2"));
    followUp.kind = Loop::Kind::followUp;
    Loop agent = agentItem(Loop::Kind::approval, q("Bash"), q("ls"));
    coreState(*w.model).setLoops({reply, followUp, agent});
    // The dismissing title is taken from the function that words it, so only its place and its
    // letter are fixed here. Entries without a letter, such as "Open in Gmail", have no brackets.
    EXPECT_EQ(shape(windows::moreMenu(*w.model, reply)),
              "Edit draft [e]; Done [d]; Later\u2026 [s]; " + str(list::dismissTitle(reply)) +
                  " [x]; | Everything with Ann; Open in Gmail; | Keyboard shortcuts [?]; ");
    // A follow-up says "Stop waiting" once and offers no second dismissing
    // entry.
    const std::string f = shape(windows::moreMenu(*w.model, followUp));
    EXPECT_NE(f.find("Stop waiting [d]"), std::string::npos) << f;
    EXPECT_EQ(f.find(" [x]"), std::string::npos) << f;
    // An agent's approval has no person and no place to open in.
    EXPECT_EQ(shape(windows::moreMenu(*w.model, agent)), "Keyboard shortcuts [?]; ");
}

TEST(SimpleItemCard, CtrlReturnTwiceOnADraftWithAnAmountPointsFirstThenSends) {
    test::ActingModel w;
    Preferences prefs = coreState(*w.model).prefs();
    prefs.previousItemViewChoice = true;
    coreState(*w.model).setPrefs(prefs);
    // The amount in the draft is what makes the first press ask for a look.
    const Loop item = test::gmailReply(q("gmail:1"), q("We can pay $4,500 on Friday"));
    coreState(*w.model).setLoops({item});
    coreState(*w.model).setFocusedLoopID(item.id);
    windows::SimpleWindowModel window(*w.model);
    window.refresh();
    ASSERT_FALSE(window.panelLayout());
    ASSERT_EQ(window.card()->loopId(), item.id);
    // No explicit choice has been made on the body, so both presses go by its default state.
    EXPECT_FALSE(window.itemBody()->body().chosen().has_value());
    EXPECT_EQ(str(window.card()->primaryTitle()), "Send");

    // The first press is reported as handled though nothing is sent: the item stays open, the
    // press is stored and the label now carries the hint. The second press finds that stored press
    // and acts.
    EXPECT_TRUE(window.key(nullptr, Qt::Key_Return, Qt::ControlModifier, QString(), false));
    EXPECT_EQ(w.status(item.id), Loop::Status::open);
    ASSERT_TRUE(coreState(*w.model).lookFirstPressed());
    EXPECT_TRUE(window.card()->lookLabel().contains(q("again")));

    EXPECT_TRUE(window.key(nullptr, Qt::Key_Return, Qt::ControlModifier, QString(), false));
    EXPECT_NE(w.status(item.id), Loop::Status::open);
}

TEST(SimpleItemCard, TheSecondCtrlReturnActsOnlyWithinThreeSecondsOfTheFirst) {
    // Just inside and just outside the three seconds. The first pair names its type, and the
    // second, a bare list, takes it from there.
    for (const auto& [after, sends] : {std::pair{2.9, true}, {3.1, false}}) {
        test::ActingModel w;
        Preferences prefs = coreState(*w.model).prefs();
        prefs.previousItemViewChoice = true;
        coreState(*w.model).setPrefs(prefs);
        const Loop item = test::gmailReply(q("gmail:1"), q("We can pay $4,500 on Friday"));
        coreState(*w.model).setLoops({item});
        coreState(*w.model).setFocusedLoopID(item.id);
        windows::SimpleWindowModel window(*w.model);
        window.refresh();
        const Timestamp start = coreState(*w.model).exactNow;
        ASSERT_TRUE(window.card()->ctrlReturn());
        // The model's clock is moved instead of waiting. Both presses are handled in either case,
        // so the item's status is what tells a send from a new first press.
        test::setNow(*w.model, start + after);
        ASSERT_TRUE(window.card()->ctrlReturn());
        EXPECT_EQ(w.status(item.id) != Loop::Status::open, sends) << after;
        if (!sends) {
            // The late press counts as a new first press.
            ASSERT_TRUE(coreState(*w.model).lookFirstPressed()) << after;
            // The stored time is that of the late press, so the three seconds start again from 3.1
            // after the start.
            EXPECT_EQ(coreState(*w.model).lookFirstPressed()->at, start + after);
        }
    }
}

TEST(SimpleItemCard, TheMenusSendIsTheCardsCtrlReturnAndActsOnce) {
    test::ActingModel w;
    Preferences prefs = coreState(*w.model).prefs();
    prefs.previousItemViewChoice = true;
    coreState(*w.model).setPrefs(prefs);
    const Loop item = test::gmailReply(q("gmail:1"), q("We can pay $4,500 on Friday"));
    coreState(*w.model).setLoops({item});
    coreState(*w.model).setFocusedLoopID(item.id);
    windows::SimpleWindowModel window(*w.model);
    window.refresh();
    // The menu asks by raising a counter, so each click is a change of its own, where a flag
    // already set would stay the same.
    const auto menuSend = [&] { listState(*w.model).mutateMenu([](MenuState& m) { ++m.sendAsked; }); };

    // The first press points at what to check, and the panel's own row,
    // there behind the card, does not answer it too.
    menuSend();
    // Were the request answered twice, the second answer would fall within the three seconds and
    // send at once. The item still being open shows that the first click was taken as one press.
    EXPECT_EQ(w.status(item.id), Loop::Status::open);
    EXPECT_TRUE(coreState(*w.model).lookFirstPressed());
    menuSend();
    EXPECT_NE(w.status(item.id), Loop::Status::open);
}

TEST(SimpleItemCard, TextTypedIntoTheCardIsKeptWhenTheFocusMovesOn) {
    test::ActingModel w;
    Preferences prefs = coreState(*w.model).prefs();
    prefs.previousItemViewChoice = true;
    coreState(*w.model).setPrefs(prefs);
    const Loop a = test::gmailReply(q("gmail:a"), q("Thanks"));
    const Loop b = test::gmailReply(q("gmail:b"), q("Sure"));
    coreState(*w.model).setLoops({a, b});
    coreState(*w.model).setFocusedLoopID(a.id);
    windows::SimpleWindowModel window(*w.model);
    window.refresh();
    // The text goes in through the card, and no save is asked for before the focus moves. The
    // refresh that follows has to put it on item a before the card takes over b and its draft
    // "Sure".
    window.card()->setDraft(q("Thanks, Friday works"));
    coreState(*w.model).setFocusedLoopID(b.id);
    window.refresh();
    EXPECT_EQ(window.card()->loopId(), b.id);
    EXPECT_EQ(str(window.card()->draft()), "Sure");
    // A missing draft is read as an empty text, so the comparison fails instead of reading an
    // absent value.
    EXPECT_EQ(str(findLoop(*w.model, a.id)->draft.value_or(QString())), "Thanks, Friday works");
}

// The line above the reply box is one line cut in the middle, unless the
// reply may go to all: then it wraps whole. While the reply is edited the
// box casts its sea shadow.
TEST(SimpleItemCard, TheRecipientsLineIsCutUnlessTheReplyMayGoToAll) {
    test::ActingModel w;
    Preferences prefs = coreState(*w.model).prefs();
    prefs.previousItemViewChoice = true;
    coreState(*w.model).setPrefs(prefs);
    for (const bool toAll : {false, true}) {
        SCOPED_TRACE(toAll ? "may go to all" : "to the sender");
        Loop l = test::gmailReply(q("gmail:a"), q("Thanks"));
        // Three long addresses without names make the line much wider than the 400 of the reply
        // box, so it has to be either cut or wrapped.
        l.gmail->cc = EmailAddressList{{QString(), q("spring-launch-budget-review@finance.acme-holdings.com")},
                                       {QString(), q("regional-marketing-leads.emea@acme-holdings.com")},
                                       {QString(), q("quarterly-planning-office@operations.acme-holdings.com")}};
        if (toAll)
            l.gmail->replyTo = q("launch-team@acme.com, ann@acme.com");
        coreState(*w.model).setLoops({l});
        coreState(*w.model).setFocusedLoopID(l.id);
        windows::SimpleWindowModel window(*w.model);
        window.refresh();
        windows::SimpleItemCardModel* card = window.card();
        ASSERT_TRUE(card);
        ASSERT_FALSE(card->recipientsLine().isEmpty());
        // A reply-to with two addresses opens the reply to all, and with it the wrapping. People
        // in copy alone show the line but leave it cut.
        EXPECT_EQ(card->recipientsWrap(), toAll);
        test::QmlWindow shown(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    id: win
    required property SimpleItemCardModel card
    width: 420; height: 400; visible: true
    SimpleReply { width: 400; card: win.card }
})",
                              {{QStringLiteral("card"), QVariant::fromValue(card)}});
        ASSERT_TRUE(shown.window) << shown.error;
        shown.layOut();
        QQuickItem* line = shown.named("recipients");
        ASSERT_TRUE(line);
        // This is the text as drawn, after any cutting. Wrapped, it equals the card's whole line;
        // cut, it holds an ellipsis and still begins with "To ", so the beginning is not what was
        // cut away.
        const QString drawn = line->property("shownText").toString();
        if (toAll) {
            EXPECT_GT(line->property("lineCount").toInt(), 1);
            EXPECT_EQ(drawn, card->recipientsLine());
        } else {
            EXPECT_EQ(line->property("lineCount").toInt(), 1);
            EXPECT_TRUE(drawn.contains(QChar(0x2026))) << str(drawn);
            EXPECT_TRUE(drawn.startsWith(q("To ")));
        }
        QQuickItem* surface = shown.named("replySurface");
        ASSERT_TRUE(surface);
        EXPECT_EQ(surface->property("shadow").value<QColor>().alphaF(), 0.0f);
        // The shadow goes from fully transparent to an opacity of about 0.18 as soon as the card's
        // state changes, while the QML window is already showing.
        card->setEditing(true);
        EXPECT_NEAR(surface->property("shadow").value<QColor>().alphaF(), 0.18, 0.01);
        EXPECT_DOUBLE_EQ(surface->property("shadowRadius").toDouble(), 3);
        EXPECT_TRUE(shown.warnings.isEmpty()) << str(shown.warnings.join(u'\n'));
    }
}

// A waiting agent's long command keeps its end in view, its first lines
// cut; any other kind's keeps its start, its end cut. Either can be
// selected and copied.
TEST(SimpleItemCard, AWaitingAgentsLongCommandIsCutAtItsStart) {
    test::ActingModel w;
    // The steps are joined on one line without line breaks, so the lines here come from wrapping.
    // What is cut is decided by the layout, not by counting line breaks in the text.
    QString command = q("cd /home/ann/shop");
    for (int i = 0; i < 40; ++i)
        command += q(" && npm run step") + QString::number(i);
    for (const Loop::Kind kind : {Loop::Kind::waiting, Loop::Kind::approval}) {
        const bool waiting = kind == Loop::Kind::waiting;
        SCOPED_TRACE(waiting ? "waiting" : "approval");
        Loop l = test::gmailReply(q("claudeCode:s1"), q("Tests"));
        // The item starts as a mail reply, so its mail reference is removed and its source and
        // kind are replaced before the agent's details go on.
        l.gmail.reset();
        l.kind = kind;
        l.source = Loop::Source::claudeCode;
        AgentRef agent;
        agent.sessionId = q("s1");
        agent.tool = q("Bash");
        agent.detail = command;
        l.agent = agent;
        focusOnly(w, l);
        windows::SimpleWindowModel window(*w.model);
        window.refresh();
        windows::SimpleItemCardModel* card = window.card();
        ASSERT_TRUE(card);
        ASSERT_EQ(str(card->detailForm()), "command");
        test::QmlWindow shown(kHeaderWindow, {{QStringLiteral("card"), QVariant::fromValue(card)}});
        ASSERT_TRUE(shown.window) << shown.error;
        shown.layOut();
        QQuickItem* text = shown.named("command");
        ASSERT_TRUE(text);
        QQuickItem* box = text->parentItem();
        // The height of one line is worked out from the text itself, so the check for a box six
        // lines high does not depend on the font.
        const double line = text->height() / text->property("lineCount").toInt();
        EXPECT_NEAR(box->height(), 6 * line, 1);
        EXPECT_TRUE(box->clip());
        EXPECT_GT(text->property("lineCount").toInt(), 6);
        // The text is taller than its clipping box and is moved inside it. With ten lines of
        // height h the box is 6h, so a waiting command sits at 6h - 10h = -4h, which brings its
        // end to the bottom edge; an approval stays at 0 and loses its end.
        if (waiting)
            EXPECT_NEAR(text->y() + text->height(), box->height(), 1) << "the end is in view";
        else
            EXPECT_NEAR(text->y(), 0, 1) << "the start is in view";
        EXPECT_TRUE(text->property("selectByMouse").toBool()) << "the command can be copied";
        EXPECT_TRUE(text->property("readOnly").toBool());
        EXPECT_TRUE(shown.warnings.isEmpty()) << str(shown.warnings.join(u'\n'));
    }
}

} // namespace
} // namespace brx

#include "model/ActionsInFlight.h"
#include "shell/TickSteps.h"
#include "tests/sending/SendingWorld.h"
#include "tests/support/Async.h"

namespace brx {
namespace {

// One press, one message: however the presses come in one turn of the event
// loop (the dispatch called twice, a click and Ctrl+Return), the fake Gmail
// gets one send once the undo window has passed.
TEST(SimpleItemCardSend, PressesInOneTurnSendOneMessage) {
    using Presses = std::function<void(AppModel&, windows::SimpleWindowModel&, const QString&)>;
    // Both presses of a case run before the event loop turns again, so the second cannot count on
    // anything that the first has only queued.
    const std::pair<const char*, Presses> cases[] = {
        {"the dispatch twice",
         [](AppModel& model, windows::SimpleWindowModel&, const QString& id) {
             const SimpleAction send(SimpleAction::Case::send);
             list::performSimpleAction(model, send, id);
             list::performSimpleAction(model, send, id);
         }},
        {"a click and Ctrl+Return",
         [](AppModel&, windows::SimpleWindowModel& window, const QString&) {
             window.card()->pressPrimary();
             window.card()->ctrlReturn();
         }},
    };
    for (const auto& [name, press] : cases) {
        SCOPED_TRACE(name);
        test::SendingWorld s;
        // The reply is registered before anything is pressed, so the server can answer as soon as
        // the held send goes out.
        s.w.server.on("POST", test::kGmailSendPath,
                      test::FakeHttpServer::Reply::json(200, R"({"id":"g-1","threadId":"t-gmail:1"})"));
        // The draft has no amount, so no look is asked for and each of the two presses would be
        // enough to send on its own.
        Loop ann = test::gmailReply(q("gmail:1"), q("Tuesday works."));
        ann.gmail->rfcMessageId = q("<m1@acme.com>");
        addLoop(s.model, ann);
        coreState(s.model).mutatePrefs([](Preferences& p) { p.previousItemViewChoice = true; });
        coreState(s.model).setFocusedLoopID(ann.id);
        windows::SimpleWindowModel window(s.model);
        window.refresh();
        ASSERT_EQ(window.card()->loopId(), ann.id);
        ASSERT_EQ(str(window.card()->primaryTitle()), "Send");

        press(s.model, window, ann.id);
        // A press only marks the item as sending. The message is held until startHeldSends() finds
        // its time has come, so the clock is moved on by 8 seconds before that call.
        EXPECT_EQ(s.card(ann.id).status, Loop::Status::sending);
        coreState(s.model).exactNow = coreState(s.model).exactNow + 8;
        shell::startHeldSends(s.model);
        ASSERT_TRUE(test::spinUntil([&] { return s.card(ann.id).status == Loop::Status::done; }));
        // A second message held by mistake would get its chance to go out here; without this call
        // the count below could be 1 merely because it was never started.
        shell::startHeldSends(s.model);
        // A second send would be on the wire by now.
        test::spinUntil([] { return false; }, 50);
        EXPECT_EQ(s.w.server.count(test::kGmailSendPath), 1);
    }
}

// While an action on an item is in flight, nothing else that sends or
// answers starts on it, and everything does again once it has ended.
TEST(SimpleItemCardSend, AnItemInFlightTakesNoSecondAction) {
    test::ActingModel w;
    const Loop item = test::gmailReply(q("gmail:1"), q("Tuesday works."));
    Loop promise = test::loop(q("gmail:p"), Loop::Kind::promise, Loop::Source::gmail);
    promise.counterpart = q("Ann Smith");
    promise.counterpartEmail = q("ann@acme.com");
    coreState(*w.model).setLoops({item, promise});
    // The entry holds the item for as long as the object lives, so it has to be kept in a
    // variable. A second enter() for the same item gives nothing back.
    std::optional<ActionsInFlight::Entry> first = ActionsInFlight::of(*w.model).enter(item.id);
    ASSERT_TRUE(first);
    EXPECT_FALSE(ActionsInFlight::of(*w.model).enter(item.id)) << "one entry per item";
    for (SimpleAction::Case which : {SimpleAction::Case::send, SimpleAction::Case::nudge}) {
        list::performSimpleAction(*w.model, SimpleAction(which), item.id);
        // The calls are turned away without a trace: the item is still open, not sending.
        EXPECT_EQ(w.status(item.id), Loop::Status::open);
    }
    {
        // Named so that it lives until the end of the block; a temporary would let the item go
        // before the next line ran.
        const std::optional<ActionsInFlight::Entry> writing = ActionsInFlight::of(*w.model).enter(promise.id);
        list::performSimpleAction(*w.model, SimpleAction::writeTo(q("Ann")), promise.id);
        EXPECT_TRUE(w.opened.isEmpty()) << "no second note is written while one is";
    }
    // The same call as in the block above now goes through, because the end of the block released
    // the promise. One note has been opened in all, which shows that the refused call was not kept
    // for later.
    list::performSimpleAction(*w.model, SimpleAction::writeTo(q("Ann")), promise.id);
    EXPECT_EQ(w.opened.size(), 1);
    EXPECT_FALSE(ActionsInFlight::holds(*w.model, promise.id)) << "the note's task has ended";

    // Moved, the entry still holds the item; gone, it lets it go.
    std::optional<ActionsInFlight::Entry> moved = std::move(first);
    first.reset();
    EXPECT_TRUE(ActionsInFlight::holds(*w.model, item.id));
    moved.reset();
    EXPECT_FALSE(ActionsInFlight::holds(*w.model, item.id));
    // The send that was refused at the top now starts, so the refusal came from the entry and not
    // from the item.
    list::performSimpleAction(*w.model, SimpleAction(SimpleAction::Case::send), item.id);
    EXPECT_EQ(w.status(item.id), Loop::Status::sending);
}

// The thread's brief loads a second after the item shows: the card shows
// its block as the brief comes.
TEST(SimpleItemCard, TheBriefShowsOnceItLoadsWhileTheCardShows) {
    test::ActingModel w;
    const Loop a = test::gmailReply(q("gmail:a"), q("Thanks"));
    focusOnly(w, a);
    windows::SimpleWindowModel window(*w.model);
    window.refresh();
    EXPECT_FALSE(window.card()->showsBrief());
    ThreadBrief brief;
    // The brief names the item's message and is stored under the item's id, so it belongs to the
    // item that the card is showing.
    brief.messageId = a.gmail->messageId;
    brief.facts = TextList{q("The budget is 48,500")};
    sourcesState(*w.model).mutateThreadBriefs([&](ThreadBriefs& t) { t.briefs[a.id] = brief; });
    // Lets updates that wait in the event loop run. The window is not refreshed again after the
    // brief is stored, so the card has to notice the change by itself.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.card()->showsBrief());
}

} // namespace
} // namespace brx

