// Who the item panel's reply goes to: which of the five forms shows, the
// texts, chosen buttons and labels of each, and that a press changes the
// item the way the form says.
#include "itempanel/PanelRecipients.h"
#include "card/HoverList.h"
#include "foundation/APIError.h"
#include "itempanel/ItemBody.h"
#include "itempanel/PanelHelp.h"
#include "list/ReplyChoice.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/PanelTouch.h"
#include "model/SourcesState.h"
#include "model/records/AgentDraft.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Person.h"
#include "model/records/TimeProposal.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;
using Form = list::PanelRecipientsState::Form;

// An open mail reply to Ann whose reply to all also reaches Cy and Bob.
Loop annThread() {
    Loop l;
    l.id = q("gmail:t1");
    l.kind = Loop::Kind::reply;
    l.source = Loop::Source::gmail;
    l.title = q("Lunch next week");
    l.counterpart = q("Ann Smith");
    l.counterpartEmail = q("ann@acme.com");
    // The reply-to equals the counterpart's address. A test further down changes it to get the
    // line flagged.
    GmailRef g;
    g.threadId = q("t1");
    g.messageId = q("m1");
    g.replyTo = q("ann@acme.com");
    g.account = q("me@acme.com");
    // Cy has an address and no name, so the "Cy" in the expected titles has to be worked out from
    // "cy.park". Bob comes with a name, which covers both ways.
    g.alsoTo = EmailAddressList{{QString(), q("cy.park@acme.com")}};
    g.cc = EmailAddressList{{q("Bob Stone"), q("bob@acme.com")}};
    l.gmail = g;
    l.draft = q("Sounds good");
    return l;
}

// The same reply with nobody else on the thread.
Loop annAlone() {
    // Starts from the full thread and removes the two lists, so the sender is the one recipient
    // left and no choice is due.
    Loop l = annThread();
    l.gmail->alsoTo.reset();
    l.gmail->cc.reset();
    return l;
}

Loop slackReply(bool broadcast) {
    // Built on the mail reply for its kind, counterpart and draft. The mail reference is then
    // removed, so the Slack one alone says where the reply goes.
    Loop l = annAlone();
    l.id = q("slack:c1");
    l.source = Loop::Source::slack;
    l.gmail.reset();
    SlackRef s;
    s.channel = q("C1");
    s.ts = q("2.0");
    // Differs from the message's own ts, which makes this a reply inside a thread.
    s.replyThread = q("1.0");
    // The leading # matters: with a person's name as the place, the form falls back to the plain
    // line.
    s.place = q("#launch");
    s.broadcast = broadcast;
    l.slack = s;
    return l;
}

// Keeps the draft from the mail reply. The proposal form needs one, and without it the plain line
// shows.
Loop proposalReply(std::optional<RSVP> answer) {
    Loop l = annAlone();
    TimeProposal times;
    times.answer = answer;
    l.proposal = times;
    return l;
}

// An agent's mail draft switched from the address it wrote to the one the
// user knows Mara by (`known` on it when the known one is chosen).
Loop agentMailTo(const char* knownAddress, bool knownChosen) {
    Loop l = annAlone();
    AgentDraft d;
    d.via = AgentDraft::Via::email;
    d.text = q("The fix is in.");
    AgentDraft::Recipient r;
    r.name = q("Mara Doe");
    // When the known address is chosen, the one the agent wrote to moves to `instead`, so both can
    // be offered. Otherwise the agent's address stays, marked as new, and `knownAddress` does not
    // enter the item.
    if (knownChosen) {
        r.email = q(knownAddress);
        r.instead = q("mara.doe@gmail.com");
    } else {
        r.email = q("mara.doe@gmail.com");
        r.isNew = true;
    }
    d.to = {r};
    l.agentDraft = d;
    return l;
}

// Offers two ways to test. stateOf works out the state from a loop directly, without storing it in
// the model. shown puts the loop in the model and builds a body and a view on it, for tests that
// press something and then read the result back. The members are declared in the order they depend
// on each other, so the view goes before its body and the body before the model.
class PanelRecipientsTest : public ::testing::Test {
  protected:
    // Makes the account in annThread one of the user's own connected addresses.
    PanelRecipientsTest() { connectedAddresses(model) = {q("me@acme.com")}; }
    list::PanelRecipientsState stateOf(const Loop& l, std::optional<QString> flagged = std::nullopt) {
        return list::panelRecipientsState(model, l, flagged);
    }
    // The item in the model, followed by a body and the view.
    PanelRecipientsView& shown(const Loop& l) {
        // Must come before the body is given the id, so that the id already names an item in the
        // model.
        coreState(model).setLoops({l});
        body = std::make_unique<windows::ItemBody>(model);
        body->setLoopId(l.id);
        view = std::make_unique<PanelRecipientsView>(*body);
        return *view;
    }
    // Looks the item up again on each call, so a test sees it as it is after a press. Needs
    // shown() first, since the id comes from the body.
    const Loop& stored() { return *findLoop(model, body->loopId()); }

