/*
 * Checks how hits from the local context index become palette rows, first one hit at a time, then
 * through a live search. The first test hands single hits to `foundPaletteItem` with the cards,
 * recordings and threads that are already offered. The fixture's tests write items to a
 * `ContextStore`, hang a `ContextIndexState` on the model and type queries. A search answers later
 * than the call that starts it, so a first call gives no rows and the tests wait for the answer
 * before reading any. The `askSearches` counter shows whether a call searched or used the answer
 * held.
 */
#include "capture/PaletteContextRows.h"
#include "capture/PaletteQuery.h"

#include "context/ContextIndexState.h"
#include "context/ContextStore.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"
#include "model/records/PromiseLens.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace palette_context_rows_test {
namespace {

using Source = ContextItem::Source;
using capture::PaletteItem;
namespace palette = capture::palette;

// Each hit gets the key "k" unless a case replaces it, so a case about offered threads has to set
// a key of its own. `ref` is JSON text whose fields depend on the source.
ContextHit hit(Source source, const char* ref, const char* title = "Budget", TextList people = {}) {
    ContextHit h;
    h.key = QStringLiteral("k");
    h.source = source;
    h.at = Timestamp::fromUnixSeconds(1'741'046'400); // 4 March 2025
    h.title = QString::fromUtf8(title);
    h.people = std::move(people);
    h.ref = QString::fromUtf8(ref);
    return h;
}

// A row without a command expects no palette item at all; its title and symbol are then not looked
// at.
TEST(PaletteContextRows, OneHitsRowBySource) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    Loop done = test::loop(QStringLiteral("done"));
    done.status = LoopStatus::done;
    Loop past = test::loop(QStringLiteral("past"));
    // Snoozes are set against the model's own clock. One ended a minute ago and its card must open
    // as a normal one although `snoozedUntil` is still set; the other has an hour to run and must
    // be brought back.
    past.snoozedUntil = Timestamp{coreState(model).exactNow.seconds - 60};
    Loop later = test::loop(QStringLiteral("later"));
    later.snoozedUntil = Timestamp{coreState(model).exactNow.seconds + 3600};
    // The ids "gone" and "offered" are left out on purpose. A card the model lacks leads to the
    // history, so the empty result for "offered" can only come from the set of offered ids.
    coreState(model).setLoops({done, past, later});
    ContextHit offeredThread = hit(Source::gmail, R"({"thread":"t1"})");
    // This key equals the entry in the last argument of the call below, while the ref names just
    // the thread t1.
    offeredThread.key = QStringLiteral("gmail:me@x.com:t1");
    // The empty title makes the row name its people, and two of the three are named. The space in
    // the channel must arrive in the link as %20.
    ContextHit quietSlack = hit(Source::slack, R"({"channel":"C 1"})", "", {"Ann", "Bo", "Cy"});
    const TextList three = {QStringLiteral("Ann"), QStringLiteral("Bo"), QStringLiteral("Cy")};
    struct Row {
        const char* what;
        ContextHit hit;
        std::optional<PaletteItem::Command> command;
        QString title;
        QString symbol;
    };
    const Row rows[] = {
        {"a thread without an account", hit(Source::gmail, R"({"thread":"t9"})"),
         palette::OpenLink{Url(QStringLiteral("https://mail.google.com/mail/u/0/#all/t9"))}, "Budget", "envelope"},
        {"the thread of an offered card", offeredThread, std::nullopt, {}, {}},
        {"an event", hit(Source::calendar, R"({"link":"https://cal.example/e1"})"),
         palette::OpenLink{Url(QStringLiteral("https://cal.example/e1"))}, "Budget", "calendar"},
        {"an event with no usable link", hit(Source::calendar, R"({"link":"not a link"})"), std::nullopt, {}, {}},
        {"a quiet Slack conversation", quietSlack,
         palette::OpenLink{Url(QStringLiteral("https://slack.com/app_redirect?channel=C%201"))},
         "A Slack conversation with Ann, Bo", "number"},
        {"a Slack conversation with nobody", hit(Source::slack, R"({"channel":"C1"})", ""),
         palette::OpenLink{Url(QStringLiteral("https://slack.com/app_redirect?channel=C1"))}, "A Slack conversation",
         "number"},
        {"a recorded meeting", hit(Source::meeting, R"({"record":"r1"})", ""), palette::OpenMeeting{"r1"}, "Untitled",
         "waveform"},
        {"an offered recorded meeting", hit(Source::meeting, R"({"record":"r2"})"), std::nullopt, {}, {}},
        {"a closed card", hit(Source::card, R"({"loop":"done"})"), palette::ShowHistory{}, "Budget", done.kindSymbol()},
        {"a card gone", hit(Source::card, R"({"loop":"gone"})", "  "), palette::ShowHistory{}, "  ", "checkmark.circle"},
        {"a card whose snooze is over", hit(Source::card, R"({"loop":"past"})"), palette::Focus{"past"}, "Budget",
         past.kindSymbol()},
        {"a snoozed card", hit(Source::card, R"({"loop":"later"})"), palette::BringBack{"later"}, "Budget",
         later.kindSymbol()},
        {"an offered card", hit(Source::card, R"({"loop":"offered"})"), std::nullopt, {}, {}},
        {"a Drive file", hit(Source::drive, R"({"file":"f"})"), std::nullopt, {}, {}},
        {"a meeting note", hit(Source::granola, R"({"meeting":"m"})"), std::nullopt, {}, {}},
    };
    for (const Row& row : rows) {
        const std::optional<PaletteItem> item =
            capture::foundPaletteItem(model, row.hit, {QStringLiteral("offered")}, {QStringLiteral("r2")},
                                      {QStringLiteral("gmail:me@x.com:t1")});
        // Presence is compared first and stops the test on a mismatch, so both optionals hold a
        // value when they are read below.
        ASSERT_EQ(item.has_value(), row.command.has_value()) << row.what;
        if (!item) continue;
        EXPECT_EQ(item->command, *row.command) << row.what;
        EXPECT_EQ(item->title, row.title) << row.what;
        EXPECT_EQ(item->symbol, row.symbol) << row.what;
        EXPECT_EQ(item->group, PaletteItem::Group::found) << row.what;
    }
    // With nothing offered the same hit still gives a row. Its subtitle is compared up to the
    // separator only; what follows is left open.
    const std::optional<PaletteItem> slack = capture::foundPaletteItem(model, quietSlack, {}, {}, {});
    ASSERT_TRUE(slack.has_value());
    EXPECT_TRUE(slack->subtitle->startsWith(QStringLiteral("Ann, Bo \u00b7 "))) << slack->subtitle->toStdString();
    (void)three;
}

class PaletteContextSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store = std::make_shared<ContextStore>(std::nullopt, ContextStore::kSaveDelay, world.clock);
        std::vector<ContextItem> items;
        // Items 0 to 2 are Drive files and 3 to 11 are cards. Times rise with the number, so c11
        // is the newest. Every title holds "Budget", so "budget" hits all twelve and "budget 10"
        // just one.
        for (int i = 0; i < 12; ++i) {
            ContextItem item;
            item.key = QStringLiteral("card:c%1").arg(i);
            item.source = i < 3 ? Source::drive : Source::card;
            item.ref = QStringLiteral("{\"loop\":\"c%1\"}").arg(i);
            item.at = Timestamp::fromUnixSeconds(1.7e9 + i);
            item.title = QStringLiteral("Budget %1").arg(i);
            items.push_back(item);
        }
        // Waits until the store has written all twelve, so that no test searches a half-filled
        // store.
        ASSERT_EQ(test::finish(store->write(items)), 12);
        index = std::make_shared<ContextIndexState>(store);
        index->gateOverride = true;
        index->running = true;
        agentsState(model).contextIndex = index;
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    }
    // `own` stands for the rows the palette already shows; a hit that leads to the same card is
    // left out.
    std::vector<PaletteItem> rows(const char* typed, std::vector<PaletteItem> own = {}) {
        return capture::contextPaletteRows(model, QString::fromUtf8(typed), own);
    }
    // A large batch for the store's worker to write, so that searches typed
    // meanwhile queue behind it: a search of so small an index would
    // otherwise end between two calls on a quiet machine and not on a busy one.
    QCoro::Task<int> keepStoreBusy() {
        // The titles lack the word "budget" and the times lie before those of the fixture's items,
        // so the batch changes neither the hits nor their order. Callers keep the task and finish
        // it once their search has answered.
        std::vector<ContextItem> batch;
        for (int i = 0; i < 4000; ++i) {
            ContextItem item;
            item.key = QStringLiteral("card:batch-%1").arg(i);
            item.source = Source::card;
            item.ref = QStringLiteral(R"({"loop":"batch-%1"})").arg(i);
            item.at = Timestamp::fromUnixSeconds(1.6e9 - i);
            item.title = QStringLiteral("Note %1 about the offsite").arg(i);
            batch.push_back(std::move(item));
        }
        return store->write(std::move(batch));
    }
    bool answered(const char* query) {
        // A matching query is not enough: `askCancel` must be empty as well, which is how these
        // tests tell an answered search from one under way.
        return test::spinUntil([&] { return index->askQuery() == QString::fromUtf8(query) && !index->askCancel; });
    }

