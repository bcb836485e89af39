// A shared Slack card's title and preview made from its message's text, and
// its placeholder title.

#include "service/GraphMergeSlackText.h"

#include "foundation/TextCharacters.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"

#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

// Checks how a shared Slack card gets its words: a title and preview cut from the message's text,
// or a placeholder title naming the place. The first tests call the text functions on a single
// card. The later ones run whole passes over a model's cards, with a fake look-up that answers at
// once and records what it was asked. The list of messages already read is handed from pass to
// pass, and it decides what is asked again.
const QString kThumb = QStringLiteral("\U0001F44D\U0001F3FD"); // one character, four UTF-16 units

// The time stamp 1.0 matters: the text is filled in only when it is given for this same message.
// The old title and preview make an unwanted change visible.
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

// The title is the first line that has words, cut to 140 characters; the preview is the whole
// text, cut to 3,000. Both count characters as a person sees them, so an emoji of four units
// counts once and is not split.
TEST(SlackCardText, TitleAndPreviewFromTheText) {
    const QString words139 = QString(139, QLatin1Char('a'));
    struct Row {
        const char* name;
        QString text;
        QString title;
        QString preview;
    };
    // In the third row the first 140 characters are 139 letters and a blank. The blank is trimmed
    // and the ellipsis added, which makes 140 again. A text that fits is not trimmed, so the row
    // before it keeps its leading blank.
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
        // 3,000 characters and the ellipsis are the most a preview can hold. An empty text still
        // sets the preview, to an empty string, so there is a value to measure.
        EXPECT_LE(characterCount(*l.preview), 3001) << row.name;
    }
}

TEST(SlackCardText, AnotherMessageOrNoSlackReferenceChangesNothing) {
    Loop l = textedSlackCard();
    // The card shows message 1.0, so the text of message 2.0 must not land on it.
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
    // Without a reference there is no place to name, and the title falls back to Slack itself.
    l.slack = std::nullopt;
    service::placeholderSlackTitle(l);
    EXPECT_EQ(l.title, QStringLiteral("A message in Slack"));
}

// A card that still lacks its text: an empty title and no preview. The number goes into both id
// and time stamp, so each card asks a question of its own, such as C1:3.0001 for card 3.
Loop sharedSlackCard(int n, const QString& channel = QStringLiteral("C1")) {
    Loop l = textedSlackCard();
    l.id = QStringLiteral("slack:%1").arg(n);
    l.title = QString();
    l.preview = std::nullopt;
    l.slack->channel = channel;
    l.slack->ts = QStringLiteral("%1.0001").arg(n);
    return l;
}

// Answers every look-up at once: the text "text of <ts>", a message without
// text for the ts in `empty`, a failure for those in `failing`; counts the
// questions.
struct FakeSlackTexts {
    // Each question as channel:ts, in the order asked. The two lists below hold the time stamp
    // alone.
    QStringList asked;
    QStringList empty;
    QStringList failing;
    service::SlackTextLookup lookup() {
        // The closure points back at this object and writes to its list, so the object has to
        // outlive the look-up. The parameters are taken by value because a coroutine keeps its own
        // copies of those.
        return [this](QString channel, QString ts, std::optional<QString>) -> QCoro::Task<SharedSlackText> {
            asked << channel + QLatin1Char(':') + ts;
            // The first member marks a failure. It is what tells a look-up that failed from a
            // message that has no text, as both come without one.
            if (failing.contains(ts))
                co_return SharedSlackText{true, std::nullopt};
            if (empty.contains(ts))
                co_return SharedSlackText{false, std::nullopt};
            // Puts a zero-width space into the text, so that the tests can see it taken out again.
            co_return SharedSlackText{false, QStringLiteral("text of \u200B") + ts};
        };
    }
};

