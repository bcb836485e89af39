// One batch of a graph push: the second send of facts the service turned
// away for their time, and the service's clock.

#include "service/GraphBatch.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "model/ModelParts.h"
#include "model/records/PeopleBook.h"

#include "foundation/Iso8601.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"

#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <QJsonArray>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;

// Runs one batch of a graph push against a scripted HTTP server and checks three things: the facts
// posted, the result returned and the clock offset kept in the model. The fixture pins the model's
// clock, so the "now" in a reply gives an exact offset. A test scripts its replies with answer,
// runs send to its end, then reads the recorded posts through sentFacts. The last two tests make
// no request: one hands service times straight to noteServiceClock, the other checks how a list of
// facts is cut into batches.
const QString kGraph = QStringLiteral("/brenvix/api/graph");

struct GraphBatch : ::testing::Test {
    test::ServedModelWithSecrets w;
    // Refers into w, so w must stay declared first: members are initialised in declaration order.
    AppModel& model = *w.model;
    const Timestamp now{800000000};

    GraphBatch() { test::setNow(model, now); }

    // Facts differ in their id alone and share the stamp now, so a corrected time is now plus the
    // offset.
    GraphFact fact(const char* id) {
        return GraphFact{QStringLiteral("loop"), QString::fromLatin1(id), std::nullopt, JSONValue::object({}),
                         std::nullopt, now, QStringLiteral("D")};
    }
    // Answers the pushes in turn with `answers` (the last one repeats).
    void answer(std::vector<FakeHttpServer::Reply> answers) {
        // The handler outlives this call, so it shares ownership of the queue. The pointer also
        // lets a non-mutable lambda remove replies.
        auto left = std::make_shared<std::vector<FakeHttpServer::Reply>>(std::move(answers));
        w.server.on("POST", kGraph, [left](const FakeHttpServer::Request&) {
            FakeHttpServer::Reply r = left->front();
            // The last reply is kept so that front() stays valid for further posts. For the same
            // reason answers must hold at least one reply.
            if (left->size() > 1)
                left->erase(left->begin());
            return r;
        });
    }
    BrenvixServer::Result<service::GraphBatchResult> send(std::vector<GraphFact> facts) {
        return test::finish(service::sendGraphBatch(
            model, std::move(facts), sourcesState(model).brenvixServer, QStringLiteral("TOKEN")));
    }
    // push counts from 0, and posts to other paths are skipped. at() throws if fewer pushes were
    // made.
    QJsonArray sentFacts(std::size_t push) const {
        std::vector<const FakeHttpServer::Request*> posts;
        for (const auto& r : w.server.requests())
            if (r.path == kGraph)
                posts.push_back(&r);
        return posts.at(push)->json().value("facts").toArray();
    }
    QByteArray iso(Timestamp t) const { return formatISO8601Date(t).toUtf8(); }
};

TEST_F(GraphBatch, ClockRejectionsAreSentOnceMoreRestamped) {
    const QByteArray behind = iso(now - 400);
    // a and b are refused for their time, c for its size, and d is not named, so it counts as
    // taken.
    answer({FakeHttpServer::Reply::json(200, R"({"rejected":3,"now":")" + behind + R"(","rejectedFacts":[)"
                                                 R"({"kind":"loop","id":"a","reason":"clock"},)"
                                                 R"({"kind":"loop","id":"b","reason":"clock"},)"
                                                 R"({"kind":"loop","id":"c","reason":"too big"}]})"),
            FakeHttpServer::Reply::json(200, R"({"rejected":0,"now":")" + behind + R"("})")});
    const auto result = send({fact("a"), fact("b"), fact("c"), fact("d")});
    ASSERT_TRUE(result.has_value()) << describe(result.error()).toStdString();
    // Of the three rejections, a and b pass on the second send, which leaves a count of 1 and c as
    // the one named fact.
    EXPECT_EQ(*result, (service::GraphBatchResult{1, {}, {"loop|c"}, false}));
    EXPECT_EQ(w.server.count(kGraph), 2);
    const QJsonArray again = sentFacts(1);
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again[0].toObject().value("id").toString(), "a");
    EXPECT_EQ(again[1].toObject().value("id").toString(), "b");
    // The new stamp is now + (-400), which is exactly the service's own time.
    EXPECT_EQ(again[0].toObject().value("updatedAt").toString().toUtf8(), behind);
    EXPECT_EQ(syncState(model).graphClockOffset, -400);
    EXPECT_TRUE(syncState(model).macClockAhead());
}

