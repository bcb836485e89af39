// The context tools' answering side: the deadline runner on the clock, and
// the search handler over the index, quitting and switched off.
#include "context/ContextToolAnswers.h"
#include "context/ContextLayer.h"
#include "context/ContextSources.h"
#include "context/ContextStore.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"
#include "state/Preferences.h"

#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPromise>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::contexttoolanswers {
namespace {

// An operation that answers after `seconds` on the fake clock, or never,
// and notes whether it was asked to stop.
struct Slow {
    Slow(test::FakeClock& clock, std::optional<double> seconds) : clock(clock), seconds(seconds) {}
    test::FakeClock& clock;
    std::optional<double> seconds;
    // Shared with the cancel callback, which holds its own copy, so setting the flag never depends
    // on this object still being there.
    std::shared_ptr<bool> cancelled = std::make_shared<bool>(false);
    QObject context;

    // The returned lambda captures this, and a coroutine lambda reaches its captures through the
    // lambda object. Both the Slow and the returned function therefore have to live as long as the
    // coroutine may still run.
    std::function<QCoro::Task<QString>(CancelToken)> operation() {
        return [this](CancelToken token) -> QCoro::Task<QString> {
            token.onCancel([flag = cancelled] { *flag = true; });
            // The timer callback and the coroutine share the promise. When no timer is set, the
            // coroutine's own copy keeps it alive; destroying an unfinished QPromise would cancel
            // its future and end a wait that is meant to last.
            auto waited = std::make_shared<QPromise<void>>();
            QFuture<void> done = waited->future();
            waited->start();
            // With no seconds given nothing ever finishes the promise, so the co_await below never
            // resumes. That is the "never" row.
            if (seconds) clock.callAfter(*seconds, &context, [waited] { waited->finish(); });
            co_await done;
            co_return QStringLiteral("the answer");
        };
    }
};

TEST(ContextToolAnswers, TheDeadlineGivesTheAnswerOrTheFallback) {
    struct Row {
        const char* what;
        std::optional<double> seconds;
        QString answer;
        double tookSeconds;
        bool cancelled;
    };
    // The clock moves in half seconds and the deadline falls at 20. An answer due at 20.5 is thus
    // one step late: the fallback comes at 20 and the operation is told to stop. The one-second
    // row must end without a cancellation.
    const Row rows[] = {
        {"in one second", 1, QStringLiteral("the answer"), 1, false},
        {"just after the deadline", 20.5, context::searchTookTooLongText(), 20, true},
        {"never", std::nullopt, context::searchTookTooLongText(), 20, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        test::FakeClock clock;
        Slow slow{clock, row.seconds};
        std::optional<QString> answer;
        // The task is moved into this coroutine's own frame, but the result is written through a
        // reference, so answer must outlive running. The lambda captures nothing, so nothing
        // dangles when it goes away.
        auto keep = [](QCoro::Task<QString> t, std::optional<QString>& out) -> QCoro::Task<> {
            out = co_await std::move(t);
        };
        // Taken before the task is started, because the elapsed time is measured from here.
        const double start = clock.continuousNow();
        QCoro::Task<> running =
            keep(context::bounded(clock, context::kToolDeadlineSeconds, context::searchTookTooLongText(),
                                  slow.operation()),
                 answer);
        // Events run first so that a resumed coroutine can store its answer. The second check
        // keeps the clock still once the answer is there; without it the elapsed time would read
        // half a second too long, 1.5 instead of 1 in the first row.
        while (!answer) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            if (!answer) clock.advance(0.5);
        }
        EXPECT_EQ(*answer, row.answer);
        EXPECT_DOUBLE_EQ(clock.continuousNow() - start, row.tookSeconds);
        // Gives anything still queued a turn before the flag is read, so a cancellation delivered
        // through the event loop is not missed.
        QCoreApplication::processEvents();
        EXPECT_EQ(*slow.cancelled, row.cancelled);
    }
}

TEST(ContextToolAnswers, TheSearchAnswersFromTheIndex) {
    test::ModelWorld world;
    auto model = makeModel(world.env());
    // Search runs under an agreement to share data.
    coreState(*model).mutatePrefs([](Preferences& p) {
        p.dataSharingAgreedAt = Timestamp{0};
        p.dataSharingVersion = 9;
    });
    auto store = std::make_shared<ContextStore>(std::nullopt, ContextStore::kSaveDelay, world.clock);
    agentsState(*model).contextLayer = std::make_shared<ContextLayer>(store);
    ContextItem item;
    item.key = QStringLiteral("card:1");
    item.source = ContextItem::Source::card;
    item.ref = QStringLiteral("{}");
    item.at = Timestamp::fromUnixSeconds(1.7e9);
    item.title = QStringLiteral("Pilot pricing for Corvane");
    // The searches below depend on this item being in the index, so the test stops here if the
    // write does not report one item.
    ASSERT_EQ(test::finish(store->write({item})), 1);

    // The handlers are made once and used for the rest of the test, after the preference has
    // changed and after the model is gone. They must look at the current state on each call and
    // not keep what they saw here.
    const context::ContextToolHandlers handlers = context::contextToolHandlers(model.get());
    ASSERT_TRUE(handlers.search);
    context::ContextSearchRequest request;
    request.query = QStringLiteral("pilot");
    const QString found = test::finish(handlers.search(request));
    // The lower-case query finds "Pilot" in the title. The answer repeats the query as sent and
    // lists the item under its key in square brackets.
    EXPECT_TRUE(found.startsWith(u"1 result for “pilot”.")) << found.toStdString();
    EXPECT_TRUE(found.contains(u"- [card:1] ")) << found.toStdString();
    request.query = QStringLiteral("nowhere");
    EXPECT_EQ(test::finish(handlers.search(request)), u"Nothing found for “nowhere”.");

    // Switched off while the answer was made: the turned-off text instead.
    coreState(*model).mutatePrefs([](Preferences& p) { p.contextSearch = false; });
    // The request still asks for "nowhere", so the turned-off text has to take the place of the
    // "Nothing found" answer just seen.
    EXPECT_EQ(test::finish(handlers.search(request)), context::contextSearchTurnedOffText());

    // The handlers were built from a raw pointer to this model. They have to notice that it is
    // gone and answer with a sentence, without touching it.
    model.reset();
    EXPECT_EQ(test::finish(handlers.search(request)), u"Brenvix is quitting.");
}


// A Gmail source that reads every item as the same short text, noting the
// offset it was asked for.
class OneTextSource : public ContextSource {
  public:
    // The test keeps the other reference to the vector, so it can read and clear the offsets while
    // the layer owns the source.
    explicit OneTextSource(std::shared_ptr<std::vector<qint64>> offsets) : offsets_(std::move(offsets)) {}
    ContextItem::Source id() const override { return ContextItem::Source::gmail; }
    // Finds nothing itself; the item that the test reads is written to the store directly.
    Result<std::vector<ContextItem>> search(ContextQuery, CancelToken) const override {
        co_return std::vector<ContextItem>{};
    }
    // Only the offset is looked at. The text comes back whole whatever the offset, and total is
    // its length, 19 characters.
    Result<ContextBody> read(ContextRef, qint64, qint64 offset, CancelToken) const override {
        offsets_->push_back(offset);
        ContextBody body;
        body.source = ContextItem::Source::gmail;
        body.title = QStringLiteral("Pilot pricing");
        body.text = QStringLiteral("The numbers are in.");
        body.offset = offset;
        body.total = 19;
        co_return body;
    }

