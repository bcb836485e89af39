// The offers of the cards a panel shows: all of them made for 500 cards
// (everyday ones, and ones with every field filled), and, once made, the
// cost after one card changes (only its offers are made again). The same
// for the open cards of the saved states of 5,000 cards with 1,000 people
// and 20,000 with 4,000.
#include "bench/UserSizedState.h"
#include "itempanel/ShownCardOffers.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace brx {
namespace {

constexpr int kShown = 500;

// Cards as a list shows them: a person with an address, a mail or Slack
// thread, a draft on half of them.
std::vector<Loop> everydayCards() {
    static constexpr Loop::Kind kinds[] = {Loop::Kind::reply, Loop::Kind::reply,    Loop::Kind::followUp,
                                           Loop::Kind::review, Loop::Kind::promise, Loop::Kind::reminder};
    std::vector<Loop> cards;
    cards.reserve(kShown);
    for (int i = 0; i < kShown; ++i) {
        Loop l = test::loop(QStringLiteral("c%1").arg(i), kinds[i % std::size(kinds)],
                            i % 3 ? Loop::Source::gmail : Loop::Source::slack);
        l.counterpart = QStringLiteral("Person %1").arg(i % 40);
        l.counterpartEmail = QStringLiteral("person%1@acme.test").arg(i % 40);
        l.title = QStringLiteral("About the quarterly numbers %1").arg(i);
        l.receivedAt = Timestamp{760000000.0 - 3600.0 * i};
        if (l.source == Loop::Source::gmail) {
            l.gmail = GmailRef{};
            l.gmail->threadId = QStringLiteral("t%1").arg(i);
        } else {
            l.slack = SlackRef{};
            l.slack->channel = QStringLiteral("C%1").arg(i % 7);
        }
        if (i % 2)
            l.draft = QStringLiteral("Thanks, I'll send them over by Friday.");
        cards.push_back(std::move(l));
    }
    return cards;
}

// Cards with every field filled, of every kind: the most a card can offer.
std::vector<Loop> shownCards() {
    static constexpr Loop::Kind kinds[] = {Loop::Kind::reply,   Loop::Kind::followUp, Loop::Kind::review,
                                           Loop::Kind::approval, Loop::Kind::question, Loop::Kind::waiting,
                                           Loop::Kind::promise,  Loop::Kind::handoff,  Loop::Kind::recap,
                                           Loop::Kind::reminder};
    std::vector<Loop> cards;
    cards.reserve(kShown);
    for (int i = 0; i < kShown; ++i) {
        Loop l = test::fullLoop(i);
        l.status = Loop::Status::open;
        l.kind = kinds[i % std::size(kinds)];
        l.sendAt.reset();
        cards.push_back(std::move(l));
    }
    return cards;
}

// The cards of a run and the model holding them: 500 everyday cards, 500
// with every field filled (`full`), or the open cards of a saved state.
struct OffersRun {
    OffersRun(bool full, const std::optional<bench::UserSize>& size) {
        if (size) {
            bench::loadUserSized(model, *size);
            std::ranges::copy_if(model.core().loops(), std::back_inserter(cards),
                                 [](const Loop& l) { return l.status == Loop::Status::open; });
        } else {
            cards = full ? shownCards() : everydayCards();
            model.core().setLoops(cards);
        }
    }
    test::ModelWorld world;
    AppModel model{world.env()};
    std::vector<Loop> cards;
};

void offersOfShownCards(benchmark::State& state, OffersRun run) {
    for (auto _ : state) {
        auto cache = std::make_unique<list::CardOffersCache>();
        for (const Loop& card : run.cards)
            benchmark::DoNotOptimize(cache->offers(run.model, card));
        state.PauseTiming();
        cache.reset(); // letting go of the sets is not part of making them
        state.ResumeTiming();
    }
    state.counters["cards"] = double(run.cards.size());
}

void offersAfterOneCardChanges(benchmark::State& state, OffersRun run) {
    std::vector<Loop>& cards = run.cards;
    list::CardOffersCache cache;
    for (const Loop& card : cards)
        (void)cache.offers(run.model, card);
    int n = 0;
    for (auto _ : state) {
        cards[cards.size() / 2].title = QStringLiteral("Title %1").arg(++n);
        for (const Loop& card : cards)
            benchmark::DoNotOptimize(cache.offers(run.model, card));
    }
    state.counters["made"] = double(cache.made() - qsizetype(cards.size())) / double(state.iterations());
}

void BM_OffersOfShownCards(benchmark::State& state) {
    offersOfShownCards(state, OffersRun(state.range(0) != 0, std::nullopt));
}
BENCHMARK(BM_OffersOfShownCards)->ArgName("full")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OffersOfUserSizedCards(benchmark::State& state) {
    offersOfShownCards(state, OffersRun(false, bench::userSizeOf(state)));
}
BENCHMARK(BM_OffersOfUserSizedCards)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_OffersAfterOneCardChanges(benchmark::State& state) {
    offersAfterOneCardChanges(state, OffersRun(state.range(0) != 0, std::nullopt));
}
BENCHMARK(BM_OffersAfterOneCardChanges)->ArgName("full")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_OffersAfterOneUserSizedCardChanges(benchmark::State& state) {
    offersAfterOneCardChanges(state, OffersRun(false, bench::userSizeOf(state)));
}
BENCHMARK(BM_OffersAfterOneUserSizedCardChanges)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
