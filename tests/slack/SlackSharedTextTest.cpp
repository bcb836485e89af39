// The text of one Slack message for a shared card: found, empty, failed, or
// not asked for without a token.

#include "slack/SlackSharedText.h"
#include "model/ModelParts.h"
#include "model/records/PeopleBook.h"

#include "foundation/Keychain.h"
#include "model/SourcesState.h"

#include "tests/slack/SlackMessageWorld.h"
#include "tests/support/Async.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using test::FakeHttpServer;

const QString kSharedTextHistory = QStringLiteral("/slack/api/conversations.history");

// The rows differ in two things only, the token and the answer, and each expects both fields of
// the result. No text can mean two things: a 200 answer whose message lacks text gives failed
// false, while a 500 gives failed true.
TEST(SlackSharedText, OneMessagesText) {
    struct Row {
        const char* name;
        bool token;
        FakeHttpServer::Reply answer;
        SharedSlackText expected;
    };
    const Row rows[] = {
        {"found", true,
         FakeHttpServer::Reply::json(200, R"({"ok":true,"messages":[{"ts":"1712000000.000100","text":"hi <@U2>"}]})"),
         SharedSlackText{false, QStringLiteral("hi @Ana")}},
        {"a message without text", true,
         FakeHttpServer::Reply::json(200, R"({"ok":true,"messages":[{"ts":"1712000000.000100"}]})"),
         SharedSlackText{false, std::nullopt}},
        {"Slack does not answer", true, FakeHttpServer::Reply::json(500, "{}"), SharedSlackText{true, std::nullopt}},
        {"no token", false, FakeHttpServer::Reply::json(200, R"({"ok":true,"messages":[]})"),
         SharedSlackText{true, std::nullopt}},
    };
    for (const Row& row : rows) {
        // A new world for each row keeps the names, the secrets and the request count of one case
        // out of the next.
        test::SlackMessageWorld w;
        sourcesState(*w.model).slackNames = {{QStringLiteral("U2"), QStringLiteral("Ana")}};
        // Emptying the secrets takes the token away. The answer registered for this row is still a
        // good 200, so its expected failure cannot come from the server.
        if (!row.token) {
            sourcesState(*w.model).setSecrets({});
        }
        w.server.on("GET", kSharedTextHistory, row.answer);
        const SharedSlackText got = test::finish(
            slack::sharedSlackText(*w.model, QStringLiteral("C1"), QStringLiteral("1712000000.000100"), std::nullopt));
        EXPECT_EQ(got.failed, row.expected.failed) << row.name;
        EXPECT_EQ(got.text, row.expected.text) << row.name;
        // Only requests for the history path are counted. The row without a token must end at 0,
        // which shows that the failure is decided before anything is sent.
        int asked = 0;
        for (const auto& r : w.server.requests())
            if (r.path == kSharedTextHistory)
                ++asked;
        EXPECT_EQ(asked, row.token ? 1 : 0) << row.name;
    }
}

} // namespace
} // namespace brx
