// The ask line and the person headings of 500 cards of every kind of title
// (questions, requests behind greetings and reply prefixes, long titles that
// give way to the gist, Slack titles read to their first sentence).
// Budget: 20 ms for the 500.
#include "model/LoopAsk.h"
#include "model/Loop.h"
#include "bench/QtBenchMain.h"
#include "tests/support/LoopFixtures.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace brx {
namespace {

std::vector<Loop> fiveHundredCards() {
    const char* titles[] = {
        "Re: [External] Quick question: can you review the doc?",
        "Hi Dana, could you please send the deck before Friday?",
        "Are we still on for the planning session on Friday?",
        "I went over the numbers for the offsite and they look fine to me overall, one thing though",
        "Following up on the contract",
        "Can you look at [the PR](https://x.test/pr/1)? It broke the nightly build twice already.",
        "Lunch on Friday?",
        "Thanks!",
    };
    const char* people[] = {"Dana Reyes", "Dr. Mara Quint", "Bluefern Labs", "Lea Vogel", "Priya Raman"};
    std::vector<Loop> cards;
    for (int i = 0; i < 500; ++i) {
        Loop l = test::loop(QStringLiteral("c%1").arg(i), Loop::Kind::reply,
                            i % 5 == 4 ? Loop::Source::slack : Loop::Source::gmail);
        l.title = QString::fromUtf8(titles[i % 8]);
        l.counterpart = QString::fromUtf8(people[i % 5]);
        l.gist = QStringLiteral("Dana needs you to sign the lease for the new office.");
        l.message = QStringLiteral("Hi,\n\nThanks for the notes. Could you check the totals in row 12? And the dates?");
        cards.push_back(l);
    }
    return cards;
}

void BM_AskLinesOf500Cards(benchmark::State& state) {
    const std::vector<Loop> cards = fiveHundredCards();
    for (auto _ : state) {
        for (const Loop& card : cards)
            benchmark::DoNotOptimize(askLine(card));
        benchmark::DoNotOptimize(groupHeadings(cards));
    }
}
BENCHMARK(BM_AskLinesOf500Cards)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