    // The order of these members matters: `modelOwned` is built from `world`, and `model` refers
    // into `modelOwned`.
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    std::shared_ptr<ContextStore> store;
    std::shared_ptr<ContextIndexState> index;
};

// A line of punctuation starts no search, and white space around a query does not make it a new
// one.
TEST_F(PaletteContextSearchTest, OneSearchPerQueryAndFiveRowsOfTheHitsThatGiveOne) {
    EXPECT_TRUE(rows(" ?! ").empty());
    EXPECT_EQ(index->askSearches, 0);

    QCoro::Task<int> writing = keepStoreBusy();
    EXPECT_TRUE(rows("budget").empty());
    EXPECT_TRUE(rows(" budget\n").empty());
    EXPECT_EQ(index->askSearches, 1);
    ASSERT_TRUE(answered("budget"));
    test::finish(std::move(writing));
    PaletteItem offered;
    // Stands for a row of the palette's own that already opens c11, the newest hit.
    offered.command = capture::palette::Focus{QStringLiteral("c11")};
    // Of twelve hits, three are Drive files and one is offered, which leaves c10 down to c3; the
    // limit of five cuts that to c10 to c6.
    const std::vector<PaletteItem> found = rows("budget", {offered});
    std::vector<QString> keys;
    for (const PaletteItem& row : found)
        keys.push_back(*row.key);
    // The newest first; the three Drive hits give no row, nor the offered card.
    EXPECT_EQ(keys, (std::vector<QString>{"card:c10", "card:c9", "card:c8", "card:c7", "card:c6"}));
    // The last call was served from the held answer, so the count has not moved.
    EXPECT_EQ(index->askSearches, 1);
}

