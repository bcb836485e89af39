#include "meetings/TranscriptBubbles.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace brx::meetings::transcript_bubbles_test {
namespace {

using S = MeetingSpeaker;

MeetingTurns turns(std::initializer_list<std::pair<S, const char*>> said) {
    MeetingTurns list;
    double at = 0;
    for (const auto& [speaker, text] : said) {
        list.push_back(MeetingTurn{speaker, at, at + 4, QString::fromUtf8(text)});
        at += 5;
    }
    return list;
}

TEST(TranscriptBubbles, SidesNamesAndTheRoomWhereTheSpeakerChanges) {
    struct Case {
        const char* name;
        MeetingTurns turns;
        std::vector<BubbleRow> rows;
    };
    const Case cases[] = {
        {"nothing said", {}, {}},
        {"the first turn never gets the room, whoever speaks",
         turns({{S::them, "Hi"}}),
         {{false, QStringLiteral("Hi"), QStringLiteral("Them: Hi"), false}}},
        {"you, you, them",
         turns({{S::you, "One"}, {S::you, "Two"}, {S::them, "<b>Three</b>"}}),
         {{true, QStringLiteral("One"), QStringLiteral("You: One"), false},
          {true, QStringLiteral("Two"), QStringLiteral("You: Two"), false},
          {false, QStringLiteral("<b>Three</b>"), QStringLiteral("Them: <b>Three</b>"), true}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bubbleRows(c.turns), c.rows) << c.name;
}

// The live transcript grows at its end and keeps its last turns: the list
// moves only the rows that changed, so the bubbles in view stay made.
TEST(TranscriptBubbles, TheListChangesOnlyTheRowsThatMoved) {
    TranscriptTurnList list;
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);

    MeetingTurns all = turns({{S::you, "a"}, {S::them, "b"}, {S::them, "c"}});
    list.show(all);
    EXPECT_EQ(list.count(), 3);

    // A turn's words grow, a new one comes.
    all[2].text = QStringLiteral("c d");
    all.push_back(MeetingTurn{S::you, 15, 19, QStringLiteral("e")});
    list.show(all);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.rows()[2].text, QStringLiteral("c d"));
    EXPECT_EQ(inserted.size(), 2);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 2);

    // The oldest turn drops off: the new first row loses its room above.
    const MeetingTurns last(all.begin() + 1, all.end());
    list.show(last);
    EXPECT_EQ(list.rows(), bubbleRows(last));
    EXPECT_EQ(removed.size(), 1);
    EXPECT_FALSE(list.rows()[0].gapAbove);
    EXPECT_EQ(resets.size(), 0);

    // Another transcript altogether.
    list.show(turns({{S::them, "x"}}));
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(list.count(), 1);
    list.show({});
    EXPECT_EQ(list.count(), 0);
}

} // namespace
} // namespace brx::meetings::transcript_bubbles_test
