/*
 * Checks the draft part of a mail card: the slots it shows, the rewrite options, the reply target,
 * when a click may edit, and typing in the real QML editor. Tests build a Loop by hand, set marks
 * and settings through coreState, listState and sourcesState, then compare what the list functions
 * or a CardDraftView give back. Functions that take a Loop read the copy handed to them; those
 * that take an id need the loop put in the model with setLoops first. One test sends a rewrite to
 * a fake HTTP server, and the last one loads QML in a window and sends it keys.
 */
#include "card/CardDraft.h"
#include "card/CardView.h"
#include "card/DraftBubble.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "list/DraftOptions.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/AgentDraft.h"
#include "platform/DesktopAppearance.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"
#include "ui/Appearance.h"
#include "ui/LocalOnlyNetwork.h"

#include <QPointer>
#include <QSignalSpy>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>
#include <string_view>

#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using list::DetailSlot;

// Makes a card object for each list row that QML creates, as the list
// windows do: a row scrolled away takes its object with it.
class RowCards : public QObject {
    Q_OBJECT
  public:
    explicit RowCards(AppModel& model) : model_(model) {}
    Q_INVOKABLE brx::LoopCardView* make(const QString& id) {
        auto* card = new LoopCardView(model_, id);
        // Hands the card to the QML engine's garbage collector, which may delete it once no QML
        // refers to it. C++ code must not keep or delete the pointer after this.
        QQmlEngine::setObjectOwnership(card, QQmlEngine::JavaScriptOwnership);
        return card;
    }

  private:
    // Held by reference, so the model has to outlive this object and the cards it makes.
    AppModel& model_;
};

class CardDraftTest : public ::testing::Test {
  protected:
    // Sets the model's time from the same clock that mail() counts back from, so ages come out the
    // same on both sides.
    CardDraftTest() : modelOwned(world.env()) { test::setNow(model, world.clock.now()); }

    // An open mail one hour old, without a draft. Each call gives the same id, so a test that puts
    // several in the model at once has to change the ids.
    Loop mail(Loop::Kind kind = Loop::Kind::reply, const QString& replyTo = QStringLiteral("ana@acme.com")) {
        Loop l = test::loop(QStringLiteral("gmail:1"), kind, Loop::Source::gmail);
        l.counterpart = QStringLiteral("Ana Souza");
        l.counterpartEmail = QStringLiteral("ana@acme.com");
        l.title = QStringLiteral("Invoice");
        l.receivedAt = world.clock.now() - 3600;
        GmailRef gmail;
        gmail.messageId = QStringLiteral("m1");
        gmail.replyTo = replyTo;
        l.gmail = gmail;
        return l;
    }
    // Tests whose result depends on the look set it themselves, and may switch it halfway to
    // compare both on the same loops.
    void look(bool classic) {
        coreState(model).mutatePrefs([&](Preferences& p) { p.classicLook = classic; });
    }
    // Gives both the data sharing agreement and a model key. The agreement without a key does not
    // bring the options, as the test of the added key shows.
    void allowDrafting() {
        coreState(model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = Timestamp{1}; });
        sourcesState(model).setSecrets({{QString(Keychain::anthropicApiKey), QStringLiteral("sk-ant")}});
    }
    // The draft slots, each as its kind and, for the draft slot, its state
    // ("draft:editor") or note text.
    QStringList slotsOf(const Loop& loop, CardLayout layout = CardLayout::card) {
        // Flattens the slots into strings in the order they are shown, so one comparison checks
        // which slots there are, their order and their state.
        QStringList out;
        for (const list::DetailEntry& e : list::draftSlots(loop, model, layout)) {
            switch (e.slot) {
            case DetailSlot::sectionLabel: out << QStringLiteral("title:") + e.text; break;
            case DetailSlot::agentDraft: out << QStringLiteral("agent"); break;
            case DetailSlot::editingRecipients: out << QStringLiteral("recipients"); break;
            default:
                // A note is told by its text, since the label is the same for different notes.
                // Another label is itself the state, and a slot without a label gives a bare
                // "draft:".
                out << QStringLiteral("draft:") + (e.label == u"note" ? e.text : e.label.value_or(QString()));
            }
        }
        return out;
    }

    // The order of these three matters: the model is built from the world's environment, and the
    // reference from the owned model. Members go in reverse order, so the world outlives the
    // model.
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
};

