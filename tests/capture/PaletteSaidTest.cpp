// The palette's said rows: which dictations show for the words, newest
// first, and the row each makes.

#include "capture/PaletteQuery.h"
#include "capture/PaletteSaid.h"
#include "foundation/ZonedDateText.h"
#include "tests/capture/PaletteDay.h"
#include "tests/support/Files.h"
#include "tests/support/TempHome.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx::capture::palette_said_test {
namespace {

using test::q;
using speech::DictationHistoryEntry;

// Follows stored dictations from the search that picks them to the palette rows that show them.
// The first test calls the search directly, the second builds single rows, and the last runs a
// whole palette query, where a limit of three and the need for typed words are added. The row and
// query tests use a temporary home with one installed application, and the query reads its history
// through a global hook that must be cleared after each test.
const Timestamp kNow = test::paletteDay(10);

// A larger number means an older entry: 50 minutes gives a time 3000 s before kNow.
DictationHistoryEntry said(double minutesAgo, const char* text, std::optional<QString> app = std::nullopt) {
    return DictationHistoryEntry{kNow - minutesAgo * 60, q(text), std::move(app)};
}

QStringList texts(const std::vector<DictationHistoryEntry>& entries) {
    QStringList out;
    for (const DictationHistoryEntry& e : entries) out << e.text;
    return out;
}

TEST(PaletteSaid, EntriesHoldingEveryWordShowNewestFirstWithoutALimit) {
    // Stored oldest first, the reverse of the order expected back, so the search has to do the
    // ordering itself.
    const std::vector<DictationHistoryEntry> stored = {
        said(50, "Send Ann the Budget"), said(40, "budget review at noon"), said(30, "lunch with Bo"),
        said(20, "the BUDGET for Ann"),  said(10, "ann budget again"),
    };
    struct Row {
        QStringList words;
        QStringList expected;
    };
    // No words let every entry through. Case is ignored and word order does not matter, so "ann"
    // with "budget" finds "the BUDGET for Ann". "budget" with "bo" finds nothing, because no
    // single entry holds both.
    const std::vector<Row> rows = {
        {{}, {q("ann budget again"), q("the BUDGET for Ann"), q("lunch with Bo"), q("budget review at noon"),
              q("Send Ann the Budget")}},
        {{q("budget")}, {q("ann budget again"), q("the BUDGET for Ann"), q("budget review at noon"),
                         q("Send Ann the Budget")}},
        {{q("ann"), q("budget")}, {q("ann budget again"), q("the BUDGET for Ann"), q("Send Ann the Budget")}},
        {{q("budget"), q("bo")}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.words.join(u' ').toStdString());
        EXPECT_EQ(texts(saidEntries(stored, row.words)), row.expected);
    }
}

class PaletteSaidRows : public test::TempHome {
  protected:
    void SetUp() override {
        // The base class goes first, since the desktop file below must be written into the
        // temporary home it sets up.
        TempHome::SetUp();
        // The file name without ".desktop" is the application id a dictation carries, and its Name
        // line gives the text the row shows.
        test::put(dataHome() + q("/applications/org.example.Scribe.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Scribe\n");
    }
    void TearDown() override {
        // The hook set in a test refers to a history local to that test, so it must be cleared
        // before anything else can call it.
        paletteDictationHistory() = nullptr;
        TempHome::TearDown();
    }
};

TEST_F(PaletteSaidRows, ARowNamesTheAppAndTheTimeAndCopiesTheWords) {
    test::PaletteWorld w;
    const QString time = timeOfDayText(kNow - 600, QLocale(), test::kPaletteZone);
    struct Row {
        DictationHistoryEntry entry;
        QString subtitle;
    };
    // An id with no desktop file gives the same subtitle as no id at all: the raw id is never
    // shown.
    const std::vector<Row> rows = {
        {said(10, "call the plumber", q("org.example.Scribe")), q("Scribe · Today ") + time},
        {said(10, "call the plumber", q("org.example.Nowhere")), q("Today ") + time},
        {said(10, "call the plumber"), q("Today ") + time},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.subtitle.toStdString());
        const PaletteItem item = dictationRow(row.entry, w.model);
        EXPECT_EQ(item.group, PaletteItem::Group::said);
        EXPECT_EQ(item.title, q("call the plumber"));
        EXPECT_EQ(item.subtitle, row.subtitle);
        EXPECT_EQ(item.symbol, q("waveform"));
        EXPECT_EQ(item.person, std::nullopt);
        EXPECT_EQ(item.command, PaletteItem::Command(palette::CopySaid{q("call the plumber")}));
        // The key is the time of the dictation in whole seconds, not its words, so the same words
        // said at another second get another key.
        EXPECT_EQ(item.key, q("said:") + QString::number(qint64(row.entry.at.unixSeconds())));
    }
}

TEST_F(PaletteSaidRows, ATypedQueryShowsTheThreeNewestMatchingDictations) {
    test::PaletteWorld w;
    speech::DictationHistory history;
    history.entries = {said(50, "plumber one"), said(40, "plumber two"), said(30, "plumber three"),
                       said(20, "plumber four"), said(10, "something else")};
    const auto saidTitles = [&](const char* query) {
        QStringList out;
        for (const PaletteItem& row : paletteItems(w.model, q(query)))
            if (row.group == PaletteItem::Group::said) out << row.title;
        return out;
    };
    EXPECT_TRUE(saidTitles("plumber").isEmpty()) << "no history handed over";
    // The palette receives a pointer to the local history, not a copy, so the history has to
    // outlive the queries below.
    paletteDictationHistory() = [&history] { return &history; };
    // Four entries match, and the oldest, "plumber one", is the one the limit drops.
    EXPECT_EQ(saidTitles("plumber"), (QStringList{q("plumber four"), q("plumber three"), q("plumber two")}));
    // The search itself returns every entry when given no words, so it is the palette query that
    // holds them back here.
    EXPECT_TRUE(saidTitles("").isEmpty()) << "said rows need words";
}

} // namespace
} // namespace brx::capture::palette_said_test