    OwnedModel modelOwned{test::modelEnv()};
    // Bound to modelOwned, which therefore has to be declared above it.
    AppModel& model = *modelOwned;
    std::unique_ptr<windows::ItemBody> body;
    std::unique_ptr<PanelRecipientsView> view;
};

// Most cases come in pairs that differ in one fact, such as a finished status or a missing draft,
// to show what makes a form give way to the plain line. The plain line and the empty form carry no
// label.
TEST_F(PanelRecipientsTest, TheFirstFormThatAppliesShowsWithItsLabel) {
    struct Case {
        const char* what;
        // A function and not a loop, so a case can name a builder above or adjust its result on
        // the spot.
        std::function<Loop()> item;
        Form form;
        const char* label;
    };
    const Case cases[] = {
        {"a reply with others on the thread", annThread, Form::choice, "Who the reply goes to"},
        {"the same reply once it went: the plain line",
         [] { Loop l = annThread(); l.status = Loop::Status::done; return l; }, Form::plain, ""},
        {"a Slack reply in a channel thread", [] { return slackReply(false); }, Form::thread, "Where the reply goes"},
        {"a Slack reply outside a channel: the plain line",
         [] { Loop l = slackReply(false); l.slack->place = q("Ann Smith"); return l; }, Form::plain, ""},
        {"a proposal with a reply", [] { return proposalReply(std::nullopt); }, Form::proposal, "What goes with the email"},
        {"a proposal with nothing written: the plain line",
         [] { Loop l = proposalReply(std::nullopt); l.draft.reset(); return l; }, Form::plain, ""},
        {"an agent's mail to a known person", [] { return agentMailTo("mara@northwind.com", true); }, Form::address,
         "Who the email goes to"},
        {"a reply to the sender alone", annAlone, Form::plain, ""},
        {"nowhere to go", [] { Loop l = annAlone(); l.gmail.reset(); l.source = Loop::Source::added; return l; },
         Form::none, ""},
    };
    for (const Case& c : cases) {
        const list::PanelRecipientsState s = stateOf(c.item());
        EXPECT_EQ(s.form, c.form) << c.what;
        EXPECT_EQ(s.label, q(c.label)) << c.what;
    }
}

// A reply to all is the default when the item says nothing else. Each hint spells out the full
// recipients behind its short title, and the narrow side also names who is left off.
TEST_F(PanelRecipientsTest, TheReplyChoiceNamesBothSidesAndWhereItGoesFrom) {
    list::PanelRecipientsState s = stateOf(annThread());
    ASSERT_EQ(s.form, Form::choice);
    EXPECT_EQ(s.all.title, q("Ann, Cy, Bob"));
    EXPECT_EQ(s.only.title, q("Only Ann"));
    EXPECT_TRUE(s.all.chosen);
    EXPECT_FALSE(s.only.chosen);
    // The number counts To and Cc together: Ann, Cy and Bob make 3, which is also the size of
    // allLines below.
    EXPECT_EQ(s.all.hint, q("Reply to all 3: To Ann · ann@acme.com\nTo Cy · cy.park@acme.com\nCc Bob · bob@acme.com"));
    EXPECT_EQ(s.only.hint, q("To Ann · ann@acme.com\nCy and Bob are left off"));
    const Loop l = annThread();
    // The help must be the same text that the matching touch gives, so a chip and its touch cannot
    // drift apart.
    EXPECT_EQ(s.all.help, list::touchHelp(model, PanelTouch(PanelTouch::Case::reachAll), l));
    EXPECT_EQ(s.only.help, list::touchHelp(model, PanelTouch(PanelTouch::Case::reachOnly), l));
    EXPECT_EQ(s.allLines.size(), 3u);
    EXPECT_TRUE(s.from.isEmpty()) << "one account: no from";

    // With a second account the sending address is no longer obvious, so the state now names it.
    sourcesState(model).setGoogleAccounts(
        {test::googleAccount(q("me@acme.com")), test::googleAccount(q("me@home.org"))});
    s = stateOf(annThread());
    EXPECT_EQ(s.from, q("· from me@acme.com"));
    EXPECT_EQ(s.fromHelp, q("It goes from me@acme.com, the account this conversation is in"));
}