// Days are cut down, not rounded: 10.9 days reads as 10, and one day 23 hours (169,200 seconds)
// stays under the limit of 172,800 and gets no delay option.
TEST_F(CardDraftTest, TheOptionsOwnALateReplyFromTwoWholeDays) {
    const struct {
        double ago;
        QStringList titles;
        // Null means the row has no delay option, and the instruction is then not looked at.
        const char* delay; // the start of the first instruction
    } cases[] = {
        {86400 + 23 * 3600, {"Shorter", "Say no", "Not now"}, nullptr},
        {2 * 86400, {"Note the delay", "Shorter", "Say no", "Not now"}, "This reply goes out 2 days after"},
        {10.9 * 86400, {"Note the delay", "Shorter", "Say no", "Not now"}, "This reply goes out 10 days after"},
        {1234 * 86400, {"Note the delay", "Shorter", "Say no", "Not now"}, "This reply goes out 1234 days after"},
        {-3 * 86400, {"Shorter", "Say no", "Not now"}, nullptr}, // from the future: a clock skew
    };
    // A fixed time will do because draftOptions is handed its now and each row sets receivedAt
    // from the same value.
    const Timestamp now{800000000};
    for (const auto& c : cases) {
        Loop l = mail();
        l.receivedAt = now - c.ago;
        const std::vector<list::DraftOption> options = list::draftOptions(l, now);
        QStringList titles;
        for (const list::DraftOption& o : options)
            titles << o.title;
        EXPECT_EQ(titles, c.titles) << c.ago;
        if (c.delay) {
            EXPECT_TRUE(options.front().instruction.startsWith(QLatin1String(c.delay)))
                << test::str(options.front().instruction);
        }
    }
    // Here receivedAt comes from the world's clock while now is the fixed time. The mail counts as
    // not late as long as that clock is less than 47 hours behind now, as mail() takes off one
    // hour more.
    EXPECT_EQ(list::draftOptions(mail(), now).front().instruction, "Make it shorter. Keep every fact and question.");
}

// The same reply is asked about before and after a drafter is there, so the drafter alone makes
// the difference.
TEST_F(CardDraftTest, TheOptionRowNeedsAnOpenReplyThatCanBeAnsweredAndADrafter) {
    Loop reply = mail();
    reply.draft = QStringLiteral("Sure.");
    EXPECT_FALSE(list::offersDraftOptions(reply, model)); // no drafter
    allowDrafting();
    EXPECT_TRUE(list::offersDraftOptions(reply, model));
    // Differs from the offered reply in its status alone, and the nudge below in its kind alone,
    // so each shows that one property is enough to lose the row.
    Loop done = reply;
    done.status = Loop::Status::done;
    Loop nudge = reply;
    nudge.kind = Loop::Kind::followUp;
    Loop noReply = mail(Loop::Kind::reply, QStringLiteral("noreply@acme.com"));
    for (const Loop& l : {done, nudge, noReply})
        EXPECT_FALSE(list::offersDraftOptions(l, model));
}

