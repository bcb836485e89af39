/*
 * Checks how an item's texts are prepared for storage and how names are added to a stored people
 * list. An item's title, gist, keywords and ownership bits go through storedTexts, which trims
 * them, cuts them to length and, for some sources, drops text the app did not write. mergedPeople
 * works on newline-separated text instead, so its input and its result have the same form. The
 * tests share no state.
 */
#include "context/ContextItemTexts.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace brx {
namespace context_item_texts_test {
namespace {

using namespace context;
using Source = ContextItem::Source;
using Texts = ContextItem::Texts;

TEST(StoredTexts, TitleGistAndKeywordsCutToTheirColumns) {
    ContextItem item;
    item.source = Source::gmail;
    // A run of line breaks becomes one space, but spaces already there are not collapsed. "\r\n\n"
    // followed by a space therefore gives two spaces, and so does U+2028 followed by a space.
    item.title = QStringLiteral("  Budget\r\n\n for\u2028 Q3 \t");
    item.gist = QStringLiteral("\n\n  first line\n\nsecond line \n");
    // Index 0 is blank and index 1 holds a line break. The break has to become a space because
    // keywords are stored joined by newlines, and a raw one would read back as two keywords.
    for (int i = 0; i < 30; ++i)
        item.keywords.push_back(i == 0 ? QStringLiteral("   ") : i == 1 ? QStringLiteral("two\nlines") : QString::number(i));
    item.brenvixWrote.rawValue = Texts::gist | 8;
    const StoredTexts t = storedTexts(item);
    EXPECT_EQ(t.title, QStringLiteral("Budget  for  Q3"));
    EXPECT_EQ(t.gist, QStringLiteral("first line\n\nsecond line"));
    // The blank keyword is dropped before counting: 24 of the 29 others.
    QStringList expected{QStringLiteral("two lines")};
    for (int i = 2; i < 25; ++i)
        expected << QString::number(i);
    EXPECT_EQ(t.keywords, expected.join(u'\n'));
    EXPECT_EQ(t.ours, Texts::gist | 8); // other bits pass unchanged

    // Lengths count user-perceived characters.
    item.title = QString(500, u'a');
    item.gist = QString(2000, u'b');
    // The combining accent belongs to the 70th character, so the cut at 60 removes it along with
    // its base letter.
    item.keywords = {QString(61, u'c'), QString(70, QChar(0x00E9)) + QStringLiteral("\u0301")};
    const StoredTexts cut = storedTexts(item);
    EXPECT_EQ(cut.title, QString(300, u'a'));
    EXPECT_EQ(cut.gist, QString(800, u'b'));
    EXPECT_EQ(cut.keywords, QString(60, u'c') + u'\n' + QString(60, QChar(0x00E9)));
    // 299 letters plus "e" with its accent make 300 characters but 301 UTF-16 units. A cut by
    // units would lose the accent; here only the "x" goes.
    item.title = QString(299, u'a') + QStringLiteral("e\u0301x");
    EXPECT_EQ(storedTexts(item).title, QString(299, u'a') + QStringLiteral("e\u0301"));
}

TEST(StoredTexts, MetadataSourcesKeepOnlyWhatBrenvixWrote) {
    struct Row {
        const char* what;
        Source source;
        std::int64_t wrote;
        bool gistEmpty;
        bool title, gist, keywords; // kept
        std::int64_t ours;
    };
    // Slack and Granola items keep a text only if its bit is set, while meeting and mail items
    // keep theirs regardless. A bit whose text is empty after trimming is cleared: 7 with a blank
    // gist is stored as title and keywords only.
    const Row rows[] = {
        {"slack, nothing ours", Source::slack, 0, false, false, false, false, 0},
        {"granola, gist ours", Source::granola, Texts::gist, false, false, true, false, Texts::gist},
        {"slack, all ours", Source::slack, 7, false, true, true, true, 7},
        {"meeting keeps all", Source::meeting, 0, false, true, true, true, 0},
        {"mail, empty gist marked ours", Source::gmail, Texts::gist, true, true, false, true, 0},
        {"slack, empty gist marked ours", Source::slack, 7, true, true, false, true, Texts::title | Texts::keywords},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ContextItem item;
        item.source = r.source;
        item.title = QStringLiteral("T");
        item.gist = r.gistEmpty ? QStringLiteral(" \n ") : QStringLiteral("G");
        item.keywords = {QStringLiteral("K")};
        item.brenvixWrote.rawValue = r.wrote;
        const StoredTexts t = storedTexts(item);
        EXPECT_EQ(t.title, r.title ? QStringLiteral("T") : QString());
        EXPECT_EQ(t.gist, r.gist ? QStringLiteral("G") : QString());
        EXPECT_EQ(t.keywords, r.keywords ? QStringLiteral("K") : QString());
        EXPECT_EQ(t.ours, r.ours);
    }
}

TEST(MergedPeople, CaseBlindDuplicatesDroppedAtMostForty) {
    struct Row {
        const char16_t* stored;
        std::vector<QString> names;
        const char16_t* merged;
    };
    // The stored spelling and order win over a new name that differs only in case. Blank lines in
    // the stored list vanish, and a composed accent matches the same letter written with a
    // combining mark.
    const Row rows[] = {
        {u"ann lee", {QStringLiteral("Ann Lee")}, u"ann lee"},
        {u"", {QStringLiteral("Ann"), QStringLiteral("Bo"), QStringLiteral("ANN"), QStringLiteral("bo")}, u"Ann\nBo"},
        {u"\nAnn\n\nBo\n", {QStringLiteral("Cy")}, u"Ann\nBo\nCy"},
        {u"\u00C9mile", {QStringLiteral("\u00E9MILE"), QStringLiteral("E\u0301mile")}, u"\u00C9mile"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(mergedPeople(r.stored, r.names), QString::fromUtf16(r.merged));
    // With 45 distinct names the first 40 stay and the later ones are left out.
    std::vector<QString> many;
    QStringList first40;
    for (int i = 0; i < 45; ++i) {
        many.push_back(QStringLiteral("P%1").arg(i));
        if (i < 40)
            first40 << many.back();
    }
    EXPECT_EQ(mergedPeople(u"", many), first40.join(u'\n'));
}

} // namespace
} // namespace context_item_texts_test
} // namespace brx