TEST(SharedSlackText, TwentyLookUpsAPassTheRestOnTheNext) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    std::vector<Loop> cards;
    for (int n = 1; n <= 25; ++n)
        cards.push_back(sharedSlackCard(n));
    coreState(model).setLoops(cards);
    // Shared by all three passes, as it carries what was read from one to the next.
    RecentIDs read(service::kSlackTextsRemembered);
    FakeSlackTexts slack;

    test::finish(service::fillSharedSlackText(&model, read, slack.lookup()));
    // 25 cards wait and one pass asks for 20, so the last five, the 25th card among them, still
    // have no preview.
    EXPECT_EQ(slack.asked.size(), 20);
    EXPECT_EQ(coreState(model).loops()[0].title, QStringLiteral("text of 1.0001"))
        << "invisible characters removed";
    EXPECT_EQ(coreState(model).loops()[0].preview, QStringLiteral("text of 1.0001"));
    EXPECT_FALSE(coreState(model).loops()[24].preview);

    test::finish(service::fillSharedSlackText(&model, read, slack.lookup()));
    // The second pass asks only for the five left over: 20 and 5 make 25.
    EXPECT_EQ(slack.asked.size(), 25);
    EXPECT_EQ(slack.asked.last(), QStringLiteral("C1:25.0001"));
    test::finish(service::fillSharedSlackText(&model, read, slack.lookup()));
    EXPECT_EQ(slack.asked.size(), 25) << "every card has its text";
}

// Five cards, each with another outcome: no text and untitled, no text but titled, failed, a
// malformed channel, and done.
TEST(SharedSlackText, WhatEachAnswerLeaves) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    Loop titled = sharedSlackCard(2);
    titled.title = QStringLiteral("Kept title");
    Loop done = sharedSlackCard(5);
    done.status = LoopStatus::done;
    coreState(model).setLoops({sharedSlackCard(1), titled, sharedSlackCard(3),
                               sharedSlackCard(4, QStringLiteral("C1/../x")), done});
    RecentIDs read(service::kSlackTextsRemembered);
    FakeSlackTexts slack;
    slack.empty = {QStringLiteral("1.0001"), QStringLiteral("2.0001")};
    slack.failing = {QStringLiteral("3.0001")};

    test::finish(service::fillSharedSlackText(&model, read, slack.lookup()));
    const std::vector<Loop>& after = coreState(model).loops();
    EXPECT_EQ(after[0].title, QStringLiteral("A message in #design")) << "no text, untitled: the placeholder";
    EXPECT_EQ(after[1].title, QStringLiteral("Kept title")) << "no text, titled: unchanged";
    EXPECT_EQ(after[2].title, QString()) << "failed: untouched";
    EXPECT_EQ(after[3].title, QStringLiteral("A message in #design")) << "a channel not of Slack's form";
    // Three questions for five cards. The malformed channel gets its placeholder without being
    // asked about, and the done card is passed over.
    EXPECT_EQ(slack.asked, QStringList({"C1:1.0001", "C1:2.0001", "C1:3.0001"}));
    // An answer without text is remembered too. The card still has no preview, so without this
    // entry it would be asked about on every pass.
    EXPECT_TRUE(read.contains(QStringLiteral("C1:1.0001")));
    EXPECT_TRUE(read.contains(QStringLiteral("C1:2.0001")));
    // A failure is not remembered, which is what lets the next pass try again.
    EXPECT_FALSE(read.contains(QStringLiteral("C1:3.0001")));

    slack.failing.clear();
    test::finish(service::fillSharedSlackText(&model, read, slack.lookup()));
    // Three questions before and one now.
    EXPECT_EQ(slack.asked.size(), 4) << "only the failed one is asked again";
    EXPECT_EQ(coreState(model).loops()[2].title, QStringLiteral("text of 3.0001"));
}

TEST(SharedSlackText, WithoutATokenOnlyPlaceholders) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    Loop titled = sharedSlackCard(2);
    titled.title = QStringLiteral("Kept title");
    coreState(model).setLoops({sharedSlackCard(1), titled});
    RecentIDs read(service::kSlackTextsRemembered);
    test::finish(service::fillSharedSlackText(&model, read, std::nullopt));
    EXPECT_EQ(coreState(model).loops()[0].title, QStringLiteral("A message in #design"));
    EXPECT_EQ(coreState(model).loops()[1].title, QStringLiteral("Kept title"));
    EXPECT_FALSE(coreState(model).loops()[0].preview);
    // Nothing was asked, so nothing counts as read, and a later pass with a look-up can still
    // fetch these texts.
    EXPECT_EQ(read.count(), 0);
}

} // namespace
} // namespace brx