// Each press is checked twice, in the stored item through replyChoice and in what the view shows,
// because the view has to follow the model.
TEST_F(PanelRecipientsTest, PressingTheNarrowSideTakesTheOthersOffAndTheChoiceFollows) {
    PanelRecipientsView& v = shown(annThread());
    int changes = 0;
    QObject::connect(&v, &PanelRecipientsView::changed, [&] { ++changes; });
    v.reachOnly();
    EXPECT_TRUE(list::replyChoice(stored(), model)->onlyChosen);
    EXPECT_TRUE(v.only().value(q("chosen")).toBool());
    EXPECT_FALSE(v.all().value(q("chosen")).toBool());
    // At least one signal is required and not an exact number, as one press may change several
    // things.
    EXPECT_GE(changes, 1);
    EXPECT_EQ(v.onlyList()->lines(), list::replyChoice(stored(), model)->onlyLines);
    v.reachAll();
    EXPECT_TRUE(list::replyChoice(stored(), model)->allChosen);
}

// The closed menu shows the title of the chosen item, so `where`, its label and its help must all
// change with the broadcast flag, while the two item titles stay the same.
TEST_F(PanelRecipientsTest, TheSlackDestinationSaysWhereAndChecksTheChosenItem) {
    struct Case {
        bool broadcast;
        const char* where;
        bool firstChecked;
    };
    for (const Case c : {Case{false, "In the thread", true}, Case{true, "Also send to #launch", false}}) {
        const Loop l = slackReply(c.broadcast);
        const list::PanelRecipientsState s = stateOf(l);
        EXPECT_EQ(s.where, q(c.where));
        EXPECT_EQ(s.whereLabel, q("Where the reply goes: ") + q(c.where));
        EXPECT_EQ(s.inThread.title, q("In the thread"));
        EXPECT_EQ(s.alsoToChannel.title, q("Also send to #launch"));
        EXPECT_EQ(s.inThread.chosen, c.firstChecked) << c.where;
        EXPECT_EQ(s.alsoToChannel.chosen, !c.firstChecked) << c.where;
        // The help belongs to the choice in force, not to the one a press would switch to.
        const PanelTouch touch(c.broadcast ? PanelTouch::Case::alsoToChannel : PanelTouch::Case::inThread);
        EXPECT_EQ(s.whereHelp, list::touchHelp(model, touch, l));
        EXPECT_TRUE(s.whereEnabled);
    }
}

TEST_F(PanelRecipientsTest, ChoosingTheChannelInTheMenuAlsoPostsThere) {
    PanelRecipientsView& v = shown(slackReply(false));
    const QVariantList menu = v.whereMenu();
    // An ASSERT, because the entries are indexed right after it.
    ASSERT_EQ(menu.size(), 2);
    EXPECT_TRUE(menu[0].toMap().value(q("checked")).toBool());
    // Index 1 is the channel and index 0 the thread, the order in which whereMenu lists them.
    v.chooseWhere(1);
    EXPECT_EQ(stored().slack->broadcast, true);
    // The view is asked again without being rebuilt, so this shows that it follows the item.
    EXPECT_EQ(v.where(), q("Also send to #launch"));
    EXPECT_TRUE(v.whereMenu()[1].toMap().value(q("checked")).toBool());
}

// No answer yet counts as "Email only", the chip at index 0. Accepting has no chip in this row, so
// an accepted proposal leaves all three unchosen.
TEST_F(PanelRecipientsTest, TheProposalsChosenChipIsItsAnswerElseEmailOnly) {
    struct Case {
        std::optional<RSVP> answer;
        int chosen; // -1: none
    };
    const Case cases[] = {{std::nullopt, 0}, {RSVP::tentative, 1}, {RSVP::declined, 2}, {RSVP::accepted, -1}};
    for (const Case& c : cases) {
        const list::PanelRecipientsState s = stateOf(proposalReply(c.answer));
        ASSERT_EQ(s.answers.size(), 3u);
        EXPECT_EQ(s.answers[0].title, q("Email only"));
        EXPECT_EQ(s.answers[1].title, q("Also Maybe"));
        EXPECT_EQ(s.answers[2].title, q("Also Decline"));
        // Checks each chip and not just the expected one, so two chosen at once would fail. With
        // -1 no index matches and all must be off.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.answers[std::size_t(i)].chosen, i == c.chosen) << "chip " << i << " answer " << c.chosen;
    }
}

