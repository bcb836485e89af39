/*
 * Checks the value type behind each palette row: its id, its equality and the word matching used
 * to find it. An id joins the heading of the row's group with a key or title, so headings have to
 * differ for ids to stay apart. The matching helpers differ in whether they fold case and in where
 * they cut words.
 */
#include "capture/PaletteItem.h"

#include <QSet>
#include <gtest/gtest.h>

namespace brx::capture::palette_item_test {
namespace {

using G = PaletteItem::Group;

TEST(PaletteItem, IdIsHeadingThenKeyElseTitle) {
    PaletteItem row{.group = G::remember, .title = QStringLiteral("Dentist"), .key = QStringLiteral("plan")};
    EXPECT_EQ(row.id(), QStringLiteral("Remember:plan"));
    // Without a key the title takes its place, so the id changes although group and title stay the
    // same.
    row.key.reset();
    EXPECT_EQ(row.id(), QStringLiteral("Remember:Dentist"));
    const PaletteItem found{.group = G::found, .title = QStringLiteral("x")};
    EXPECT_EQ(found.id(), QStringLiteral("From your mail and meetings:x"));
    const PaletteItem settings{.group = G::actions, .title = QStringLiteral("Open Settings")};
    EXPECT_EQ(settings.id(), QStringLiteral("Actions:Open Settings"));
}

// A row's id starts with its group's heading: no two groups share one.
TEST(PaletteItem, EachGroupHasAHeadingOfItsOwn) {
    // The count goes with the set below: duplicate headings would collapse there and leave fewer
    // than thirteen.
    ASSERT_EQ(allPaletteGroups().size(), 13u);
    QSet<QString> headings;
    for (const G group : allPaletteGroups())
        headings.insert(groupLabel(group));
    EXPECT_EQ(headings.size(), 13);
    EXPECT_EQ(groupLabel(G::open), QStringLiteral("Up next"));
    EXPECT_EQ(groupLabel(G::closed), QStringLiteral("In Zozazo"));
    EXPECT_EQ(groupLabel(G::snoozed), QStringLiteral("Later"));
}

TEST(PaletteItem, CommandsCompareByCaseAndPayload) {
    using C = PaletteItem::Command;
    EXPECT_EQ(C(palette::OpenSettings{}), C(palette::OpenSettings{}));
    // Both hold the same id "a", so only the kind of command tells them apart.
    EXPECT_NE(C(palette::Focus{QStringLiteral("a")}), C(palette::BringBack{QStringLiteral("a")}));
    EXPECT_NE(C(palette::Focus{QStringLiteral("a")}), C(palette::Focus{QStringLiteral("b")}));
    EXPECT_NE(C(palette::Rewrite{QStringLiteral("a"), QStringLiteral("shorter")}),
              C(palette::Rewrite{QStringLiteral("a"), QStringLiteral("warmer")}));
    // Two reminders that differ just in how they repeat must be unequal, so the comparison reaches
    // into the payload.
    Owed owed;
    owed.what = QStringLiteral("Pay rent");
    owed.repeats = QStringLiteral("monthly");
    Owed other = owed;
    other.repeats = QStringLiteral("weekly");
    EXPECT_NE(C(palette::Remember{owed}), C(palette::Remember{other}));
    PaletteItem a{.title = QStringLiteral("x"), .command = palette::Focus{QStringLiteral("1")}};
    PaletteItem b = a;
    EXPECT_EQ(a, b);
    // `leads` takes part in equality, so a row that merely starts or stops leading counts as
    // changed.
    b.leads = true;
    EXPECT_NE(a, b);
}

struct WordCase {
    const char* text;
    QStringList words;
    bool expected;
};

// The text is lower-cased before the test and the words are given in lower case. All of them must
// occur, and an empty list matches any text.
TEST(PaletteItem, ContainsEveryWordIsASubstringTest) {
    const WordCase cases[] = {
        {"Make it shorter", {QStringLiteral("short")}, true},
        {"Make it shorter", {QStringLiteral("shorter"), QStringLiteral("warm")}, false},
        {"Make it shorter", {}, true},
        {"Make It SHORTER", {QStringLiteral("it"), QStringLiteral("shorter")}, true},
        {"Ärger im Büro", {QStringLiteral("ärger")}, true},
    };
    for (const WordCase& c : cases)
        EXPECT_EQ(containsEveryWord(QString::fromUtf8(c.text), c.words), c.expected) << c.text;
    // Pieces are taken against the text as given, without lower-casing it.
    EXPECT_FALSE(containsEveryPiece(u"Make it shorter", {QStringLiteral("make")}));
    // A piece may span a space: "it s" lies across "it shorter".
    EXPECT_TRUE(containsEveryPiece(u"make it shorter", {QStringLiteral("make"), QStringLiteral("it s")}));
    EXPECT_TRUE(containsEveryPiece(u"anything", {}));
}

// Digits and apostrophes cut too: "3pm" leaves "pm", and "what's" becomes "what" and "s". Case is
// kept, as "Ana" shows.
TEST(PaletteItem, PaletteWordsCutAtEveryNonLetterButTheHyphen) {
    const std::pair<const char*, QStringList> cases[] = {
        {"follow-up with Ana, 3pm",
         {QStringLiteral("follow-up"), QStringLiteral("with"), QStringLiteral("Ana"), QStringLiteral("pm")}},
        {"what's next?", {QStringLiteral("what"), QStringLiteral("s"), QStringLiteral("next")}},
        {"  ,, ", {}},
        // A letter written with a combining accent stays inside its word.
        {"cafe\xCC\x81 now", {QString::fromUtf8("cafe\xCC\x81"), QStringLiteral("now")}},
        {"İstanbul", {QString::fromUtf8("İstanbul")}},
    };
    for (const auto& [text, words] : cases)
        EXPECT_EQ(paletteWords(QString::fromUtf8(text)), words) << text;
}

} // namespace
} // namespace brx::capture::palette_item_test
