// The first values of the model's source and account fields, and the JSON
// forms of the records they hold.

#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/BrenvixAccount.h"
#include "model/records/Interaction.h"
#include "model/records/MailJudged.h"
#include "tests/support/FirstValue.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace brx;

namespace {

// Pins the starting values of a model's source and account fields, then the JSON of two records:
// how a judged mail is written and read, and which keys an account answer cannot do without. The
// fresh-model test builds on the fixture's temporary home, so its outcome does not hang on the
// user's own files, and walks a table of named conditions. The record tests need no model; they go
// through encodeJson and decodeJson, where an empty result stands for a refusal.
class SourcesFields : public test::TempHome {};

using brx::test::FirstValue;

} // namespace

// A fresh model on a clean machine: nothing connected, nothing signed in,
// Slack "Not set up", and the lists that are absent until first filled are
// absent rather than empty.
TEST_F(SourcesFields, FreshModelStartsAsGiven) {
    OwnedModel modelOwned(test::modelEnv(home()));
    AppModel& model = *modelOwned;
    // Each row pairs a field name with a condition on the unchanged model. The loop uses EXPECT,
    // so later rows still run after a failure, and the printed name tells which one broke.
    const std::vector<FirstValue> table = {
        {"googleAccounts", [](const AppModel& m) { return sourcesState(m).googleAccounts().empty(); }},
        {"slackStatus",
         [](const AppModel& m) { return sourcesState(m).slackStatus() == QStringLiteral("Not set up"); }},
        {"secrets", [](const AppModel& m) { return sourcesState(m).secrets().empty(); }},
        {"processedIDs",
         [](const AppModel& m) {
             return sourcesState(m).processedIDs.limit() == 20000 &&
                    sourcesState(m).processedIDs.count() == 0;
         }},
        {"threadBriefs",
         [](const AppModel& m) {
             return sourcesState(m).threadBriefs().briefs.empty() &&
                    sourcesState(m).threadBriefs().day == 0 && sourcesState(m).threadBriefs().written == 0;
         }},
        {"brenvixConnectionsReported",
         [](const AppModel& m) { return !sourcesState(m).brenvixConnectionsReported.has_value(); }},
        {"slackOwnNames", [](const AppModel& m) { return !sourcesState(m).slackOwnNames.has_value(); }},
        {"brenvixAccount", [](const AppModel& m) { return !sourcesState(m).brenvixAccount().has_value(); }},
        {"remindersStore",
         [](const AppModel& m) {
             // The store and the connected flag are checked together, since a missing store must
             // not read as connected.
             return sourcesState(m).remindersStore == nullptr && !sourcesState(m).remindersConnected();
         }},
        {"running tasks",
         [](const AppModel& m) {
             return !sourcesState(m).brenvixRenewing && !sourcesState(m).slackTask &&
                    sourcesState(m).connectorWrites.empty();
         }},
        {"attempt counters",
         [](const AppModel& m) {
             return sourcesState(m).googleSignInAttempt == 0 && sourcesState(m).brenvixSignInAttempt == 0;
         }},
        {"busy flags",
         [](const AppModel& m) {
             return !sourcesState(m).syncing() && !sourcesState(m).readingFirstInbox() &&
                    !sourcesState(m).signingInToGoogle();
         }},
    };
    for (const auto& row : table)
        EXPECT_TRUE(row.holds(model)) << row.field;
}

// Other computers read a judgement's outcome by its raw text.
TEST(SourcesRecords, MailJudgedOutcomeIsItsRawText) {
    MailJudged judged;
    judged.outcome = MailJudged::Outcome::noReply;
    judged.starred = true;
    const auto text = encodeJson(judged);
    ASSERT_TRUE(text.has_value());
    // The bytes are compared whole, so key order and the lack of spaces count as well as the raw
    // text no_reply.
    EXPECT_EQ(*text, QByteArray(R"({"outcome":"no_reply","starred":true})"));

    EXPECT_TRUE(decodeJson<MailJudged>(R"({"outcome":"elsewhere","starred":false})").has_value());
    // The enumerator's own spelling is refused; this outcome is read only from its raw text with
    // the underscore.
    EXPECT_FALSE(decodeJson<MailJudged>(R"({"outcome":"noReply","starred":false})").has_value());
    EXPECT_FALSE(decodeJson<MailJudged>(R"({"outcome":"card"})").has_value());
}

// The account answer: the three required keys suffice; a missing required key
// anywhere, also inside a list element, fails the whole account.
TEST(SourcesRecords, BrenvixAccountRequiredKeys) {
    const char* counts = R"("usage":{"sort":12,"draft":3},"limits":{"sort":200,"draft":50})";
    // Closes the object itself, so `rest` is either empty or starts with a comma; withCounts("")
    // gives just the email and the two groups of counts.
    const auto withCounts = [&](const char* rest) {
        return QByteArray("{\"email\":\"a@b.c\",") + counts + rest + "}";
    };
    const auto minimal = decodeJson<BrenvixAccount>(withCounts(""));
    ASSERT_TRUE(minimal.has_value());
    EXPECT_FALSE(minimal->devices.has_value());
    EXPECT_FALSE(minimal->serverReads.has_value());
    EXPECT_EQ(minimal->limits.draft, 50);

    // An explicit null reads the same as a missing key, so has_value() alone covers both.
    const auto withNullReads = decodeJson<BrenvixAccount>(withCounts(R"(,"serverReads":null)"));
    ASSERT_TRUE(withNullReads.has_value());
    EXPECT_FALSE(withNullReads->serverReads.has_value());

    // The first text has no limits, and the second no draft inside usage. The last two carry all
    // three required keys and are refused for one element of an optional list, so a bad device or
    // connection is not simply skipped.
    const QByteArray failing[] = {
        R"({"email":"a@b.c","usage":{"sort":1,"draft":1}})",
        R"({"email":"a@b.c","usage":{"sort":1},"limits":{"sort":1,"draft":1}})",
        withCounts(R"(,"devices":[{"id":"d","name":"Mac","platform":"mac","lastSeenAt":1,"current":true}])"),
        withCounts(R"(,"connections":[{"provider":"slack","externalId":"T1","label":"Acme"}])"),
    };
    for (const auto& json : failing)
        EXPECT_FALSE(decodeJson<BrenvixAccount>(json).has_value()) << json.constData();
}
