#include "context/ContextLayer.h"
#include "context/ContextSearching.h"
#include "context/ContextStore.h"

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/JsonReader.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace context_searching_test {
namespace {

using Source = ContextItem::Source;
using Answer = std::expected<std::vector<ContextItem>, ContextSourceError>;

// All items share a title and a time, so a query for budget plan matches each of them and the key
// alone tells them apart.
ContextItem item(const char* key, Source source) {
    ContextItem i;
    i.key = QString::fromUtf8(key);
    i.source = source;
    i.ref = QStringLiteral("{}");
    i.at = Timestamp{800'000'000};
    i.title = QStringLiteral("Budget plan");
    return i;
}

// A live source that answers at once and records what it was asked.
class AnsweringSource : public ContextSource {
  public:
    // The list of queries is shared by all sources and the fixture, so a test can read what was
    // asked after handing the sources over.
    AnsweringSource(Source id, Answer answer, std::shared_ptr<std::vector<ContextQuery>> asked)
        : id_(id), answer_(std::move(answer)), asked_(std::move(asked)) {}
    Source id() const override { return id_; }
    // The method is const, but the list is reached through a pointer and can still grow. The
    // answer is returned as a copy, so the same source can be searched again.
    Result<std::vector<ContextItem>> search(ContextQuery query, CancelToken) const override {
        asked_->push_back(query);
        co_return answer_;
    }
    Result<ContextBody> read(ContextRef, qint64, qint64, CancelToken) const override {
        co_return std::unexpected(ContextSourceProblem::notFound());
    }

  private:
    Source id_;
    Answer answer_;
    std::shared_ptr<std::vector<ContextQuery>> asked_;
};

class ContextSearchingTest : public ::testing::Test {
  protected:
    // The order matters: the index is written before the layer is built on the store and placed in
    // the model, so a search finds the people and the known card from the start.
    void SetUp() override {
        // Search runs under an agreement to share data.
        coreState(model).mutatePrefs([](Preferences& p) {
            p.dataSharingAgreedAt = Timestamp{0};
            p.dataSharingVersion = 9;
        });
        store = std::make_shared<ContextStore>(std::nullopt, ContextStore::kSaveDelay, world.clock);
        // Seven people called Al, and one item also found live.
        ContextItem people = item("gmail:a:1", Source::gmail);
        // More people than an ambiguous name will list, all on one item, so that the limit on
        // candidates shows.
        for (int i = 1; i <= 7; ++i) {
            ContextParticipant p;
            p.name = QStringLiteral("Al Number%1").arg(i);
            p.email = QStringLiteral("al%1@acme.io").arg(i);
            people.participants.push_back(p);
        }
        // Both items must have been accepted. A fatal failure in SetUp makes GoogleTest skip the
        // test body, so no test runs on a half-filled index.
        ASSERT_EQ(test::finish(store->write({people, item("card:known", Source::card)})), 2);
        layer = std::make_shared<ContextLayer>(store);
        agentsState(model).contextLayer = layer;
    }
    // Replaces the former list whole. All new sources write to the same record of queries, which
    // isn't emptied here; a test that counts queries clears it first.
    void liveSources(std::vector<std::pair<Source, Answer>> answers) {
        ContextSourceList list;
        for (auto& [source, answer] : answers)
            list.push_back(std::make_shared<AnsweringSource>(source, std::move(answer), asked));
        layer->sources = std::move(list);
    }
    ContextSearchOutcome search(ContextSearchRequest request) {
        return test::finish(context::searchContext(model, std::move(request), context::kAgentSearchSeconds));
    }

    // Members are built in this order and destroyed in reverse. The model takes its environment
    // from the world and so must come after it, and the reference needs the owned model to exist.
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    std::shared_ptr<ContextStore> store;
    std::shared_ptr<ContextLayer> layer;
    std::shared_ptr<std::vector<ContextQuery>> asked = std::make_shared<std::vector<ContextQuery>>();
};

// A person or company in the request becomes the scope of the query, while the text goes on with
// its spaces and the limit unchanged. A blank person still takes precedence over the company and
// leaves no scope. The company name is trimmed: " Globex " gives the scope for Globex.
TEST_F(ContextSearchingTest, TheNamedPersonOrCompanyNarrowsTheSearch) {
    liveSources({{Source::slack, Answer(std::vector<ContextItem>{})}});
    ContextQuery::Scope globex;
    globex.kind = ContextQuery::Scope::Kind::company;
    globex.name = QStringLiteral("Globex");
    struct Row {
        const char* what;
        std::optional<QString> person;
        std::optional<QString> company;
        std::optional<ContextQuery::Scope> scope;
    };
    const Row rows[] = {
        {"neither", std::nullopt, std::nullopt, std::nullopt},
        {"a blank person beats the company", QStringLiteral(" \n "), QStringLiteral("Globex"), std::nullopt},
        {"an unknown company by its name alone", std::nullopt, QStringLiteral(" Globex "),
         ContextQuery::Scope::forText(QStringLiteral("Globex"), ContextQuery::Scope::Kind::company)},
    };
    for (const Row& row : rows) {
        // Without this, queries from earlier rows would add up and the count of one would fail
        // from the second row on.
        asked->clear();
        ContextSearchRequest request;
        request.query = QStringLiteral(" budget ");
        request.person = row.person;
        request.company = row.company;
        request.limit = 7;
        const ContextSearchOutcome outcome = search(request);
        ASSERT_EQ(asked->size(), 1u) << row.what;
        EXPECT_EQ(asked->front().scope, row.scope) << row.what;
        EXPECT_EQ(asked->front().text, QStringLiteral(" budget ")) << row.what;
        EXPECT_EQ(asked->front().limit, 7) << row.what;
        // The source returned no items and still counts as answered; being empty is not a failure.
        EXPECT_EQ(outcome.answered, std::vector<Source>{Source::slack}) << row.what;
    }

    asked->clear();
    ContextSearchRequest al;
    al.person = QStringLiteral("al");
    const ContextSearchOutcome ambiguous = search(al);
    // Seven people match al but six candidates are returned. With more than one match no search is
    // made: there are no results, and the source was never asked.
    EXPECT_EQ(ambiguous.candidates.size(), 6u);
    EXPECT_TRUE(ambiguous.results.empty());
    EXPECT_TRUE(ambiguous.answered.empty());
    EXPECT_TRUE(asked->empty());
}

// Two searches give alike outcomes, with the preference first on and then off. What changes is
// what the layer keeps afterwards: nothing is remembered or noted while search is not allowed.
TEST_F(ContextSearchingTest, NoticesAndLiveOnlyResultsAreKeptOnlyWhileSearchIsAllowed) {
    // One source succeeds with an item of its own and one that is also in the index; the other two
    // fail and ask for reconnecting. The key varies so that the second search has a live item the
    // index hasn't seen.
    const auto answers = [](const char* liveKey) {
        return std::vector<std::pair<Source, Answer>>{
            {Source::gmail, Answer(std::vector<ContextItem>{item(liveKey, Source::gmail), item("card:known", Source::card)})},
            {Source::slack, Answer(std::unexpected(ContextSourceError(ContextSourceProblem::needsReconnecting(
                                QStringLiteral("Slack search needs reconnecting")))))},
            {Source::drive, Answer(std::unexpected(ContextSourceError(ContextSourceProblem::needsReconnecting(
                                QStringLiteral("Drive needs reconnecting")))))}};
    };
    ContextSearchRequest request;
    request.query = QStringLiteral("budget plan");

    liveSources(answers("gmail:live:1"));
    // Placed before the search, so the test can tell whether the failure reported by Slack
    // overwrites a notice that is already there.
    layer->addNotice(QStringLiteral("Connect Slack again"), Source::slack);
    const ContextSearchOutcome shown = search(request);
    // The three are the two indexed items and the new live one; card:known came from both sides
    // and counts once.
    EXPECT_EQ(shown.results.size(), 3u);
    EXPECT_EQ(shown.reconnect.size(), 2u);
    // card:known is left out because the index already holds it; the remembered order is for
    // results that were live only.
    EXPECT_EQ(layer->rememberedOrder(), std::vector<QString>{QStringLiteral("gmail:live:1")});
    // Slack keeps its earlier notice and Drive, which had none, gets the text of its failure.
    EXPECT_EQ(layer->notices(), (std::map<Source, QString>{{Source::slack, QStringLiteral("Connect Slack again")},
                                                            {Source::drive, QStringLiteral("Drive needs reconnecting")}}));

    coreState(model).mutatePrefs([](Preferences& p) { p.contextSearch = false; });
    liveSources(answers("gmail:live:2"));
    // Empties the layer first, so the checks at the end speak of the second search alone.
    layer->clear();
    // Turning the preference off doesn't stop this search. It finds the two items from SetUp,
    // gmail:live:1 from the first search and gmail:live:2, four in all, and still reports both
    // failures.
    const ContextSearchOutcome hidden = search(request);
    // The first search's live record is in the index by now.
    EXPECT_EQ(hidden.results.size(), 4u);
    EXPECT_EQ(hidden.reconnect.size(), 2u);
    EXPECT_TRUE(layer->rememberedOrder().empty());
    EXPECT_TRUE(layer->notices().empty());
}

} // namespace
} // namespace context_searching_test
} // namespace brx