// A key added (or a sign-in) while the card shows brings its option row
// with it; a key taken away takes the row away.
TEST_F(CardDraftTest, TheOptionRowFollowsAModelKeyAddedWhileTheCardShows) {
    Loop reply = mail();
    reply.draft = QStringLiteral("Sure.");
    coreState(model).setLoops({reply});
    // The agreement is in place before the card is made, which leaves the key as the one thing
    // missing.
    coreState(model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = Timestamp{1}; });
    LoopCardView card(model, reply.id);
    CardDraftView& draft = *card.draft();
    // The signal matters as much as the value: a QML binding reads showsOptions again when it is
    // told of a change.
    QSignalSpy told(&draft, &CardDraftView::changed);
    EXPECT_FALSE(draft.showsOptions());
    sourcesState(model).setSecrets({{QString(Keychain::anthropicApiKey), QStringLiteral("sk-ant")}});
    EXPECT_TRUE(draft.showsOptions());
    // At least one, not exactly one: a single change of the secrets may be told more than once.
    EXPECT_GE(told.count(), 1);
    // Starts the count again, so the signals from adding the key cannot pass for those of taking
    // it away.
    told.clear();
    // The new set replaces the old one, so an empty set takes the key away.
    sourcesState(model).setSecrets({});
    EXPECT_FALSE(draft.showsOptions());
    EXPECT_GE(told.count(), 1);
}