TEST_F(PanelRecipientsTest, AnsweringWithAChipKeepsTheTypedReplyAndSetsTheAnswer) {
    PanelRecipientsView& v = shown(proposalReply(std::nullopt));
    // Typed before the chip is pressed, since setting the answer changes the same item and must
    // not bring back the older "Sounds good".
    body->setDraft(q("Thursday might work"));
    // Index 2 is "Also Decline", as in the row tested above.
    v.answer(2);
    EXPECT_EQ(stored().proposal->answer, RSVP::declined);
    EXPECT_EQ(stored().draft, q("Thursday might work"));
    EXPECT_TRUE(v.answers()[2].toMap().value(q("chosen")).toBool());
}

TEST_F(PanelRecipientsTest, TheAddressChoiceNamesTheKnownPersonAtTheirCompany) {
    struct Case {
        const char* known;
        bool knownChosen;
        const char* knownTitle;
    };
    const Case cases[] = {
        {"mara@northwind.com", true, "Mara at Northwind"},
        {"mara@northwind.com", false, "Mara at Northwind"},
        // No word for a public mail domain: the address itself.
        {"mara.d@outlook.com", true, "Mara at mara.d@outlook.com"},
    };
    for (const Case& c : cases) {
        const list::PanelRecipientsState s = stateOf(agentMailTo(c.known, c.knownChosen));
        // This item has a new address but no known one to set against it, so there are no two
        // sides to choose between.
        if (!c.knownChosen) {
            // A new address is offered only when the person is known.
            EXPECT_NE(s.form, Form::address) << "nobody known yet";
            continue;
        }
        // Asserted first, as the titles below have a meaning in this form alone.
        ASSERT_EQ(s.form, Form::address) << c.known;
        EXPECT_EQ(s.knownAddress.title, q(c.knownTitle));
        EXPECT_EQ(s.newAddress.title, q("mara.doe@gmail.com"));
        EXPECT_TRUE(s.knownAddress.chosen);
        EXPECT_FALSE(s.newAddress.chosen);
    }
}

// The word comes from the company part of the domain: "mail.northwind.co.uk" skips both the host
// in front and the ending behind. "ibm" has one vowel and "x5" a digit, so neither gives a word.
// "gmail" has two vowels and is refused as a public mail domain. An address without a domain gives
// nothing.
TEST_F(PanelRecipientsTest, CompanyWordsAreLettersWithTwoVowels) {
    const std::pair<const char*, const char*> cases[] = {
        {"ann@acme.com", "Acme"},   {"ann@mail.northwind.co.uk", "Northwind"}, {"ann@ibm.com", ""},
        {"ann@x5.io", ""},          {"ann@gmail.com", ""},                     {"nobody", ""},
    };
    // value_or turns a missing label into an empty text, so one table can hold both outcomes.
    for (const auto& [address, word] : cases)
        EXPECT_EQ(companyLabel(q(address)).value_or(QString()), q(word)) << address;
    EXPECT_FALSE(companyLabel(std::nullopt));
}

// The mark is a range in the plain line's text, with the end just past the last character. An
// address that does not occur in the line, or no flagged address, gives -1 for both ends.
TEST_F(PanelRecipientsTest, TheFlaggedAddressIsMarkedWhateverItsLetterCase) {
    struct Case {
        std::optional<QString> flagged;
        int start;
        int end;
    };
    const list::PanelRecipientsState plain = stateOf(annAlone());
    ASSERT_EQ(plain.form, Form::plain);
    const QString text = plain.text;
    // Looked up in the text and not written as a number, so a change of wording in front of the
    // address does not break the test.
    const int at = int(text.indexOf(q("ann@acme.com")));
    ASSERT_GE(at, 0) << text.toStdString();
    const Case cases[] = {
        {q("ann@acme.com"), at, at + 12},
        {q("ANN@Acme.COM"), at, at + 12},
        {q("bo@elsewhere.org"), -1, -1},
        {std::nullopt, -1, -1},
    };
    for (const Case& c : cases) {
        const list::PanelRecipientsState s = stateOf(annAlone(), c.flagged);
        EXPECT_EQ(s.markStart, c.start) << c.flagged.value_or(q("none")).toStdString();
        EXPECT_EQ(s.markEnd, c.end);
    }
}

