// The panel's action rows: when Ctrl+Return presses the primary button, when
// the button takes presses, which row shows, how the closing words are laid
// out on the page and in the work row, what Ctrl+Return and the menu's Send
// do (the menu's Send only in the active window and only for an open item),
// and the primary's drawn fill.
#include "itempanel/PanelActionRow.h"

#include "foundation/Codec.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ItemPanelButtons.h"
#include "itempanel/PanelHelp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/LookFirstConfirm.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/BusyBlock.h"
#include "model/records/TimeProposal.h"
#include "platform/DesktopAppearance.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "ui/Appearance.h"
#include "ui/Paper.h"
#include "ui/PaperColors.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;
using test::str;
using A = SimpleAction::Case;

// The tests rely on one difference between these drafts: the one that names an amount gives a
// reason to look first, the plain one gives none.
constexpr char kPlainDraft[] = "Thanks, that works for me.";
constexpr char kAmountDraft[] = "The quote comes to $4,500.";

class ActionRow : public ::testing::Test {
  protected:
    ActionRow() : modelOwned(world.env()) { test::setNow(model, world.clock.now()); }
    Loop card(const char* draft = kPlainDraft, const char* id = "c") {
        Loop l = test::loop(q(id));
        l.counterpart = q("Ana Lima");
        l.counterpartEmail = q("ana@acme.test");
        l.draft = q(draft);
        return l;
    }
    // Looks the card up again on each call, since setLoops replaces the list. The id has to be in
    // the model, because the result is used without a check.
    const Loop& live(const char* id = "c") { return *findLoop(model, q(id)); }
    // Changes the first card, so the list must not be empty. It works on a copy and sets the list
    // back as a whole, which lets the views hear of the change.
    void setStatus(Loop::Status status) {
        std::vector<Loop> loops = coreState(model).loops();
        loops.front().status = status;
        coreState(model).setLoops(loops);
    }
    // The request is a counter and not a flag, so two presses in a row are two different values
    // and the second is noticed as well.
    void askMenuSend() {
        MenuState menu = listState(model).menu();
        ++menu.sendAsked;
        listState(model).setMenu(menu);
    }
    // The locale, the zone and the world are built before the model, which takes its environment
    // from the world, and are destroyed after it.
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"UTC"};
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
};