// Follows a chip from press to answer: the press marks the loop as being rewritten, the request
// goes to the fake server, and the text of its reply becomes the loop's draft.
TEST(CardDraftOptions, AChipAsksTheAIForItsRewriteAndPutsTheAnswerOnTheCard) {
    test::ServedModel w;
    w.server.on("POST", "/anthropic/v1/messages",
                test::FakeHttpServer::Reply::json(200, R"({"content":[{"type":"text","text":"Can't, sorry."}]})"));
    w.agree(true);
    sourcesState(*w.model).setSecrets({{QString(Keychain::anthropicApiKey), QStringLiteral("sk-ant")}});
    Loop l = test::loop(QStringLiteral("gmail:1"));
    l.counterpart = QStringLiteral("Ana Souza");
    l.draft = QStringLiteral("Yes, Friday works.");
    // Three whole days before the model's own time, which puts "Note the delay" on offer and gives
    // the "3 days" looked for in the request.
    l.receivedAt = coreState(*w.model).exactNow - 3 * 86400;
    l.gmail = GmailRef{};
    l.gmail->replyTo = QStringLiteral("ana@acme.com");
    coreState(*w.model).setLoops({l});

    // A title the card does not offer asks nothing.
    list::pressDraftOption(*w.model, l.id, QStringLiteral("Longer"));
    list::pressDraftOption(*w.model, l.id, QStringLiteral("Note the delay"));
    // Marked as soon as the press returns, before the event loop has run to bring the answer.
    EXPECT_EQ(listState(*w.model).rewritingLoopID(), l.id);
    // The mark is cleared when the rewrite ends, so waiting for that comes before reading the
    // draft.
    ASSERT_TRUE(test::spinUntil([&] { return !listState(*w.model).rewritingLoopID(); }));
    EXPECT_EQ(findLoop(*w.model, l.id)->draft, "Can't, sorry.");
    // Stops the test on another count, since the next line reads the first request.
    ASSERT_EQ(w.server.requests().size(), 1u);
    EXPECT_TRUE(w.server.requests().front().body.contains("This reply goes out 3 days after their email."));
}

// Builds the states up one on another, so each step shows which of two that both apply is the one
// drawn.
TEST_F(CardDraftTest, TheDraftSlotShowsTheFirstStateThatApplies) {
    look(false);
    Loop plain = mail();
    plain.draft = QStringLiteral("Sure.");
    EXPECT_EQ(slotsOf(plain), QStringList{"draft:display"});

    // Writing: the pill; edited as well: the editor, with the recipients.
    listState(model).setDraftingLoopIDs({plain.id});
    EXPECT_EQ(slotsOf(plain), QStringList{"draft:writing"});
    coreState(model).setEditingLoopID(plain.id);
    plain.gmail->cc = EmailAddressList{{QStringLiteral("Bo"), QStringLiteral("bo@acme.com")}};
    coreState(model).setLoops({plain});
    // The drafting mark is still set here, so this shows that editing goes before writing.
    EXPECT_EQ(slotsOf(plain), (QStringList{"recipients", "draft:editor"}));

    // An agent draft takes the place of the plain one; the pill still shows
    // while the AI writes, and the editor is the agent draft's own.
    Loop agent = plain;
    // The copy keeps the id of the plain loop, so the drafting and editing marks set above hold
    // for it too.
    agent.agentDraft = AgentDraft{};
    agent.agentDraft->text = QStringLiteral("From the agent");
    EXPECT_EQ(slotsOf(agent), (QStringList{"agent", "draft:writing"}));
    listState(model).setDraftingLoopIDs({});
    coreState(model).setEditingLoopID(std::nullopt);
    // With both marks gone the agent draft stands alone; the plain draft text the copy still
    // carries is not shown beside it.
    EXPECT_EQ(slotsOf(agent), QStringList{"agent"});

    // A recap whose mail went shows no draft; its title stays on the classic
    // page.
    Loop recap = test::loop(QStringLiteral("recap:1"), Loop::Kind::recap, Loop::Source::granola);
    recap.draft = QStringLiteral("Thanks all");
    recap.recap = RecapRef{};
    // The draft text stays on the recap, so it is this flag that hides it.
    recap.recap->emailSent = true;
    EXPECT_EQ(slotsOf(recap), QStringList{});
    look(true);
    EXPECT_EQ(slotsOf(recap, CardLayout::detail), QStringList{"title:The recap"});
    // The same recap and look with the card layout loses the title as well, so the title depends
    // on the layout and not on the look alone.
    EXPECT_EQ(slotsOf(recap, CardLayout::card), QStringList{});
}

TEST_F(CardDraftTest, TitlesAndNotesFollowTheLook) {
    look(true);
    // The wording goes by the kind of loop; a review shares its title with a reply.
    const struct {
        Loop::Kind kind;
        const char* title;
    } titles[] = {{Loop::Kind::followUp, "title:Your nudge"},
                  {Loop::Kind::promise, "title:Your email"},
                  {Loop::Kind::reply, "title:Your reply"},
                  {Loop::Kind::review, "title:Your reply"}};
    for (const auto& t : titles) {
        Loop l = mail(t.kind);
        l.draft = QStringLiteral("Hi");
        EXPECT_EQ(slotsOf(l, CardLayout::detail), (QStringList{t.title, "draft:display"}));
        // Added to a loop that has a plain draft, and the section title goes along with the plain
        // slot.
        l.agentDraft = AgentDraft{};
        EXPECT_EQ(slotsOf(l, CardLayout::detail), QStringList{"agent"});
    }

    // Without a draft the new look says where a reply would go; the classic
    // look says it with the message.
    Loop blank = mail(Loop::Kind::reply, QStringLiteral(" \t"));
    Loop nowhere = mail(Loop::Kind::followUp, QStringLiteral("noreply@acme.com"));
    Loop slack = test::loop(QStringLiteral("slack:1"), Loop::Kind::reply, Loop::Source::slack);
    for (const Loop* l : {&blank, &nowhere, &slack})
        EXPECT_EQ(slotsOf(*l), QStringList{});
    look(false);
    EXPECT_EQ(slotsOf(blank), QStringList{"draft:A reply would only go to you, so nothing is sent."});
    EXPECT_EQ(slotsOf(nowhere), QStringList{"draft:Replies to noreply@acme.com go nowhere"});
    EXPECT_EQ(slotsOf(slack), QStringList{});
}

TEST_F(CardDraftTest, AClickEditsOnlyAnOpenDraftThatIsNotBeingRewritten) {
    Loop open = mail();
    open.draft = QStringLiteral("Sure.");
    Loop sending = open;
    // Own ids, because startEditing finds its loop by id and all three are in the model together.
    sending.id = QStringLiteral("gmail:2");
    sending.status = Loop::Status::sending;
    Loop done = open;
    done.id = QStringLiteral("gmail:3");
    done.status = Loop::Status::done;
    coreState(model).setLoops({open, sending, done});

    LoopCardView card(model, sending.id);
    EXPECT_FALSE(card.draft()->editable());
    EXPECT_EQ(card.draft()->clickHelp(), "");
    // Calls the list function directly, so the refusal is shown to be in it and not just in the
    // view's editable().
    for (const QString& id : {sending.id, done.id}) {
        list::startEditing(model, id);
        EXPECT_FALSE(coreState(model).editingLoopID()) << test::str(id);
    }
    // The loop is open and has a draft, so the rewrite mark alone is what refuses the edit here.
    listState(model).setRewritingLoopID(open.id);
    list::startEditing(model, open.id);
    EXPECT_FALSE(coreState(model).editingLoopID());
    listState(model).setRewritingLoopID(std::nullopt);
    LoopCardView openCard(model, open.id);
    EXPECT_EQ(openCard.draft()->clickHelp(), "Click to edit");
    // Goes through the view this time and has to end in the same model state as the direct call.
    openCard.draft()->startEditing();
    EXPECT_EQ(coreState(model).editingLoopID(), open.id);
}

TEST_F(CardDraftTest, RewritingDimsTheDraftAndThePillScalesUnlessMotionIsReduced) {
    Loop l = mail();
    l.draft = QStringLiteral("Sure.");
    coreState(model).setLoops({l});
    LoopCardView card(model, l.id);
    CardDraftView& draft = *card.draft();
    EXPECT_EQ(draft.opacity(), 1);
    // The draft dims in both rounds; reduced motion changes the pill's scaling and leaves the
    // opacity at 0.4.
    for (const bool reduce : {false, true}) {
        // The appearance is shared by the whole process, so what is set here outlasts the model
        // and the card.
        Appearance::shared().setSource(std::make_unique<FixedAppearance>(AppearanceSettings{.reduceMotion = reduce}));
        listState(model).setRewritingLoopID(l.id);
        EXPECT_EQ(draft.opacity(), 0.4);
        EXPECT_TRUE(draft.rewriting());
        EXPECT_EQ(draft.pillScales(), !reduce);
        // Clears the mark so that the next round starts from a draft at rest.
        listState(model).setRewritingLoopID(std::nullopt);
    }
    // Puts default settings back, or reduced motion would stay on for the tests that run after
    // this one.
    Appearance::shared().setSource(std::make_unique<FixedAppearance>());
}

TEST_F(CardDraftTest, TheSignatureLineFollowsTheSetting) {
    Loop l = mail();
    l.draft = QStringLiteral("Sure.");
    l.gmail->account = QStringLiteral("me@acme.com");
    GoogleAccount account = test::googleAccount(QStringLiteral("me@acme.com"));
    // Signatures are kept by sender address, and the loop's account names the address to look up.
    account.signatures[QStringLiteral("me@acme.com")] = QStringLiteral("Me\nAcme");
    sourcesState(model).setGoogleAccounts({account});
    // The line of two dashes and a space is the usual mark before a mail signature; its trailing
    // space belongs to it. No setting is made before this, so signatures are on by default.
    EXPECT_EQ(list::signatureLine(model, l), "-- \nMe\nAcme");
    coreState(model).mutatePrefs([](Preferences& p) { p.addsSignature = false; });
    // The account still has its signature, so the setting alone leaves the line out.
    EXPECT_FALSE(list::signatureLine(model, l));
}

TEST_F(CardDraftTest, TheReplyTargetTakesTheFirstRuleThatApplies) {
    Loop blank = mail(Loop::Kind::reply, QStringLiteral("   "));
    Loop nowhere = mail(Loop::Kind::followUp, QStringLiteral("noreply@acme.com"));
    Loop plain = mail();
    Loop alias = mail();
    alias.gmail->writeAs = QStringLiteral("me+work@acme.com");

    // The intro loops are each copied from an earlier one with a change or two: first unanswered,
    // then answered, then answered with a no. The answer decides whether the mail goes to the
    // person asked, to both, or to the counterpart alone.
    Loop intro = test::loop(QStringLiteral("promise:1"), Loop::Kind::promise, Loop::Source::gmail);
    intro.counterpartEmail = QStringLiteral("ana@acme.com");
    PromiseRef promise;
    promise.introTo = IntroAsk{};
    promise.introTo->email = QStringLiteral("cy@park.io");
    intro.promise = promise;
    Loop introAnswered = intro;
    introAnswered.promise->introTo->answeredAt = Timestamp{1};
    Loop introDeclined = introAnswered;
    introDeclined.promise->introTo->declined = true;
    Loop introNoAddress = intro;
    // Goes back to the unanswered intro, and without the counterpart's address there is no target
    // even though the other address is known.
    introNoAddress.counterpartEmail.reset();

    // The place is a channel in some rows and the counterpart's own name in another, and the
    // wording changes with it. A mention gives no target, even in the channel that has one without
    // it.
    auto slackIn = [](const QString& place, bool mention) {
        Loop l = test::loop(QStringLiteral("slack:1"), Loop::Kind::reply, Loop::Source::slack);
        l.counterpart = QStringLiteral("Ana Souza");
        SlackRef slack;
        slack.place = place;
        if (mention)
            slack.mention = QStringLiteral("U1");
        l.slack = slack;
        return l;
    };

    const struct {
        const char* name;
        Loop loop;
        // Empty means that no target line is given at all, which is not the same as an empty text.
        std::optional<QString> target;
    } cases[] = {
        {"blank reply-to", blank, QStringLiteral("A reply would only go to you, so nothing is sent.")},
        {"no-reply", nowhere, QStringLiteral("Replies to noreply@acme.com go nowhere")},
        {"plain, no account", plain, QStringLiteral("To ana@acme.com")},
        {"written as an alias", alias, QStringLiteral("To ana@acme.com, from me+work@acme.com")},
        {"intro not answered", intro, QStringLiteral("To cy@park.io")},
        {"intro answered", introAnswered, QStringLiteral("To ana@acme.com and cy@park.io")},
        {"intro declined", introDeclined, QStringLiteral("To ana@acme.com")},
        {"intro without an address", introNoAddress, std::nullopt},
        {"Slack channel", slackIn(QStringLiteral("#design"), false), QStringLiteral("Replies in Ana's thread in #design")},
        {"Slack message", slackIn(QStringLiteral("Ana Souza"), false), QStringLiteral("Replies to Ana on Slack")},
        {"Slack mention", slackIn(QStringLiteral("#design"), true), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list::replyTarget(c.loop, model), c.target) << c.name;

    // The card's account names the sender when it writes as no alias.
    sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("me@acme.com"))});
    EXPECT_EQ(list::replyTarget(plain, model), "To ana@acme.com, from me@acme.com");
}

