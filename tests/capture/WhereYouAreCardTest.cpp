// The where-you-are card on the fake clock: its rows and "more" button, a
// send taken back, two sends in one turn, the last item done keeping the
// card until its toast goes, the fold-up after 9 seconds that starts again
// on hover, where a Slack message and the source's list open, a preview
// whose actions change nothing, and the open draft coming down from the top
// edge of its row and going back up.

#include "capture/WhereYouAreCardModel.h"

#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ListState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/SourcesState.h"
#include "model/records/SlackIdentity.h"
#include "model/records/TrackedUsage.h"
#include "platform/LinkOpener.h"
#include "sending/SendLoop.h"
#include "shell/TickSteps.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/EdgeTravel.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/WindowItems.h"
#include "ui/SkyInk.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QMap>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::windows::where_you_are_card_test {
namespace {

using test::t0;

struct Card : ::testing::Test {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    QStringList sent;

    void SetUp() override {
        panel.hide();
        tickHandOffs(model).performSend = [this](AppModel&, QString id) -> QCoro::Task<> {
            sent.push_back(id);
            co_return;
        };
    }
    void TearDown() override { panel.hide(); }
    static Loop reply(const char* id, const char* who = "Ana Kim", bool draft = true) {
        Loop l = test::gmailReply(QString::fromLatin1(id), draft ? std::optional(QStringLiteral("Sounds good.")) : std::nullopt);
        l.counterpart = QString::fromUtf8(who);
        return l;
    }
    std::unique_ptr<WhereYouAreCardModel> show(std::optional<QString> here = std::nullopt) {
        WhereYouAreCard card;
        card.source = Loop::Source::gmail;
        card.here = here;
        panel.show(card);
        return std::make_unique<WhereYouAreCardModel>(model, acting.world.clock, card, panel.cardID());
    }
    static QStringList ids(const std::vector<Loop>& loops) {
        QStringList out;
        for (const Loop& l : loops) {
            out << l.id;
        }
        return out;
    }
    int sentEvents() const {
        return int(std::ranges::count_if(usageTracked(model), [](const auto& e) {
            return e.name == QStringLiteral("where_you_are_sent");
        }));
    }
    void settleEvents() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

// A send the send path refuses (a placeholder left in the text) stays open
// and reports nothing.
TEST_F(Card, ARefusedSendIsNotReportedAsSent) {
    Loop held = reply("gmail:1");
    held.draft = QStringLiteral("See you at [time].");
    coreState(model).setLoops({held});
    auto card = show();
    card->send(QStringLiteral("gmail:1"));
    EXPECT_EQ(findLoop(model, QStringLiteral("gmail:1"))->status, Loop::Status::open);
    EXPECT_EQ(sentEvents(), 0);
}

TEST_F(Card, FourItemsShowThreeRowsAndTheRestBehindAButton) {
    coreState(model).setLoops({reply("gmail:1"), reply("gmail:2"), reply("gmail:3"), reply("gmail:4")});
    auto card = show();
    EXPECT_EQ(ids(card->shownItems()).size(), 3);
    EXPECT_EQ(card->moreText(), QStringLiteral("1 more in Gmail \u203A"));
    EXPECT_EQ(card->countText(), QStringLiteral("4"));
    EXPECT_EQ(card->accessibilityLabel(), QStringLiteral("4 need you in Gmail"));

    // The page's item with a draft comes alone, the rest waiting.
    auto here = show(QStringLiteral("gmail:3"));
    EXPECT_EQ(ids(here->shownItems()), QStringList{"gmail:3"});
    EXPECT_EQ(here->moreText(), QStringLiteral("3 more waiting in Gmail \u203A"));
}

TEST_F(Card, ASendTakenBackSendsNothingAndTwoSendsInOneTurnGoOnce) {
    coreState(model).setLoops({reply("gmail:1"), reply("gmail:2")});
    auto card = show();
    card->send(QStringLiteral("gmail:1"));
    card->send(QStringLiteral("gmail:1"));
    ASSERT_EQ(card->sendingItems().size(), 1u);
    EXPECT_EQ(sentEvents(), 1) << "the refused second press reports nothing";
    EXPECT_EQ(WhereYouAreCardModel::sendingLine(card->sendingItems().front()), QStringLiteral("Sending to Ana Kim"));
    Loop toAll = card->sendingItems().front();
    toAll.gmail->replyTo = QStringLiteral("ana@example.com, team@example.com");
    EXPECT_EQ(WhereYouAreCardModel::sendingLine(toAll), QStringLiteral("Sending")) << "a reply that may go to all";
    EXPECT_TRUE(panel.marks().ownContent) << "arrivals wait while a send can be taken back";
    coreState(model).exactNow = t0 + 30;
    shell::startHeldSends(model);
    settleEvents();
    EXPECT_EQ(sent, QStringList{"gmail:1"});

    card->send(QStringLiteral("gmail:2"));
    card->undoSend(QStringLiteral("gmail:2"));
    coreState(model).exactNow = t0 + 60;
    shell::startHeldSends(model);
    settleEvents();
    EXPECT_EQ(sent, QStringList{"gmail:1"});
    EXPECT_EQ(usageTracked(model).back().name, QStringLiteral("undone"));
    EXPECT_EQ(usageTracked(model).back().properties,
              (UsageProperties{{"what", QStringLiteral("sent")}, {"via", QStringLiteral("send")}}));
}

TEST_F(Card, TheLastItemDoneKeepsTheCardUntilItsToastGoes) {
    coreState(model).setLoops({reply("gmail:1")});
    auto card = show();
    card->markDone(QStringLiteral("gmail:1"));
    EXPECT_TRUE(card->items().empty());
    ASSERT_TRUE(card->undoToast());
    EXPECT_TRUE(panel.card()) << "the toast's undo is on offer";
    coreState(model).setToast(std::nullopt);
    settleEvents();
    EXPECT_FALSE(panel.card());
}

TEST_F(Card, TheCardFoldsUpNineSecondsAfterItWasLeftAlone) {
    coreState(model).setLoops({reply("gmail:1", "Ana", false)});
    auto card = show();
    acting.world.clock.advance(8);
    card->setHovering(true);
    acting.world.clock.advance(20);
    EXPECT_FALSE(card->settled()) << "not while hovered";
    card->setHovering(false);
    acting.world.clock.advance(8.9);
    EXPECT_FALSE(card->settled());
    acting.world.clock.advance(0.1);
    EXPECT_TRUE(card->settled());
    card->setHovering(true);
    EXPECT_FALSE(card->settled());
    EXPECT_EQ(usageTracked(model).back().name, QStringLiteral("where_you_are_pill_reopened"));
}

TEST_F(Card, RowsTellWhatIsNewAndOnThePageAndAClickOpensTheItemOrClosesItsDraft) {
    Loop older = reply("gmail:1");
    older.receivedAt = t0 - 7200;
    Loop fresh = reply("gmail:2", "Bo Lind", false);
    fresh.receivedAt = t0 - 60;
    Loop own = reply("gmail:3", "", false);
    own.title = QStringLiteral("Pay the invoice");
    own.gmail.reset();
    own.receivedAt = t0 - 30;
    coreState(model).setLoops({older, fresh, own});
    coreState(model).mutatePrefs([](Preferences& p) { p.firstName = QStringLiteral("Sam"); });
    WhereYouAreCard shown;
    shown.source = Loop::Source::gmail;
    shown.since = t0 - 3600;
    shown.opened = QStringLiteral("gmail:1");
    panel.show(shown);
    WhereYouAreCardModel card(model, acting.world.clock, shown, panel.cardID());
    QStringList links;
    card.openAppLink = [&](const QString& link) { links << link; };

    const QVariantList rows = card.rows();
    ASSERT_EQ(rows.size(), 3);
    QMap<QString, QVariantMap> byId;
    for (const QVariant& r : rows) {
        byId[r.toMap()[QStringLiteral("id")].toString()] = r.toMap();
    }
    EXPECT_FALSE(byId["gmail:1"]["isNew"].toBool());
    EXPECT_TRUE(byId["gmail:1"]["hasDraft"].toBool());
    EXPECT_TRUE(byId["gmail:2"]["isNew"].toBool());
    EXPECT_EQ(byId["gmail:2"]["who"], QStringLiteral("Bo Lind"));
    EXPECT_EQ(rows.front().toMap()["isFirst"], true);
    EXPECT_EQ(byId["gmail:3"]["avatarName"], QStringLiteral("Sam")) << "no counterpart: the user's own name";
    EXPECT_EQ(byId["gmail:3"]["who"], QStringLiteral("Pay the invoice"));
    EXPECT_EQ(byId["gmail:3"]["what"], QString());

    // A click on the row whose draft is open only closes the draft.
    card.openItem(QStringLiteral("gmail:1"));
    EXPECT_EQ(card.openedText(), QString());
    EXPECT_TRUE(panel.card());

    // An item with nowhere of its own opens at its card in the main window,
    // and the panel goes without coming straight back for the page.
    card.openItem(QStringLiteral("gmail:3"));
    EXPECT_EQ(links, QStringList{"brenvix://card/gmail:3"});
    EXPECT_EQ(usageTracked(model).back().name, QStringLiteral("where_you_are_opened"));
    EXPECT_TRUE(panel.frontTab().opened);
    EXPECT_FALSE(panel.card());
}

// The open draft comes down from the top edge of its room, its whole
// height, as it fades in, and goes back up as the draft closes.
TEST_F(Card, TheOpenDraftComesDownFromTheTopEdgeAndGoesBackUp) {
    coreState(model).setLoops({reply("gmail:1")});
    const std::unique_ptr<WhereYouAreCardModel> card = show();
    test::QmlWindow window(R"(import QtQuick
import Brenvix
Window {
    id: w
    required property QtObject card
    width: 420; height: 420; visible: true
    WhereYouAreView { card: w.card }
})",
                           {{QStringLiteral("card"), QVariant::fromValue(static_cast<QObject*>(card.get()))}});
    ASSERT_TRUE(window.window) << window.error;
    card->viewDraft(QStringLiteral("gmail:1"));
    QQuickItem* draft = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (draft = test::itemNamed(window.window, QStringLiteral("draftPanel"))); }));
    card->openItem(QStringLiteral("gmail:1"));
    window.layOut();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !draft->isVisible(); }));

    // Counted in its room: the row's Draft capsule, shown while the draft is
    // closed, moves the room itself.
    QQuickItem* room = test::itemOrAboveNamed(draft, QStringLiteral("draftSlot"));
    ASSERT_TRUE(room);
    const test::Travel opening =
        test::travelOf(draft, [&] { card->viewDraft(QStringLiteral("gmail:1")); }, test::Rest::after, {.within = room});
    EXPECT_GE(opening.farthest.y(), test::kSeenShare * opening.size.height());
    const test::Travel closing =
        test::travelOf(draft, [&] { card->openItem(QStringLiteral("gmail:1")); }, test::Rest::before, {.within = room});
    EXPECT_GE(closing.farthest.y(), test::kSeenShare * closing.size.height());
    EXPECT_GT(closing.size.height(), 20);
    EXPECT_TRUE(window.warnings.isEmpty()) << window.warnings.join(u'\n').toStdString();
}