TEST_F(GraphBatch, WithoutTheServicesTimeNothingIsSentAgain) {
    // This reply has no "now", so there is nothing to correct a's stamp with.
    answer({FakeHttpServer::Reply::json(200, R"({"rejected":2,"rejectedFacts":[{"kind":"loop","id":"a","reason":"clock"}]})")});
    const auto result = send({fact("a"), fact("b")});
    ASSERT_TRUE(result.has_value());
    // The count stays at the service's 2 although one fact is named. Here a is in both lists,
    // while c in the test above, refused for its size, was in the second alone.
    EXPECT_EQ(*result, (service::GraphBatchResult{2, {"loop|a"}, {"loop|a"}, true}));
    EXPECT_EQ(w.server.count(kGraph), 1);
    EXPECT_FALSE(syncState(model).graphClockOffset);
}

// The corrected time must be strictly later than the service's copy: a has now + 10 against now +
// 5 and goes again, b has now + 10 against now + 10 and does not.
TEST_F(GraphBatch, StaleFactsGoAgainOnlyWhenTheirCorrectedTimeIsLater) {
    // The service runs 10 s ahead: a fact stamped now becomes now + 10.
    answer({FakeHttpServer::Reply::json(200, R"({"now":")" + iso(now + 10) + R"(","staleFacts":[)"
                                                 R"({"kind":"loop","id":"a","updatedAt":")" + iso(now + 5) + R"("},)"
                                                 R"({"kind":"loop","id":"b","updatedAt":")" + iso(now + 10) + R"("}]})"),
            FakeHttpServer::Reply::json(200, "{}")});
    const auto result = send({fact("a"), fact("b")});
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(w.server.count(kGraph), 2);
    const QJsonArray again = sentFacts(1);
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].toObject().value("id").toString(), "a");
    EXPECT_EQ(syncState(model).graphClockOffset, 10);
    EXPECT_FALSE(syncState(model).macClockAhead());
}

TEST_F(GraphBatch, AFailedSecondSendFailsTheCall) {
    // The service's time equals the model's, so the offset is 0. The clock rejection still causes
    // a second send, whose 500 fails the whole call although the first send got its answer.
    answer({FakeHttpServer::Reply::json(200, R"({"rejected":1,"now":")" + iso(now) + R"(","rejectedFacts":[{"kind":"loop","id":"a","reason":"clock"}]})"),
            FakeHttpServer::Reply::json(500, "{}")});
    EXPECT_FALSE(send({fact("a")}).has_value());
}

TEST_F(GraphBatch, TheClockRunsAheadPastFiveMinutes) {
    // The limit itself is allowed: 300 s is not ahead, 301 s is. The row with 0 comes last because
    // the check after the loop relies on the offset it leaves.
    for (const auto& [behind, ahead] : {std::pair{300.0, false}, std::pair{301.0, true}, std::pair{0.0, false}}) {
        GraphPushAnswer a;
        a.now = now - behind;
        service::noteServiceClock(model, a);
        EXPECT_EQ(syncState(model).macClockAhead(), ahead) << behind;
    }
    // An answer without a time leaves the stored offset as it was instead of clearing it.
    service::noteServiceClock(model, GraphPushAnswer{});
    EXPECT_EQ(syncState(model).graphClockOffset, 0);
}

TEST(GraphBatches, AtMostFiveHundredFactsAndAMillionBytes) {
    const auto facts = [](int n, qsizetype bodyBytes) {
        std::vector<GraphFact> out;
        for (int i = 0; i < n; ++i) {
            GraphFact f;
            f.kind = QStringLiteral("loop");
            f.id = QString::number(i);
            // "…" in quotes: bodyBytes bytes in all.
            f.body = JSONValue::string(QString(bodyBytes - 2, u'x'));
            out.push_back(std::move(f));
        }
        return out;
    };
    struct Row {
        const char* name;
        int facts;
        qsizetype bodyBytes;
        std::vector<std::size_t> sizes;
    };
    // The two rows around the limit fix the cost per fact at 300 bytes: 2 x (499700 + 300) is
    // exactly 1000000 and fits, while 2 x (499701 + 300) is 1000002 and splits. A fact too big for
    // the limit still gets a batch of its own.
    const Row rows[] = {
        {"none", 0, 10, {}},
        {"501 small facts", 501, 10, {500, 1}},
        {"600 KB bodies", 3, 600000, {1, 1, 1}},
        {"exactly a million with the per-fact cost", 2, 499700, {2}},
        {"a byte over", 2, 499701, {1, 1}},
        {"one fact over a million", 1, 1200000, {1}},
    };
    for (const Row& row : rows) {
        const auto batches = service::graphBatches(facts(row.facts, row.bodyBytes));
        std::vector<std::size_t> sizes;
        for (const auto& b : batches)
            sizes.push_back(b.size());
        EXPECT_EQ(sizes, row.sizes) << row.name;
        // The last id shows that the tail of the list was not lost. The row without facts has no
        // batch to look into.
        if (!batches.empty()) {
            EXPECT_EQ(batches.back().back().id, QString::number(row.facts - 1)) << row.name;
        }
    }
}

} // namespace
} // namespace brx
