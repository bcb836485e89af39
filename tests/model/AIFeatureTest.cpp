// The features AI requests name: their request names in their fixed order,
// and the purpose that follows from the position.

#include "model/AIFeature.h"

#include <QJsonObject>
#include <gtest/gtest.h>

#include <set>

using namespace brx;

// The names are written out here instead of being taken from the enum, so inserting, moving or
// renaming a feature fails until this list is changed too.
TEST(AIFeature, NamesAndPurposesFollowTheFixedOrder) {
    const char* const names[] = {
        "reply",          "reply_slack",      "nudge",
        "nudge_slack",    "revise",           "promise_email",
        "fix_on_slack",   "introduction",     "investor_update",
        "check_meeting",  "ask_about",        "meeting_recap",
        "recap_promises", "meeting_promises", "meeting_summary",
        "promise_plan",   "next_prompts",     "learn_rules",
        "thread_facts",   "workstream_place", "workstream_build",
        "plan_headline",  "todo_title",
    };
    const auto all = allAIFeatures();
    // Must stop the test on a mismatch, because the loop uses positions in all to index names.
    ASSERT_EQ(all.size(), std::size(names));
    std::set<QString> seen;
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(int(all[i]), int(i));
        EXPECT_EQ(requestName(all[i]), QString::fromLatin1(names[i]));
        EXPECT_EQ(purpose(all[i]), i < 12 ? QStringLiteral("draft") : QStringLiteral("extra")) << names[i];
        seen.insert(requestName(all[i]));
    }
    // Equal sizes mean that no two features share a request name.
    EXPECT_EQ(seen.size(), all.size());

    // The boundary between drafts and extras, by name.
    EXPECT_EQ(requestName(AIFeature::meetingRecap), QStringLiteral("meeting_recap"));
    EXPECT_EQ(purpose(AIFeature::meetingRecap), QStringLiteral("draft"));
    EXPECT_EQ(requestName(AIFeature::recapPromises), QStringLiteral("recap_promises"));
    EXPECT_EQ(purpose(AIFeature::recapPromises), QStringLiteral("extra"));
    EXPECT_EQ(requestName(AIFeature::replySlack), QStringLiteral("reply_slack"));
    EXPECT_EQ(requestName(AIFeature::todoTitle), QStringLiteral("todo_title"));
}

TEST(AIFeature, OnlyRequestsThroughTheServiceCarryTheFeature) {
    const QJsonObject base{{QStringLiteral("model"), QStringLiteral("m")}};
    for (const AIFeature feature : allAIFeatures()) {
        // The lower-case "brenvix" is among the names that add nothing, so the service name is
        // matched with its case.
        for (const char* service : {"OpenAI", "Anthropic", "brenvix", ""}) {
            QJsonObject body = base;
            addFeatureKeys(body, feature, QString::fromLatin1(service));
            EXPECT_EQ(body, base) << service;
        }
    }
    QJsonObject body = base;
    addFeatureKeys(body, AIFeature::promiseEmail, QStringLiteral("Brenvix"));
    EXPECT_EQ(body.value(QStringLiteral("feature")).toString(), QStringLiteral("promise_email"));
    EXPECT_EQ(body.value(QStringLiteral("purpose")).toString(), QStringLiteral("draft"));
    EXPECT_EQ(body.value(QStringLiteral("model")).toString(), QStringLiteral("m"));
    // The model key plus the two added ones: nothing else enters the body, and the existing key
    // stays.
    EXPECT_EQ(body.size(), 3);
}