// A Slack message opens in Slack's desktop application when that is in
// front (a sample never does), else in Slack's web pages with the user's
// token, else at its card in the main window; the list of the card's source
// opens on the main window's home.
TEST_F(Card, ASlackMessageOpensInTheSlackAppInFrontElseOnTheWebWithATokenElseAtItsCard) {
    Loop thread = test::slackReply(QStringLiteral("1712.0002"), QStringLiteral("On it."));
    thread.slack->replyThread = QStringLiteral("1712.0001");
    Loop sample = test::slackReply(QStringLiteral("1712.0003"), QStringLiteral("On it."));
    sample.isDemo = true;
    coreState(model).setLoops({thread, sample});
    sourcesState(model).slackIdentity = SlackIdentity{QStringLiteral("U1"), QStringLiteral("T01"), QString()};
    QStringList desktop;
    const LinkHandler kept = linkHandler();
    linkHandler() = [&](const QUrl& url) {
        desktop << url.toString();
        return true;
    };
    QStringList links;
    const auto open = [&](const Loop& item, const char* front) {
        WhereYouAreCard shown;
        shown.source = Loop::Source::slack;
        panel.show(shown);
        panel.setFrontApp(QString::fromLatin1(front));
        WhereYouAreCardModel card(model, acting.world.clock, shown, panel.cardID());
        card.openAppLink = [&](const QString& link) { links << link; };
        card.openItem(item.id);
        return bool(panel.card());
    };

    EXPECT_FALSE(open(thread, "slack"));
    EXPECT_EQ(desktop, QStringList{"slack://channel?team=T01&id=C1&message=1712.0002&thread_ts=1712.0001"});
    EXPECT_TRUE(links.isEmpty());

    desktop.clear();
    open(sample, "slack");
    open(thread, "firefox");
    EXPECT_TRUE(desktop.isEmpty()) << "a sample, or a browser in front: not Slack's own application";
    EXPECT_EQ(links, (QStringList{"brenvix://card/slack:C1:1712.0003", "brenvix://card/slack:C1:1712.0002"}))
        << "no Slack token: the card in the main window";

    listState(model).setPaletteOpen(true);
    WhereYouAreCard shown;
    shown.source = Loop::Source::slack;
    panel.show(shown);
    WhereYouAreCardModel card(model, acting.world.clock, shown, panel.cardID());
    card.openList();
    EXPECT_FALSE(listState(model).paletteOpen());
    EXPECT_EQ(listState(model).listSource(), ListSource::slack);
    linkHandler() = kept;
}