// Three things take the key away. A proposal does so even for Done. A reason to look first does so
// for send, nudge and allow, which the table shows on for the plain draft, but not for Done. The
// agent's draft, the answers to an invitation, the recap and closing the loop have no key even on
// a plain card.
TEST_F(ActionRow, ReturnSendsUnlessAProposalTheActionOrALookFirstReasonKeepsItOff) {
    const Loop plain = card();
    const Loop flagged = card(kAmountDraft);
    Loop proposing = card();
    proposing.proposal = TimeProposal{};
    const struct {
        const char* what;
        // A reference, so the three cards above have to outlive the table.
        const Loop& loop;
        std::optional<SimpleAction> primary;
        bool sends;
    } rows[] = {
        {"no primary", plain, std::nullopt, false},
        {"send", plain, A::send, true},
        {"nudge", plain, A::nudge, true},
        {"allow", plain, A::allow, true},
        {"send with a reason", flagged, A::send, false},
        {"nudge with a reason", flagged, A::nudge, false},
        {"allow with a reason", flagged, A::allow, false},
        {"done with a reason", flagged, A::done, true},
        {"agent draft", plain, A::sendAgentDraft, false},
        {"accept", plain, A::accept, false},
        {"maybe", plain, A::maybe, false},
        {"decline", plain, A::decline, false},
        {"recap", plain, A::sendRecap, false},
        {"close the loop", plain, A::closeLoop, false},
        {"done", plain, A::done, true},
        {"open", plain, SimpleAction::open(q("Gmail")), true},
        {"send with a proposal", proposing, A::send, false},
        {"done with a proposal", proposing, A::done, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(list::returnSends(model, row.loop, row.primary), row.sends) << row.what;
}

// Each of the three reasons is enough by itself: a status other than open, the card's id as the
// one being rewritten, or its id among those being drafted. The row with "other" in both places
// shows that the ids are compared and that work on another card does not matter.
TEST_F(ActionRow, ThePrimaryIsOffWhileNotOpenRewrittenOrDrafted) {
    const struct {
        const char* what;
        Loop::Status status;
        std::optional<QString> rewriting;
        TextSet drafting;
        bool enabled;
    } rows[] = {
        {"open", Loop::Status::open, std::nullopt, {}, true},
        {"another is rewritten", Loop::Status::open, q("other"), {q("other")}, true},
        {"rewritten", Loop::Status::open, q("c"), {}, false},
        {"drafted", Loop::Status::open, std::nullopt, {q("c")}, false},
        {"sending", Loop::Status::sending, std::nullopt, {}, false},
        {"done", Loop::Status::done, std::nullopt, {}, false},
    };
    for (const auto& row : rows) {
        // The card is handed over directly and not put into the model. Just the rewriting and
        // drafting ids come from there, and every row sets both, so nothing is left from the row
        // before.
        Loop l = card();
        l.status = row.status;
        listState(model).setRewritingLoopID(row.rewriting);
        listState(model).setDraftingLoopIDs(row.drafting);
        EXPECT_EQ(list::primaryEnabled(model, l), row.enabled) << row.what;
    }
}

// The answer depends on the buttons, the note and the place alone, so no model is needed. A
// primary, a button beside it or a note shows the row even in a bar. Closing words alone do so
// just on the page.
TEST(ActionRowShows, WithAPrimaryABesideANoteOrOnThePageAClosingButton) {
    PanelButtons closingOnly;
    closingOnly.closing = {PanelButton::Case::later};
    PanelButtons primary;
    primary.primary = SimpleAction(A::send);
    PanelButtons beside;
    beside.beside = {SimpleAction(A::deny)};
    EXPECT_FALSE(list::mainRowShows({}, false, GlassActions::onPage));
    EXPECT_TRUE(list::mainRowShows({}, true, GlassActions::bar));
    EXPECT_TRUE(list::mainRowShows(primary, false, GlassActions::bar));
    EXPECT_TRUE(list::mainRowShows(beside, false, GlassActions::bar));
    EXPECT_FALSE(list::mainRowShows(closingOnly, false, GlassActions::bar)) << "they float in the cluster";
    EXPECT_TRUE(list::mainRowShows(closingOnly, false, GlassActions::onPage));
}

// On the page the closing words follow the primary, the first set off by
// 10, "Not for me" in its "…" form; once the item is being sent they move
// into the work row, disabled and waiting.
TEST_F(ActionRow, OnThePageTheClosingWordsJoinTheMainRowOrElseTheWorkRow) {
    coreState(model).setLoops({card()});
    windows::ItemBody body(model);
    body.setGlassActions(GlassActions::onPage);
    body.setLoopId(q("c"));
    PanelActionRowView view(body);
    ASSERT_TRUE(view.mainRowShown());
    ASSERT_TRUE(view.hasPrimary());
    EXPECT_EQ(str(view.primaryLabel()), "Send to Ana");
    EXPECT_TRUE(view.returnSends());
    // The key is added to the help after three spaces because Return sends here. The test of a
    // reply that needs a look expects the same help without it.
    EXPECT_EQ(view.primaryTooltip(),
              list::buttonHelp(model, PanelButton::act(A::send), live()) + QStringLiteral("   Ctrl+\u21A9"));
    const QVariantList closing = view.closing();
    ASSERT_EQ(closing.size(), 3);
    // Each button comes as a map of named fields, the form in which QML reads it.
    const auto field = [](const QVariant& entry, const char* key) { return entry.toMap().value(key); };
    EXPECT_EQ(str(field(closing[0], "form").toString()), "later");
    EXPECT_EQ(field(closing[0], "lead").toDouble(), 10);
    EXPECT_TRUE(field(closing[0], "anchor").toBool());
    EXPECT_EQ(str(field(closing[1], "title").toString()), "Done");
    EXPECT_EQ(field(closing[1], "lead").toDouble(), 0);
    EXPECT_EQ(str(field(closing[2], "form").toString()), "more");
    // The tooltip names what the "…" button holds, while its accessible name stays the short
    // "More".
    EXPECT_EQ(str(field(closing[2], "tooltip").toString()), "More: Not for me");
    EXPECT_EQ(str(field(closing[2], "accessibleName").toString()), "More");
    EXPECT_TRUE(view.work().isEmpty());

    // The same view is kept while the place and the status change, so it has to follow both by
    // itself.
    body.setGlassActions(GlassActions::bar);
    EXPECT_TRUE(view.closing().isEmpty()) << "in a bar they float in the cluster";

    body.setGlassActions(GlassActions::onPage);
    setStatus(Loop::Status::sending);
    EXPECT_FALSE(view.mainRowShown()) << "the sending row takes its place";
    EXPECT_TRUE(view.closing().isEmpty());
    const QVariantList work = view.work();
    ASSERT_EQ(work.size(), 3);
    // The first word of the work row has nothing before it to be set off from, so the 10 it had on
    // the page is gone.
    EXPECT_EQ(field(work[0], "lead").toDouble(), 0);
    EXPECT_EQ(str(field(work[2], "form").toString()), "notForMe") << "its word and menu, no \"…\" form";
    for (const QVariant& entry : work) {
        EXPECT_FALSE(field(entry, "enabled").toBool());
        EXPECT_EQ(str(field(entry, "tooltip").toString()), "Waits until it's sent or undone");
    }
}

TEST_F(ActionRow, ALookFirstReasonTakesTheKeyOffThePrimary) {
    coreState(model).setLoops({card(kAmountDraft)});
    windows::ItemBody body(model);
    body.setLoopId(q("c"));
    PanelActionRowView view(body);
    EXPECT_FALSE(view.returnSends());
    // No key is named in the tooltip, since Ctrl+Return would not press the button at once.
    EXPECT_EQ(view.primaryTooltip(), list::buttonHelp(model, PanelButton::act(A::send), live()));
}

// Ctrl+Return (the window's Send command) on a reply that needs a look: the
// first press points, a second within the window sends; an item not in front
// is chosen instead.
TEST_F(ActionRow, TheSendKeyLooksFirstThenActsAndChoosesAnItemNotInFront) {
    coreState(model).setLoops({card(kAmountDraft)});
    windows::ItemBody body(model);
    // The panel must be the chosen one for Send to press its button. The end of this test shows
    // what happens otherwise.
    body.setChosen(true);
    body.setLoopId(q("c"));
    PanelActionRowView view(body);
    askMenuSend();
    ASSERT_TRUE(coreState(model).lookFirstPressed());
    EXPECT_EQ(live().status, Loop::Status::open) << "the first press only points";
    EXPECT_FALSE(body.lookedAt());
    // The world's clock and the model's own time are moved together, because the model does not
    // read the new time until setNow hands it over.
    world.clock.advance(2);
    test::setNow(model, world.clock.now());
    askMenuSend();
    EXPECT_FALSE(coreState(model).lookFirstPressed());
    EXPECT_TRUE(body.lookedAt()) << "the second press within the window acts";

    // A plain draft this time, so no reason to look first can explain why nothing is pressed.
    coreState(model).setLoops({card(kPlainDraft, "d")});
    body.setLoopId(q("d"));
    body.setChosen(false);
    // The spies are made after the set-up, so they count just what the Send below causes.
    QSignalSpy chosen(&body, &windows::ItemBody::chosenAsked);
    QSignalSpy moved(&body, &windows::ItemBody::motionAsked);
    askMenuSend();
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(moved.count(), 0) << "choosing presses nothing";
}

// H6: the menu's Send is answered by the panel of the active window only,
// and never for an item that is no longer open.
TEST_F(ActionRow, TheMenusSendActsOnlyInTheActiveWindowOnAnOpenItem) {
    coreState(model).setLoops({card()});
    // Makes two panels on the same card and the same model. Both hear the same Send, so the
    // difference in the result can come just from the window being active or not.
    const auto panel = [&] {
        auto body = std::make_unique<windows::ItemBody>(model);
        body->setGlassSea(true);
        body->setChosen(true);
        body->setLoopId(q("c"));
        return body;
    };
    // A press of the primary counts the reply as looked at and moves the
    // panel.
    std::unique_ptr<windows::ItemBody> inactive = panel();
    inactive->setWindowActive(false);
    // Neither row is read later on. Both are built so that each panel has a row that could answer
    // the menu, as otherwise the silence of the inactive one would prove nothing.
    PanelActionRowView other(*inactive);
    QSignalSpy otherMoved(inactive.get(), &windows::ItemBody::motionAsked);
    std::unique_ptr<windows::ItemBody> active = panel();
    PanelActionRowView view(*active);
    QSignalSpy moved(active.get(), &windows::ItemBody::motionAsked);

    // Done comes first, with the active window in place, so the status alone holds the press back.
    setStatus(Loop::Status::done);
    askMenuSend();
    EXPECT_EQ(moved.count(), 0) << "an item no longer open is left alone";

    setStatus(Loop::Status::open);
    // The window's Ctrl+Return is the command's key in either look.
    active->setGlassSea(false);
    askMenuSend();
    // One, not two: the Send asked for while the item was done is not made up for once it is open
    // again.
    EXPECT_EQ(moved.count(), 1) << "the active window's panel presses";
    EXPECT_TRUE(active->lookedAt());
    EXPECT_EQ(otherMoved.count(), 0) << "an inactive window stays still";
    EXPECT_FALSE(inactive->lookedAt());
}

// "Not for me": its menu names the way in, offers "Just this one" with the
// button's tooltip and then the sender offers; without offers the "…" form
// still opens a one-item menu. Choosing keeps the typed reply first.
TEST_F(ActionRow, TheNotForMeMenuOffersJustThisOneThenTheSenderOffers) {
    // Without a name and an address there is no sender to make offers about, which gives the case
    // of the one-item menu.
    Loop nobody = card(kPlainDraft, "n");
    nobody.counterpart.clear();
    nobody.counterpartEmail = std::nullopt;
    coreState(model).setLoops({card(), nobody});
    windows::ItemBody body(model);
    body.setGlassActions(GlassActions::onPage);
    body.setLoopId(q("c"));
    PanelActionRowView view(body);
    // On the page "Not for me" is the last closing word. The menu is asked for by the place of its
    // button in that list.
    const int last = int(view.closing().size()) - 1;
    const PanelButton notForMe = PanelButton::act(A::notForMe);
    const std::vector<list::OfferEntry> offers = list::notForMeChoices(model, live());
    ASSERT_FALSE(offers.empty());
    const QVariantList menu = view.notForMeMenu(last);
    // The header and "Just this one" come before the offers, so two offers would make four
    // entries.
    ASSERT_EQ(menu.size(), qsizetype(offers.size() + 2));
    EXPECT_EQ(str(menu[0].toMap().value("header").toString()), "Not for me");
    EXPECT_EQ(str(menu[1].toMap().value("title").toString()), "Just this one");
    EXPECT_EQ(menu[1].toMap().value("help").toString(), list::buttonTooltip(model, notForMe, live()));
    for (std::size_t i = 0; i < offers.size(); ++i) {
        EXPECT_EQ(menu[qsizetype(i) + 2].toMap().value("title").toString(), offers[i].title);
        // The header has no number of its own, so an offer's entry is one less than its place in
        // the menu: the first offer stands at place 2 and has entry 1.
        EXPECT_EQ(menu[qsizetype(i) + 2].toMap().value("entry").toInt(), int(i) + 1);
    }
    EXPECT_TRUE(view.notForMeMenu(0).isEmpty()) << "Later has no such menu";

    body.setLoopId(q("n"));
    ASSERT_TRUE(list::notForMeChoices(model, live("n")).empty());
    const QVariantList lone = view.notForMeMenu(int(view.closing().size()) - 1);
    // With a single entry there is no header either, and the entry itself carries the words "Not
    // for me".
    ASSERT_EQ(lone.size(), 1);
    EXPECT_EQ(str(lone[0].toMap().value("title").toString()), "Not for me");
    // The typed text is in the body alone at this point. The check on the model's draft below can
    // succeed just if the choice saves it.
    body.setDraft(q("Typed, not saved yet."));
    QSignalSpy moved(&body, &windows::ItemBody::motionAsked);
    view.chooseNotForMe(0);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(live("n").draft, std::optional<QString>(q("Typed, not saved yet."))) << "the typed reply is kept first";
    // The first choice used up the menu, so the same entry chosen again must not act a second
    // time.
    view.chooseNotForMe(0);
    EXPECT_EQ(moved.count(), 1) << "a menu is chosen from once";
}

// The Later word reports where it stands in the panel's root, so the
// picker opens beside it; a press flips the picker.
TEST_F(ActionRow, TheLaterWordReportsItsFrameAndFlipsThePicker) {
    coreState(model).setLoops({card()});
    windows::ItemBody body(model);
    body.setGlassActions(GlassActions::onPage);
    body.setLoopId(q("c"));
    PanelActionRowView view(body);
    // The Loader stays empty until the window gets its view, so the row is not built with a null
    // one.
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    id: win
    width: 500; height: 120; visible: true
    property var view: null
    property Item root: panel
    Item {
        id: panel
        anchors.fill: parent
        Loader { x: 20; y: 30; width: 460; active: win.view !== null; sourceComponent: PanelActionRow { view: win.view; width: 460 } }
    }
})");
    ASSERT_TRUE(w.window) << w.error;
    // Set before the view goes to the window, because the row is built then and its Later word
    // needs a root to measure its place against.
    view.setPanelRoot(w.item("root"));
    w.window->setProperty("view", QVariant::fromValue(&view));
    w.layOut();
    // The frame is an optional that stays empty until the word has reported, so it is checked
    // before it is read.
    ASSERT_TRUE(body.laterAnchor());
    const QRectF frame = *body.laterAnchor();
    // The row starts at 20 and the lead is 10, so a place beyond 30 means that the primary stands
    // before the word. The row's own top at 30 is the least value for y.
    EXPECT_GT(frame.x(), 20 + 10) << "after the primary and the lead";
    EXPECT_GE(frame.y(), 30);
    EXPECT_GT(frame.width(), 0);

    // The panel fills the window, so a point in the panel's root is the same point in the window
    // and can be clicked as it is.
    const QPoint middle = frame.center().toPoint();
    QTest::mouseClick(w.window, Qt::LeftButton, {}, middle);
    EXPECT_TRUE(body.laterOpen());
    QTest::mouseClick(w.window, Qt::LeftButton, {}, middle);
    EXPECT_FALSE(body.laterOpen());
}

