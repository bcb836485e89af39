// The saved record of a question the user asked in Slack, and the id of its
// follow-up card.

#include "model/records/SlackQuestion.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(SlackQuestionTest, TheFollowUpCardIdNamesTheThreadOnlyWhenThereIsOne) {
    EXPECT_EQ(SlackQuestion::followUpID(QStringLiteral("C1"), QStringLiteral("1712.5")),
              QStringLiteral("slack:followup:C1:1712.5"));
    EXPECT_EQ(SlackQuestion::followUpID(QStringLiteral("D1"), std::nullopt), QStringLiteral("slack:followup:D1"));
}

TEST(SlackQuestionTest, OptionalFieldsMayBeMissingAndTheOthersMayNot) {
    const QByteArray bare = R"({"channel":"D1","ts":"1.5","text":"free?","askedAt":800000000})";
    const auto read = decodeJson<SlackQuestion>(bare);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, (SlackQuestion{"D1", "1.5", "free?", Timestamp{800000000}, {}, {}, {}, {}}));
    // Written back, the absent fields stay absent.
    const QJsonObject written = QJsonDocument::fromJson(*encodeJson(*read)).object();
    EXPECT_EQ(written.keys(), (QStringList{"askedAt", "channel", "text", "ts"}));

    for (const char* missing : {"channel", "ts", "text", "askedAt"}) {
        QJsonObject o = QJsonDocument::fromJson(bare).object();
        o.remove(QLatin1String(missing));
        EXPECT_FALSE(decodeJson<SlackQuestion>(QJsonDocument(o).toJson()).has_value()) << missing;
    }

    SlackQuestion full{"C1", "2.5", "who owns this?", Timestamp{800000000}, QStringLiteral("U2"), Timestamp{800000100},
                       QStringLiteral("2.0"), QStringLiteral("#general")};
    EXPECT_EQ(decodeJson<SlackQuestion>(*encodeJson(full)), full);
    SlackQuestion checkedLater = full;
    checkedLater.checkedAt = Timestamp{800000200};
    EXPECT_NE(checkedLater, full);
}

} // namespace
} // namespace brx