TEST_F(PanelRecipientsTest, TheLineIsDrawnAsEscapedTextAroundItsMark) {
    Loop l = annAlone();
    // Puts a tag inside the address, which comes from the mail and so can hold any text.
    l.gmail->replyTo = q("<b>ann@acme.com");
    PanelRecipientsView& v = shown(l);
    ASSERT_EQ(v.form(), q("plain"));
    // A reply-to that is not the sender's is what the look-first check flags.
    ASSERT_TRUE(v.marked()) << v.text().toStdString();
    // The colours are arbitrary here, as the checks look at the markup and not at the styling.
    const QString drawn = v.markedText(Qt::red, Qt::yellow);
    EXPECT_FALSE(drawn.contains(q("<b>"))) << drawn.toStdString();
    EXPECT_TRUE(drawn.contains(q("&lt;b&gt;"))) << drawn.toStdString();
    // The one span is the mark. Escaping has to apply to the pieces of text and not to the
    // finished markup, or this tag would be escaped as well.
    EXPECT_EQ(drawn.count(q("<span ")), 1) << drawn.toStdString();
}

// Two things are needed for the list: the item is a follow-up and its mail has blind copies. Each
// is taken away in turn below, and the result must then be no value at all.
TEST_F(PanelRecipientsTest, AFollowUpWhoseQuestionWentWithBccListsWhoItGoesTo) {
    Loop l = annThread();
    l.kind = Loop::Kind::followUp;
    // Bob moves from Cc to Bcc, so his address can be found under one field alone.
    l.gmail->cc.reset();
    l.gmail->blindCopied = EmailAddressList{{q("Bob Stone"), q("bob@acme.com")}};
    const std::optional<std::vector<ReplyLine>> lines = list::bccQuestionLines(l, model);
    ASSERT_TRUE(lines);
    EXPECT_TRUE(std::ranges::any_of(*lines, [](const ReplyLine& line) {
        return line.field == q("Bcc") && line.address == q("bob@acme.com");
    }));
    // Still a follow-up, so the missing blind copies are the one thing that differs from the case
    // above.
    l.gmail->blindCopied.reset();
    EXPECT_FALSE(list::bccQuestionLines(l, model)) << "no Bcc";
    EXPECT_FALSE(list::bccQuestionLines(annThread(), model)) << "a reply, not a follow-up";
}

// Drawn offscreen: the choice keeps to one row while it fits and falls back
// to two, "To" and everyone above, the narrow side below, both flush with
// the trailing edge.
TEST_F(PanelRecipientsTest, TheChoiceTakesTwoRowsWhenOneDoesNotFit) {
    PanelRecipientsView& v = shown(annThread());
    QQmlEngine engine;
    // Lets the engine find the app's own QML module among the compiled-in resources.
    engine.addImportPath(q("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    // Collects QML warnings from loading, layout and resizing, which would otherwise go by
    // unnoticed, for the check at the end.
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import Brenvix
Window {
    width: 480; height: 120; visible: true
    property alias view: slot.view
    property alias slot: slot
    PanelRecipients { id: slot; width: 460 }
})",
                      QUrl(q("file:///panel-recipients.qml")));
    // The view is passed as an initial property so that bindings have it from the start. Set after
    // creation, it would leave a moment with no view, in which they could raise warnings.
    std::unique_ptr<QObject> made(component.createWithInitialProperties({{q("view"), QVariant::fromValue(&v)}}));
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto* slot = made->property("slot").value<QQuickItem*>();
    ASSERT_TRUE(slot);
    // Gives the layout a chance to settle before the row state and the height are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(slot->property("oneRow").toBool());
    // Kept as the measure for two rows, so the test does not depend on the font or on a fixed
    // height.
    const double oneRowHeight = slot->implicitHeight();

    // Shrinks the item from 460 to 120 while the window stays as it is, too narrow for both chips
    // side by side.
    slot->setWidth(120);
    QCoreApplication::processEvents();
    EXPECT_FALSE(slot->property("oneRow").toBool());
    // Half a row of slack leaves room for spacing that differs from the row height, yet a single
    // row that grew slightly would not pass.
    EXPECT_GT(slot->implicitHeight(), 1.5 * oneRowHeight) << "two rows";
    // front() is reached just when the check fails, and then the list has at least one entry.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.front().toString().toStdString();
}

} // namespace
} // namespace brx