// The drawn primary button: the sea while it takes presses, the sea faded
// as a whole while its draft is being written again.
TEST_F(ActionRow, ThePrimaryFadesWhileItIsOff) {
    // A fixed appearance keeps the colours from depending on the desktop the test runs on. The
    // expected ones are resolved with default settings below.
    Appearance::shared().setSource(std::make_unique<FixedAppearance>());
    coreState(model).setLoops({card(kPlainDraft, "on"), card(kPlainDraft, "off")});
    // One of two otherwise equal cards is being rewritten, so a difference between the drawn
    // buttons comes from that.
    listState(model).setRewritingLoopID(q("off"));
    windows::ItemBody onBody(model);
    onBody.setLoopId(q("on"));
    windows::ItemBody offBody(model);
    offBody.setLoopId(q("off"));
    PanelActionRowView on(onBody);
    PanelActionRowView off(offBody);
    ASSERT_TRUE(on.primaryEnabled());
    ASSERT_FALSE(off.primaryEnabled());

    // The white ground matters: the faded button lets it through, and the expected colour is
    // worked out over white.
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    id: win
    width: 400; height: 120; visible: true
    color: "white"
    property var on: null
    property var off: null
    Loader { y: 10; width: 380; active: win.on !== null; sourceComponent: PanelActionRow { view: win.on; width: 380 } }
    Loader { y: 60; width: 380; active: win.off !== null; sourceComponent: PanelActionRow { view: win.off; width: 380 } }
})");
    ASSERT_TRUE(w.window) << w.error;
    QList<QQmlError> warnings;
    // Connected before the views are set, so warnings from building the two rows are caught.
    QObject::connect(&w.engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& more) { warnings += more; });
    w.window->setProperty("on", QVariant::fromValue(&on));
    w.window->setProperty("off", QVariant::fromValue(&off));
    QCoreApplication::processEvents();
    const QImage image = w.window->grabWindow();
    ASSERT_FALSE(image.isNull());
    for (const QQmlError& warning : warnings)
        ADD_FAILURE() << str(warning.toString());

    // The shown primary buttons, top first, sampled in the padding above
    // their labels.
    std::vector<QQuickItem*> primaries;
    // Goes through the whole tree of items. QML types get a generated ending on their class name,
    // so just the beginning is compared, and hidden buttons are passed over. It is a std::function
    // because it calls itself.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("Primary")) &&
            item->isVisible())
            primaries.push_back(item);
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(w.window->contentItem());
    // More or fewer than two would make the places 0 and 1 below stand for other buttons.
    ASSERT_EQ(primaries.size(), 2u);
    // Sorts by the height in the scene, so the result does not hang on the order of the walk: the
    // row at 10 comes first, the one at 60 second.
    std::sort(primaries.begin(), primaries.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
    const qreal ratio = image.devicePixelRatio();
    const auto sample = [&](QQuickItem* item) {
        // Items measure in logical units and the grabbed image in device pixels, hence the ratio:
        // at 2, the point (50, 13) is read at (100, 26). Only 3 below the top edge there is fill
        // and no label.
        const QPointF at = item->mapToScene({item->width() / 2, 3});
        return image.pixelColor(int(at.x() * ratio), int(at.y() * ratio));
    };
    // Allows 3 of 255 in each channel for rounding when colours are blended and drawn.
    const auto near = [](QColor got, QColor want) {
        return std::abs(got.red() - want.red()) <= 3 && std::abs(got.green() - want.green()) <= 3 &&
               std::abs(got.blue() - want.blue()) <= 3;
    };
    const QColor sea = toQColor(Paper::resolve(Paper::Role::sea, {}));
    EXPECT_TRUE(near(sample(primaries[0]), sea)) << sample(primaries[0]).name().toStdString();
    Paper::RGBA faded = Paper::resolve(Paper::Role::sea, {});
    // The expected colour is the sea at 45 percent over white. For an opaque sea, a channel of 0.2
    // would become 0.45 * 0.2 + 0.55 = 0.64.
    faded.alpha *= 0.45;
    const QColor want = toQColor(Paper::over(faded, {1, 1, 1, 1}));
    EXPECT_TRUE(near(sample(primaries[1]), want))
        << sample(primaries[1]).name().toStdString() << " wanted " << want.name().toStdString();
}