// The busy store keeps the first search waiting while four more queries come in. Those in between
// must be dropped instead of queued, hence at most two searches for five queries.
TEST_F(PaletteContextSearchTest, TypingFastSearchesTheFirstAndTheLastQueryOnly) {
    QCoro::Task<int> writing = keepStoreBusy();
    for (const char* typed : {"budg", "budge", "budget", "budget 1", "budget 10"})
        EXPECT_TRUE(rows(typed).empty());
    ASSERT_TRUE(answered("budget 10"));
    test::finish(std::move(writing));
    EXPECT_LE(index->askSearches, 2);
    EXPECT_EQ(index->askHits().size(), 1u);
}

// The third query equals the first, whose search "budget 1" has replaced. Taking it for one
// already asked would leave the palette without an answer.
TEST_F(PaletteContextSearchTest, TypingBackToAQueryWhoseSearchWasCancelledSearchesItAgain) {
    QCoro::Task<int> writing = keepStoreBusy();
    for (const char* typed : {"budget", "budget 1", "budget"})
        EXPECT_TRUE(rows(typed).empty());
    ASSERT_TRUE(answered("budget"));
    test::finish(std::move(writing));
    // `askHits` counts raw hits, Drive files included; the five rows below come from the nine
    // cards among them.
    EXPECT_EQ(index->askHits().size(), 12u);
    EXPECT_EQ(rows("budget").size(), 5u);
}

// The query is set once and nothing is typed afterwards, so the rows can appear only if the
// palette rebuilds itself when the answer arrives.
TEST_F(PaletteContextSearchTest, ThePaletteShowsTheRowsOnceTheAnswerIsIn) {
    capture::PaletteQuery palette(model, nullptr);
    palette.setQuery(QStringLiteral("budget"));
    const auto foundRows = [&] {
        return std::ranges::count_if(palette.items(),
                                     [](const PaletteItem& row) { return row.group == PaletteItem::Group::found; });
    };
    ASSERT_TRUE(test::spinUntil([&] { return foundRows() == 5; }));
    EXPECT_EQ(index->askSearches, 1);
}

// Typing on and back before the newer search answered searches the query
// again; its fresh hits come in under the same query and are shown too.
TEST_F(PaletteContextSearchTest, ThePaletteShowsFreshHitsForTheQueryItAlreadyAnswered) {
    capture::PaletteQuery palette(model, nullptr);
    const auto firstFound = [&]() -> QString {
        for (const PaletteItem& row : palette.items())
            if (row.group == PaletteItem::Group::found) return row.key.value_or(QString());
        return {};
    };
    palette.setQuery(QStringLiteral("budget"));
    // Nothing is offered here, so the newest card, c11, leads. This also makes sure that "budget"
    // has been answered once before the store changes.
    ASSERT_TRUE(test::spinUntil([&] { return firstFound() == QStringLiteral("card:c11"); }));
    ContextItem fresh;
    fresh.key = QStringLiteral("card:c99");
    fresh.source = Source::card;
    fresh.ref = QStringLiteral(R"({"loop":"c99"})");
    // Later than the fixture's times, so c99 must lead as soon as a new search has found it.
    fresh.at = Timestamp::fromUnixSeconds(1.8e9);
    fresh.title = QStringLiteral("Budget for the offsite");
    ASSERT_EQ(test::finish(store->write({fresh})), 1);
    QCoro::Task<int> writing = keepStoreBusy();
    palette.setQuery(QStringLiteral("budget 1"));
    // Queries set in one turn of the event loop share one rebuild. Without settling after each,
    // "budget 1" would never be asked and "budget" would not count as typed anew.
    palette.settle();
    palette.setQuery(QStringLiteral("budget"));
    palette.settle();
    ASSERT_TRUE(answered("budget"));
    test::finish(std::move(writing));
    EXPECT_TRUE(test::spinUntil([&] { return firstFound() == QStringLiteral("card:c99"); }));
}

TEST_F(PaletteContextSearchTest, NoSearchWhileIndexingIsOff) {
    index->running = false;
    // An empty result alone proves little, since a first call is empty anyway; the count of zero
    // shows that no search began.
    EXPECT_TRUE(rows("budget").empty());
    EXPECT_EQ(index->askSearches, 0);
}

} // namespace
} // namespace palette_context_rows_test
} // namespace brx
