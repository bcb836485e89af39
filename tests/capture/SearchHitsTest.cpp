// Items as palette hits: where the words were found, the hit's row and
// snippet, and the order of hits.

#include "capture/SearchHits.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx::capture::search_hits_test {
namespace {

using test::q;
using P = Found::Place;

Loop item() {
    Loop l = test::loop(q("g:1"));
    l.counterpart = q("Ann Lee");
    l.title = q("Budget review");
    GmailRef gmail;
    gmail.subject = q("Q3 numbers for the board");
    l.gmail = gmail;
    l.gist = q("Ann wants the spreadsheet before Thursday");
    l.why = q("She asked you directly");
    l.draft = q("Happy to send the forecast tomorrow.");
    return l;
}

TEST(SearchHits, EachWordsFirstPlaceAndTheDeepestOfThemDecide) {
    struct Case {
        const char* query;
        std::optional<P> place;
    };
    const Case cases[] = {
        {"budget", P::shown},
        {"ann", P::shown}, // in the title's row and in the summary: the row wins
        {"board", P::subject},
        {"spreadsheet", P::summary},
        {"directly", P::why},
        {"forecast", P::draft},
        {"budget forecast", P::draft},
        {"budget nowhere", std::nullopt},
        {"BOARD", std::nullopt}, // words come in lower case
    };
    const Loop l = item();
    for (const Case& c : cases) {
        const std::optional<Found> found = whereFound(l, q(c.query).split(QLatin1Char(' ')));
        ASSERT_EQ(found.has_value(), c.place.has_value()) << c.query;
        if (found) {
            EXPECT_EQ(found->place, *c.place) << c.query;
        }
    }
    // An empty reason is no place; an empty draft is one that holds nothing.
    Loop bare = test::loop(q("x"));
    bare.draft = QString();
    EXPECT_FALSE(whereFound(bare, {q("x")}));
    const std::optional<Hit> all = hitFor(bare, {});
    ASSERT_TRUE(all);
    EXPECT_EQ(all->found, Found{});
    // The agent's project folder and the team inbox count as shown.
    Loop agent = test::loop(q("a"), Loop::Kind::waiting, Loop::Source::claudeCode);
    AgentRef ref;
    ref.cwd = q("/home/me/src/brightline/");
    agent.agent = ref;
    EXPECT_EQ(whereFound(agent, {q("brightline")}), Found{});
}

TEST(SearchHits, RowShowsWhereDeeperWordsWereFound) {
    const Loop l = item();
    const QStringList words{q("forecast")};
    const PaletteItem row = hitRow(l, *whereFound(l, words), words);
    EXPECT_EQ(row.subtitle, l.counterpartLabel() + q(" · Draft: Happy to send the forecast tomorrow."));
    EXPECT_EQ(row.group, PaletteItem::Group::open);
    EXPECT_EQ(row.id(), q("Up next:g:1"));
    EXPECT_EQ(row.person, q("Ann Lee"));
    EXPECT_EQ(row.command, PaletteItem::Command(palette::Focus{q("g:1")}));
    const QStringList shown{q("budget")};
    EXPECT_EQ(hitRow(l, *whereFound(l, shown), shown).subtitle, l.counterpartLabel());
    EXPECT_EQ(foundLabel(Found{P::subject, q("Q3 numbers")}, {q("q3")}), q("Subject: Q3 numbers"));
    EXPECT_EQ(foundLabel(Found{P::why, q("She asked")}, {q("asked")}), q("She asked"));
    EXPECT_EQ(foundLabel(Found{}, {q("x")}), std::nullopt);
}

TEST(SearchHits, ShallowerHitsFirstThenInTriedOrder) {
    const Loop l = item();
    const Hit shown{&l, Found{}};
    const Hit subject{&l, Found{P::subject, q("s")}};
    const Hit summary{&l, Found{P::summary, q("s")}};
    const Hit why{&l, Found{P::why, q("s")}};
    const Hit draft{&l, Found{P::draft, q("s")}};
    EXPECT_TRUE(hitOrder(shown, 9, subject, 0));
    EXPECT_TRUE(hitOrder(subject, 9, summary, 0));
    EXPECT_TRUE(hitOrder(summary, 9, why, 0));
    EXPECT_TRUE(hitOrder(why, 9, draft, 0));
    EXPECT_FALSE(hitOrder(draft, 0, shown, 9));
    EXPECT_TRUE(hitOrder(why, 1, why, 2));
    EXPECT_FALSE(hitOrder(why, 2, why, 1));
    EXPECT_FALSE(hitOrder(why, 1, why, 1));
}

TEST(SearchHits, SnippetsCutAtSpacesAroundTheFirstWord) {
    QString filler;
    for (int i = 0; i < 30; ++i)
        filler += (i == 10 ? q("quarterly") : q("abcdefghi")) + QLatin1Char(' ');
    // The word at character 100: back to the space before character 80, on to
    // the first space at or after character 140.
    const QString cut = foundSnippet(filler, {q("quarterly")});
    EXPECT_EQ(cut, q("…") + filler.mid(80, 69) + q("…"));
    struct Case {
        const char* text;
        const char* word;
        const char* snippet;
    };
    const Case cases[] = {
        {"Call Ann about the budget before the board meets", "ann",
         "Call Ann about the budget before the board meets"},
        {"line one\n\n  line   two\tand three", "two", "line one line two and three"},
        {"nothing here", "absent", "nothing here"},
        // Positions are those of the text itself: lower-casing "İ" makes two
        // units of one, which must not shift the cut.
        {"İİİİ İİİİ İİİİ İİİİ İİİİ İstanbul stand at the fair, then the long way home by the coast road",
         "stan", "…İİİİ İİİİ İİİİ İstanbul stand at the fair, then the long…"},
        {"İİİİ İİİİ İİİİ İİİİ İİİİ İstanbul stand at the fair, then the long way home by the coast road",
         "stand", "…İİİİ İİİİ İstanbul stand at the fair, then the long way home…"},
        // A letter with a combining accent is one character of the sixteen.
        {"ab cd e\u0301e\u0301 e\u0301e\u0301 e\u0301e\u0301 e\u0301e\u0301 e\u0301e\u0301 word", "word",
         "…cd e\u0301e\u0301 e\u0301e\u0301 e\u0301e\u0301 e\u0301e\u0301 e\u0301e\u0301 word"},
        {"Earlier: Stand-up moved", "stand-up", "Earlier: Stand-up moved"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(foundSnippet(q(c.text), {q(c.word)}), q(c.snippet)) << c.text;
}

} // namespace
} // namespace brx::capture::search_hits_test