// The row follows what its buttons are read from besides the card: an
// invitation's clash, found after the item shows, brings the button that
// moves the user's own entry out of its way.
TEST_F(ActionRow, TheMoveButtonComesWhenTheInvitationsClashIsFound) {
    const QString me = q("me@acme.test");
    // The invitation begins in an hour and lasts 1800 seconds. The user's own entry begins at the
    // same moment and lasts 3600, so the two overlap for the whole invitation.
    const Timestamp start = coreState(model).exactNow + 3600;
    Loop invite = test::loop(q("invite:e1"), Loop::Kind::review);
    invite.source = Loop::Source::calendar;
    invite.title = q("Roadmap");
    invite.invitedFor = DateInterval{start, 1800};
    sourcesState(model).setGoogleAccounts({test::googleAccount(me)});
    coreState(model).setLoops({invite});
    // The entry is stored under the same address as the account. By itself it does not bring the
    // button: the first check below still finds none.
    dayState(model).blocksByAccount[me] = {BusyBlock{q("b1"), q("Design"), start, start + 3600}};
    windows::ItemBody body(model);
    body.setLoopId(invite.id);
    PanelActionRowView row(body);
    // Reads the buttons through the property by its name, as QML does, and anew on each call, so
    // the second check sees the present list.
    const auto offersMove = [&] {
        const QVariantList work = row.property("work").toList();
        return std::ranges::any_of(work, [](const QVariant& entry) {
            return entry.toMap().value(q("title")).toString() == q("Move Design");
        });
    };
    EXPECT_FALSE(offersMove());

    // The clash names the entry by its id "b1" and is stored under the invitation's id. Neither
    // the card nor the body is touched, so the row has to notice this change of the day's state
    // itself.
    dayState(model).setInviteClashes({{invite.id, InviteClash{q("Design"), DateInterval{start, 3600}, q("b1")}}});
    // Gives the row one turn of the event loop to catch up before it is read again.
    QCoreApplication::processEvents();
    EXPECT_TRUE(offersMove());
}

} // namespace
} // namespace brx