  private:
    std::shared_ptr<std::vector<qint64>> offsets_;
};

TEST(ContextToolAnswers, TheDossierAndTheReaderAnswerThroughTheirHandlers) {
    test::ModelWorld world;
    auto model = makeModel(world.env());
    // Search runs under an agreement to share data.
    coreState(*model).mutatePrefs([](Preferences& p) {
        p.dataSharingAgreedAt = Timestamp{0};
        p.dataSharingVersion = 9;
    });
    auto store = std::make_shared<ContextStore>(std::nullopt, ContextStore::kSaveDelay, world.clock);
    auto layer = std::make_shared<ContextLayer>(store);
    auto offsets = std::make_shared<std::vector<qint64>>();
    // Replaces the layer's sources with this single Gmail one, so the offsets it notes are the
    // reads the handler passed on.
    layer->sources = ContextSourceList{std::make_shared<OneTextSource>(offsets)};
    agentsState(*model).contextLayer = layer;
    ContextItem item;
    item.key = QStringLiteral("gmail:me@x.com:t1");
    item.source = ContextItem::Source::gmail;
    item.ref = QString();
    item.at = Timestamp::fromUnixSeconds(1.7e9);
    item.title = QStringLiteral("Pilot pricing");
    ASSERT_EQ(test::finish(store->write({item})), 1);

    const context::ContextToolHandlers handlers = context::contextToolHandlers(model.get());
    ASSERT_TRUE(handlers.context);
    ASSERT_TRUE(handlers.read);
    // The store holds an item but no deal of this name. The answer names the kind and the name
    // that were asked for and points to the search tool.
    EXPECT_EQ(test::finish(handlers.context({QStringLiteral("Big one"), ContextEntity::Kind::deal})),
              u"Brenvix has no deal “Big one” yet. Try search_context.");

    struct Row {
        const char* what;
        context::ItemRead read;
        QString starts;
        std::vector<qint64> offsets;
    };
    // The offset 12 must reach the source unchanged. The second key is not in the index, so the
    // answer is a refusal and the source is not asked at all, which the empty list of offsets
    // shows.
    const Row rows[] = {
        {"found, from its offset", {QStringLiteral("gmail:me@x.com:t1"), 12},
         QStringLiteral("Item gmail:me@x.com:t1 · Gmail · "), {12}},
        {"not found", {QStringLiteral("gmail:me@x.com:nope"), 0},
         QStringLiteral("Brenvix has no item “gmail:me@x.com:nope”. Use an id from search_context or get_context."),
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The vector is shared by the rows. Without this the 12 of the first row would still be
        // there and the second row would fail.
        offsets->clear();
        const QString answer = test::finish(handlers.read(row.read));
        EXPECT_TRUE(answer.startsWith(row.starts)) << answer.toStdString();
        EXPECT_EQ(*offsets, row.offsets);
    }

    // Both remaining handlers must outlast the model as the search handler does. The key is one
    // that was found a moment ago, so only the model's end can explain the new answer.
    model.reset();
    EXPECT_EQ(test::finish(handlers.read({QStringLiteral("gmail:me@x.com:t1"), 0})), u"Brenvix is quitting.");
    EXPECT_EQ(test::finish(handlers.context({QStringLiteral("Ann"), ContextEntity::Kind::person})),
              u"Brenvix is quitting.");
}

} // namespace
} // namespace brx::contexttoolanswers