TEST_F(Card, APreviewsActionsChangeNothing) {
    const std::vector<Loop> samples = {reply("sample:1")};
    WhereYouAreCard shown;
    panel.show(shown);
    WhereYouAreCardModel preview(model, acting.world.clock, shown, panel.cardID(), samples);
    const std::size_t events = usageTracked(model).size();
    preview.send(QStringLiteral("sample:1"));
    preview.markDone(QStringLiteral("sample:1"));
    preview.later(QStringLiteral("sample:1"));
    EXPECT_EQ(ids(preview.items()), QStringList{"sample:1"});
    EXPECT_EQ(usageTracked(model).size(), events);
    EXPECT_TRUE(coreState(model).loops().empty());
}

// The tint follows the clock: a card still up once the sky has turned takes
// the new one, and says so.
TEST_F(Card, TheTintTurnsWithTheSkyWhileTheCardIsUp) {
    coreState(model).setLoops({reply("gmail:1")});
    auto card = show();
    const bool shownDark = card->skyDark();
    EXPECT_EQ(shownDark, darkSkyAt(coreState(model).exactNow));
    Timestamp turned = coreState(model).exactNow;
    for (int hour = 0; hour < 24 && darkSkyAt(turned) == shownDark; ++hour)
        turned = turned + 3600;
    ASSERT_NE(darkSkyAt(turned), shownDark) << "the sky turns within a day";
    QSignalSpy told(card.get(), &WhereYouAreCardModel::changed);
    coreState(model).exactNow = turned;
    coreState(model).setShownNow(turned);
    settleEvents();
    EXPECT_EQ(card->skyDark(), !shownDark);
    EXPECT_GE(told.count(), 1);
}

} // namespace
} // namespace brx::windows::where_you_are_card_test