// The item named `name` under `item`, along the items drawn.
QQuickItem* drawnItem(QQuickItem* item, const QString& name) {
    // Looks at the item itself first, then goes down each branch in turn, so the first match in
    // drawing order of the children wins. It follows childItems and not QObject children, as items
    // made by views and loaders hang in the visual tree.
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = drawnItem(child, name))
            return found;
    return nullptr;
}

// The draft editor in `window`, when one is shown.
QQuickItem* draftEditor(QQuickWindow& window) { return drawnItem(window.contentItem(), QStringLiteral("draftEditor")); }

// Runs the event loop long enough for QML to lay out, load and drop items. Deferred deletes are
// sent by hand because processEvents leaves them waiting, and the rounds are repeated because
// handling one event can post others.
void settle() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CardDraftTest, TheTypedDraftOutlivesItsRowAndANewerCopyOfTheItem) {
    look(false);
    Loop l = mail();
    l.draft = QStringLiteral("Sure.");
    coreState(model).setLoops({l});
    coreState(model).setFocusedLoopID(l.id);
    // Focus and editing are set before the window exists, so the card comes up with its editor
    // open.
    coreState(model).setEditingLoopID(l.id);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    shell::restrictToLocalFiles(engine);
    // Gathered through the whole test and reported at the end, so a binding that breaks while
    // scrolling fails the test too.
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    RowCards cards(model);
    QQmlComponent component(&engine);
    // Laid out so that scrolling really destroys the first row. Each gap is 600 high in a window
    // of 400, so the end of the list is far from the card; no cache buffer keeps rows beyond the
    // edge; and without a current index the view has no current item to keep alive.
    component.setData(R"(import QtQuick
import Brenvix
Window {
    id: window
    required property QtObject cards
    property alias rowsView: rows
    width: 460; height: 400
    ListView {
        id: rows
        anchors.fill: parent
        cacheBuffer: 0
        currentIndex: -1
        model: ["gmail:1", "gap:1", "gap:2", "gap:3"]
        delegate: Loader {
            required property string modelData
            width: ListView.view.width
            sourceComponent: modelData === "gmail:1" ? card : gap
            Component {
                id: card
                LoopCard { layout: "card"; isFocused: true; card: window.cards.make("gmail:1") }
            }
            Component {
                id: gap
                Rectangle { height: 600; color: "transparent" }
            }
        }
    }
})",
                      QUrl(QStringLiteral("qrc:/test/Rows.qml")));
    // The window's cards property is required, so it has to be given while the window is made; set
    // afterwards, it would be too late and creation would fail.
    std::unique_ptr<QObject> made(
        component.createWithInitialProperties({{QStringLiteral("cards"), QVariant::fromValue<QObject*>(&cards)}}));
    ASSERT_TRUE(made) << test::str(component.errorString());
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    ASSERT_TRUE(window);
    window->show();
    window->requestActivate();
    // Keys reach an item through the focus of an active window, so typing has to wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    settle();

    // A QPointer turns null when its item is destroyed, which is how the test later sees that the
    // row is gone.
    QPointer<QQuickItem> editor = draftEditor(*window);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->property("text").toString(), "Sure.");
    ASSERT_TRUE(editor->hasActiveFocus());
    // Moves the cursor behind "Sure." so that the typed text is added at the end wherever the
    // cursor started.
    QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
    // The view stops before the literal's closing null character, which a loop over the bare
    // literal would send as a key.
    for (const char c : std::string_view(" See you then"))
        QTest::keyClick(window, c);
    EXPECT_EQ(editor->property("text").toString(), "Sure. See you then");

    // Scrolled out of view: the row and its card object go; back again, the
    // new row shows what was typed.
    auto* rows = made->property("rowsView").value<QQuickItem*>();
    ASSERT_TRUE(rows);
    // Called by name, since the C++ class behind ListView is not part of Qt's public interface.
    QMetaObject::invokeMethod(rows, "positionViewAtEnd");
    settle();
    // The first settle lets the row go, so nothing in QML holds the card any more; the collector
    // can then take the card object, and the next settle carries out the deletes it leaves
    // waiting.
    engine.collectGarbage();
    settle();
    EXPECT_FALSE(editor);
    QMetaObject::invokeMethod(rows, "positionViewAtBeginning");
    settle();
    // This is another item than before, made with a new card object, so the typed text must have
    // been kept outside both.
    editor = draftEditor(*window);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->property("text").toString(), "Sure. See you then");

    // A newer copy of the item comes in while it is edited, and the list is
    // drawn again: the typed text stays, in the same editor.
    Loop newer = l;
    // Made from the first copy, so it has the same id and a draft that differs from both the old
    // text and the typed one.
    newer.draft = QStringLiteral("A newer draft");
    newer.message = QStringLiteral("One more thing");
    takeIncomingLoop(model, newer);
    // Sets the same loops again to make the list refresh without any change in content.
    coreState(model).setLoops(coreState(model).loops());
    settle();
    // Compares the item itself and not just its text: an editor built anew with the right text
    // would still have lost the cursor and the focus.
    EXPECT_EQ(draftEditor(*window), editor.data());
    EXPECT_EQ(editor->property("text").toString(), "Sure. See you then");

    for (const QQmlError& w : warnings)
        ADD_FAILURE() << test::str(w.toString());
}

} // namespace
} // namespace brx

#include "CardDraftTest.moc"
