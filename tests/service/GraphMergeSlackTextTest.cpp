// A shared Slack card's title and preview made from its message's text, and
// its placeholder title.

#include "service/GraphMergeSlackText.h"

#include "foundation/TextCharacters.h"
#include "model/Loop.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

const QString kThumb = QStringLiteral("\U0001F44D\U0001F3FD"); // one character, four UTF-16 units

Loop textedSlackCard() {
    Loop l;
    l.id = QStringLiteral("slack:C1:1.0");
    l.source = LoopSource::slack;
    l.title = QStringLiteral("old title");
    l.preview = QStringLiteral("old preview");
    SlackRef s;
    s.channel = QStringLiteral("C1");
    s.ts = QStringLiteral("1.0");
    s.place = QStringLiteral("#design");
    l.slack = s;
    return l;
}

TEST(SlackCardText, TitleAndPreviewFromTheText) {
    const QString words139 = QString(139, QLatin1Char('a'));
    struct Row {
        const char* name;
        QString text;
        QString title;
        QString preview;
    };
    const Row rows[] = {
        {"empty lines before the words", QStringLiteral("\n\nLunch at noon?"), QStringLiteral("Lunch at noon?"),
         QStringLiteral("\n\nLunch at noon?")},
        {"140 characters stand untrimmed", QStringLiteral(" ") + words139, QStringLiteral(" ") + words139,
         QStringLiteral(" ") + words139},
        {"141 characters: 140, trimmed, then the ellipsis", words139 + QStringLiteral(" b"),
         words139 + QStringLiteral("…"), words139 + QStringLiteral(" b")},
        {"140 emoji stand", kThumb.repeated(140), kThumb.repeated(140), kThumb.repeated(140)},
        {"141 emoji are cut whole", kThumb.repeated(141), kThumb.repeated(140) + QStringLiteral("…"),
         kThumb.repeated(141)},
        {"3,000 characters kept whole", QString(3000, QLatin1Char('x')), QString(140, QLatin1Char('x')) + QStringLiteral("…"),
         QString(3000, QLatin1Char('x'))},
        {"3,001 emoji: 3,000 then the ellipsis", kThumb.repeated(3001), kThumb.repeated(140) + QStringLiteral("…"),
         kThumb.repeated(3000) + QStringLiteral("…")},
        {"an empty text", QString(), QString(), QString()},
    };
    for (const Row& row : rows) {
        Loop l = textedSlackCard();
        service::fillSlackText(l, QStringLiteral("1.0"), row.text);
        EXPECT_EQ(l.title, row.title) << row.name;
        EXPECT_EQ(l.preview, row.preview) << row.name;
        EXPECT_LE(characterCount(*l.preview), 3001) << row.name;
    }
}

TEST(SlackCardText, AnotherMessageOrNoSlackReferenceChangesNothing) {
    Loop l = textedSlackCard();
    service::fillSlackText(l, QStringLiteral("2.0"), QStringLiteral("new"));
    EXPECT_EQ(l.title, QStringLiteral("old title"));
    EXPECT_EQ(l.preview, QStringLiteral("old preview"));

    Loop bare = textedSlackCard();
    bare.slack = std::nullopt;
    service::fillSlackText(bare, QStringLiteral("1.0"), QStringLiteral("new"));
    EXPECT_EQ(bare.title, QStringLiteral("old title"));
}

TEST(SlackCardText, PlaceholderTitle) {
    Loop l = textedSlackCard();
    service::placeholderSlackTitle(l);
    EXPECT_EQ(l.title, QStringLiteral("A message in #design"));
    l.slack = std::nullopt;
    service::placeholderSlackTitle(l);
    EXPECT_EQ(l.title, QStringLiteral("A message in Slack"));
}

} // namespace
} // namespace brx
