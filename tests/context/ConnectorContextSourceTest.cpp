/*
 * Checks the source that puts a context query as a plain question to each connected app and turns
 * every usable answer into one item. Each App holds one prepared answer and notes the questions it
 * gets, so a test sees both what was asked and what became of the answer. An item's ref holds only
 * the connector and the question, which is why read() has to ask again. The two ways differ on an
 * answer flagged as an error: a search passes over it, a read reports it.
 */
#include "context/ConnectorContextSource.h"

#include "context/ContextRefs.h"
#include "tests/support/Async.h"

#include <gtest/gtest.h>

namespace brx {
namespace connector_context_source_test {
namespace {

using Connector = ConnectorContextSource::Connector;
using ToolAnswer = MCPClient::ToolAnswer;

// Answers carry no time of their own, so items are dated with this moment.
const Timestamp kNow{800'000'000};

// A connector answering every question alike, recording them.
struct App {
    ToolAnswer answer = MCPClient::ToolResult{};
    std::vector<QString> asked;
    // Captures `this`: the App has to outlive the source, and an answer changed after the source
    // was built is used from the next question on.
    Connector connector(const char* id) {
        return Connector{QString::fromUtf8(id), QStringLiteral("CRM ") + QString::fromUtf8(id),
                         [this](QString question, CancelToken) -> QCoro::Task<ToolAnswer> {
                             asked.push_back(question);
                             // The local copy is what gets returned, so `answer` is still there
                             // for the next question.
                             ToolAnswer copy = answer;
                             co_return copy;
                         }};
    }
};

// With isError set this is still a delivered tool result; the failure() below makes the other
// kind, where the request itself failed with an HTTP status.
ToolAnswer text(const QString& t, bool isError = false) { return MCPClient::ToolResult{t, isError, std::nullopt}; }
ToolAnswer failure(int status) { return std::unexpected(RequestError(APIError::http(QStringLiteral("CRM"), status, {}))); }

// A null scopeName leaves the query without a scope, while "" gives it a scope with an empty name.
ContextQuery query(const char* t, const char* scopeName = nullptr) {
    ContextQuery q;
    q.text = QString::fromUtf8(t);
    if (scopeName) q.scope.emplace().name = QString::fromUtf8(scopeName);
    return q;
}

// Text and scope name are trimmed and joined by one space; a blank text or an empty name adds
// nothing, not even the space.
TEST(ConnectorContextQuestion, TextAndScopeName) {
    EXPECT_EQ(ConnectorContextSource::question(query("  deal size ", "Acme")), QStringLiteral("deal size Acme"));
    EXPECT_EQ(ConnectorContextSource::question(query(" ", "Acme")), QStringLiteral("Acme"));
    EXPECT_EQ(ConnectorContextSource::question(query("x", "")), QStringLiteral("x"));
}

TEST(ConnectorContextSearch, OneItemPerAnswerInConnectorOrderAndTheLastFailureWhenNone) {
    App a, b;
    const ConnectorContextSource source({a.connector("a"), b.connector("b")}, kNow);
    struct Row {
        const char* what;
        ToolAnswer a, b;
        std::vector<QString> keys; // "fails" with the status of the failure thrown
        // 0 means the search has to succeed, even if it finds nothing.
        int failedStatus;
    };
    // The hash is taken from the question, not the answer: "yes" and "no" share it, and the
    // connector id keeps the two keys apart.
    const QString key = context::stableHash(QStringLiteral("ok"));
    // A search fails only if no connector gave an item and at least one request failed. With 500
    // from the first and 401 from the second, the 401 is reported. A flagged or blank answer
    // counts neither as an item nor as a failure.
    const Row rows[] = {
        {"both answer", text(QStringLiteral(" yes ")), text(QStringLiteral("no")),
         {QStringLiteral("connector:a:") + key, QStringLiteral("connector:b:") + key}, 0},
        {"one fails, one answers", failure(500), text(QStringLiteral("no")), {QStringLiteral("connector:b:") + key}, 0},
        {"both fail: the second's", failure(500), failure(401), {}, 401},
        {"an error flag and a failure: the failure", text(QStringLiteral("bad"), true), failure(502), {}, 502},
        {"blank and flagged answers: nothing", text(QStringLiteral(" \n")), text(QStringLiteral("x"), true), {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        a.answer = row.a;
        b.answer = row.b;
        const auto items = test::finish(source.search(query("ok"), CancelToken()));
        if (row.failedStatus) {
            ASSERT_FALSE(items.has_value());
            EXPECT_EQ(std::get<APIError>(std::get<RequestError>(items.error())).status, row.failedStatus);
            continue;
        }
        ASSERT_TRUE(items.has_value());
        std::vector<QString> keys;
        for (const ContextItem& item : *items)
            keys.push_back(item.key);
        EXPECT_EQ(keys, row.keys);
    }
    // The rows above have left their questions here, so they are cleared before checking that
    // nothing is asked.
    a.asked.clear();
    // Trimmed, the question is a single character, which is not sent to any connector; the two
    // characters of "ok" above were.
    EXPECT_TRUE(test::finish(source.search(query(" x "), CancelToken()))->empty());
    EXPECT_TRUE(a.asked.empty());
    EXPECT_FALSE(source.isRecord(ContextItem{}));
}

TEST(ConnectorContextSearch, TitlesAndGistsCutAndKeysIgnoreCase) {
    App a;
    const ConnectorContextSource source({a.connector("a")}, kNow);
    // 81 characters with a different last one: the title stops after the 80 q's, while the ref
    // keeps the r.
    const QString longQuestion = QString(80, u'q') + QStringLiteral("r");
    // 600 is the longest gist kept whole; 601 characters become 600 and an ellipsis.
    for (const auto& [length, whole] : {std::pair{600, true}, std::pair{601, false}}) {
        a.answer = text(QString(length, u'g'));
        const auto items = test::finish(source.search(query(longQuestion.toUtf8().constData()), CancelToken()));
        ASSERT_TRUE(items.has_value());
        ASSERT_EQ(items->size(), 1u);
        const ContextItem& item = items->front();
        EXPECT_EQ(item.gist, whole ? QString(600, u'g') : QString(600, u'g') + QStringLiteral("\u2026"));
        EXPECT_EQ(item.title, QStringLiteral("CRM a: ") + QString(80, u'q') + QStringLiteral("\u2026"));
        EXPECT_EQ(item.at, kNow);
        // The uncut question has to be in the ref, or a later read would ask something else.
        EXPECT_EQ(item.ref, QStringLiteral(R"({"connector":"a","query":")") + longQuestion + QStringLiteral("\"}"));
    }
    a.answer = text(QStringLiteral("x"));
    // Asking the same thing in other capitals must give the same key, so that it counts as the
    // same item.
    EXPECT_EQ(test::finish(source.search(query("Deal Size"), CancelToken()))->front().key,
              test::finish(source.search(query("deal size"), CancelToken()))->front().key);
}

TEST(ConnectorContextRead, AsksAgainAndSaysWhatWentWrong) {
    App a;
    const ConnectorContextSource source({a.connector("a")}, kNow);
    ContextRef ref;
    ref.connector = QStringLiteral("a");
    ref.query = QString(81, u'q');
    a.answer = text(QStringLiteral("  the answer  "));
    const auto body = test::finish(source.read(ref, 12000, 0, CancelToken()));
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(body->text, QStringLiteral("the answer"));
    // A read gives the whole question in the title, where a search item cuts it after 80
    // characters.
    EXPECT_EQ(body->title, QStringLiteral("CRM a: ") + QString(81, u'q'));
    EXPECT_EQ(a.asked.back(), QString(81, u'q'));

    // The app's error text becomes part of the problem, cut from 170 to 160 characters and put
    // after the connector's name.
    a.answer = text(QString(170, u'e'), true);
    const auto flagged = test::finish(source.read(ref, 10, 0, CancelToken()));
    ASSERT_FALSE(flagged.has_value());
    EXPECT_EQ(std::get<ContextSourceProblem>(flagged.error()),
              ContextSourceProblem::failed(QStringLiteral("CRM a: ") + QString(160, u'e') + QStringLiteral("\u2026")));

    ContextRef removed = ref;
    removed.connector = QStringLiteral("gone");
    ContextRef noQuestion = ref;
    noQuestion.query.reset();
    // A connector that is gone and a ref without a question both count as not found.
    for (const ContextRef& bad : {removed, noQuestion}) {
        const auto read = test::finish(source.read(bad, 10, 0, CancelToken()));
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(std::get<ContextSourceProblem>(read.error()), ContextSourceProblem::notFound());
    }
}

} // namespace
} // namespace connector_context_source_test
} // namespace brx
