#include "panel/DeckView.h"

#include "card/CardView.h"
#include "day/Deck.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "panel/PanelPages.h"
#include "panel/PanelViewState.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

using test::q;

TEST(DeckViewTest, TheWordsOfTheKeysAndOfTheRun) {
    EXPECT_EQ(list::deckKeysHint(false), u"↩ does it · L tomorrow · S skip");
    EXPECT_EQ(list::deckKeysHint(true), u"Ctrl+↩ does it · L tomorrow · S skip");
    const struct {
        qsizetype done, skipped;
        qint64 minutes;
        const char* want;
    } cases[] = {
        {0, 0, 0, "Nothing done, in under a minute"},
        {1, 0, 1, "1 done, in 1 minute"},
        {3, 1, 12, "3 done and 1 skipped, in 12 minutes"},
        {0, 2, 5, "Nothing done and 2 skipped, in 5 minutes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list::deckSummary(c.done, c.skipped, c.minutes), QString::fromUtf8(c.want)) << c.want;
    EXPECT_EQ(list::deckMoreLine(4, 4), QString());
    EXPECT_EQ(list::deckMoreLine(6, 4), u"and 2 more");
}

// The view follows the deck: the card in front with a view of its own,
// the cards up next (the first lines, the rest counted), a card being sent,
// and once none is left the run's summary; its button ends the deck.
TEST(DeckViewTest, FollowsTheDeckToItsEnd) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    std::vector<QString> ids;
    for (int i = 0; i < 6; ++i) {
        Loop l = test::rankedReply(q("gmail:") + QString::number(i), 0.9 - 0.1 * i,
                                   coreState(*acting.model).exactNow - 60);
        l.title = q("Card ") + QString::number(i);
        l.counterpart = q("Ana Lima");
        addLoop(model, l);
    }
    day::startDeck(model, false);
    ASSERT_TRUE(listState(model).deck());
    ids = listState(model).deck()->queue;
    ASSERT_EQ(ids.size(), 6u);

    DeckViewModel view(model);
    ASSERT_TRUE(view.running());
    EXPECT_EQ(view.cardId(), ids[0]);
    ASSERT_TRUE(view.card());
    EXPECT_EQ(view.card()->loopId(), ids[0]);
    EXPECT_EQ(view.cardCounterpart(), u"Ana Lima");
    EXPECT_EQ(view.upNextCount(), u"5");
    ASSERT_EQ(view.upNext().size(), DeckViewModel::kUpNextLines);
    EXPECT_EQ(view.upNext()[0].toMap()[q("id")], ids[1]);
    EXPECT_EQ(view.upNextMore(), u"and 1 more");
    EXPECT_TRUE(view.sending().isEmpty());

    // Sent elsewhere: the next card comes up with a view of its own, and the
    // sent one is listed as being sent.
    QSignalSpy changed(&view, &DeckViewModel::changed);
    changeLoop(model, ids[0], [](Loop& l) { l.status = Loop::Status::sending; });
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(view.cardId(), ids[1]);
    ASSERT_TRUE(view.card());
    EXPECT_EQ(view.card()->loopId(), ids[1]);
    ASSERT_EQ(view.sending().size(), 1);
    EXPECT_EQ(view.sending()[0].toMap()[q("id")], ids[0]);
    EXPECT_EQ(view.upNextMore(), QString());

    changeLoop(model, ids[0], [](Loop& l) { l.status = Loop::Status::done; });
    day::skipDeckCard(model);
    for (size_t i = 3; i < ids.size(); ++i)
        changeLoop(model, ids[i], [](Loop& l) { l.status = Loop::Status::done; });
    coreState(model).exactNow = listState(model).deck()->startedAt + 7 * 60 + 30;
    day::deckCardTomorrow(model);
    EXPECT_FALSE(view.running());
    EXPECT_FALSE(view.card());
    EXPECT_TRUE(view.upNext().isEmpty());
    EXPECT_EQ(view.summary(), u"5 done and 1 skipped, in 7 minutes");

    view.back();
    EXPECT_FALSE(listState(model).deck());
}

// "Go through them" starts a deck: the panel's main area shows its view
// from the trailing edge, made afresh for each deck, and the list when it
// ends.
TEST(DeckViewTest, ThePanelShowsTheDeckWhileItRuns) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    addLoop(model, test::rankedReply(q("gmail:1"), 0.9));
    addLoop(model, test::rankedReply(q("gmail:2"), 0.5));
    PanelViewState state;
    PanelPagesModel pages(model, state);
    EXPECT_EQ(pages.deck(), nullptr);
    day::startDeck(model, false);
    EXPECT_EQ(pages.page(), u"deck");
    EXPECT_EQ(pages.transition(), u"trailing");
    auto* deck = qobject_cast<DeckViewModel*>(pages.deck());
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->cardId(), listState(model).deck()->queue.front());
    day::endDeck(model);
    EXPECT_EQ(pages.page(), u"list");
    EXPECT_EQ(pages.deck(), nullptr);
}

} // namespace
} // namespace brx
