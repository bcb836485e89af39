/*
 * Checks readItem, which fetches an item's full text from its source and answers either with the
 * framed text or with a sentence that says why there is none, followed by what the index knows.
 * The fixture stores three items and puts a ContextLayer over them into the model. A test then
 * installs a ReadingSource with a prepared answer and calls read(). The source notes each request
 * in a list it shares with the fixture, so tests can check what was asked as well as what came
 * back.
 */
#include "context/ContextLayer.h"
#include "context/ContextReading.h"
#include "context/ContextStore.h"

#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedTimeZone.h"

#include <QFuture>
#include <QPromise>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <qcoro/qcorofuture.h>
#include <vector>

namespace brx {
namespace context_reading_test {
namespace {

using Source = ContextItem::Source;
using Answer = std::expected<ContextBody, ContextSourceError>;

// The ref is JSON text, an empty object by default. SetUp passes an empty string for the Gmail
// item, so that its reference has to be worked out from the key.
ContextItem item(const char* key, Source source, const char* ref = "{}") {
    ContextItem i;
    i.key = QString::fromUtf8(key);
    i.source = source;
    i.ref = QString::fromUtf8(ref);
    i.at = Timestamp::fromUnixSeconds(1'772'841'600); // 2026-03-07 UTC
    i.title = QStringLiteral("Budget plan");
    i.gist = QStringLiteral("the numbers");
    return i;
}

// The text has no line breaks, so in a framed answer it stays on one line whose length can be
// measured.
ContextBody body(qsizetype length) {
    ContextBody b;
    b.source = Source::gmail;
    b.text = QString(length, u'x');
    b.total = length;
    return b;
}

// A source whose reads give `answer` (none: never answer) and record what
// they were asked.
class ReadingSource : public ContextSource {
  public:
    struct Asked {
        ContextRef ref;
        qint64 limit;
        qint64 offset;
    };
    ReadingSource(Source id, std::optional<Answer> answer, std::shared_ptr<std::vector<Asked>> asked)
        : id_(id), answer_(std::move(answer)), asked_(std::move(asked)) {}
    Source id() const override { return id_; }
    Result<std::vector<ContextItem>> search(ContextQuery, CancelToken) const override {
        co_return std::vector<ContextItem>{};
    }
    // Notes the request before anything else, so that a read that is never answered is recorded
    // too.
    Result<ContextBody> read(ContextRef ref, qint64 limit, qint64 offset, CancelToken cancel) const override {
        asked_->push_back({ref, limit, offset});
        if (answer_) co_return *answer_;
        // The coroutine and the cancel callback both hold the promise. Without a prepared answer
        // the read waits on it, and only a cancel finishes it, which makes this a source that
        // hangs until it is given up on.
        auto stopped = std::make_shared<QPromise<void>>();
        QFuture<void> told = stopped->future();
        stopped->start();
        cancel.onCancel([stopped] { stopped->finish(); });
        co_await told;
        // The coroutine still has to return something after a cancel. This text doesn't reach the
        // reader, who is told that the source didn't answer in time.
        co_return std::unexpected(ContextSourceProblem::failed(QStringLiteral("stopped")));
    }

  private:
    Source id_;
    std::optional<Answer> answer_;
    std::shared_ptr<std::vector<Asked>> asked_;
};

class ContextReadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store = std::make_shared<ContextStore>(std::nullopt, ContextStore::kSaveDelay, world.clock);
        // Asserts that all three items were stored, since the later expectations mean nothing
        // without them.
        ASSERT_EQ(test::finish(store->write({item("gmail:me@x.com:t1", Source::gmail, ""),
                                              item("drive:me@x.com:f1", Source::drive),
                                              item("slack:T1:C1:1.0", Source::slack)})),
                  3);
        layer = std::make_shared<ContextLayer>(store);
        // The model and the fixture share one layer, so tests can swap its sources and look at its
        // notices while readItem works on the model.
        agentsState(model).contextLayer = layer;
    }
    // Replaces the whole list, so exactly one source is connected at a time and items of other
    // sources count as not connected.
    void source(Source id, std::optional<Answer> answer) {
        layer->sources = ContextSourceList{std::make_shared<ReadingSource>(id, std::move(answer), asked)};
    }
    // The helper gets the world's clock, the one the store was built with, so a read whose source
    // never answers still comes to an end.
    QString read(const QString& id, double offset = 0, double seconds = context::kReadSeconds) {
        return test::finishEndingDueWaits(context::readItem(model, id, offset, seconds), world.clock);
    }

    // The items' time is midnight UTC at the start of 2026-03-07. In a time zone west of UTC it
    // would be shown as 2026-03-06, and the expected sentences would not match.
    const test::ScopedTimeZone utc{"UTC"};
    test::ModelWorld world;
    // Has to be declared after world, whose environment it is built from, and before the reference
    // to the model it owns.
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    std::shared_ptr<ContextStore> store;
    std::shared_ptr<ContextLayer> layer;
    std::shared_ptr<std::vector<ReadingSource::Asked>> asked = std::make_shared<std::vector<ReadingSource::Asked>>();
};

// Starts with a space because it is appended to a sentence that ends in a full stop.
const QString kGmailFallback = QStringLiteral(
    " What Brenvix has of it:\n- [gmail:me@x.com:t1] Gmail \u00b7 2026-03-07 \u00b7 \u201cBudget plan\u201d \u2014 the numbers");

TEST_F(ContextReadingTest, EverySentenceOfAReadThatGivesNoText) {
    struct Row {
        const char* what;
        QString id;
        std::optional<Answer> answer;
        double seconds;
        QString text;
    };
    // The index keeps no text of Slack's.
    const QString slackFallback = QStringLiteral(
        " What Brenvix has of it:\n- [slack:T1:C1:1.0] Slack \u00b7 2026-03-07 \u00b7 \u201cSlack message\u201d\n"
        "Brenvix keeps only where it is, when, and who for Slack.");
    // An id of only white space counts as none. In the unknown id the outer spaces are trimmed,
    // the line break becomes a space and each "<" becomes "‹" before it is quoted. The hanging
    // source gets a limit of 0 seconds, so its wait is over at once. Where the item is known, the
    // sentence is followed by what the index has of it.
    const Row rows[] = {
        {"no id", QStringLiteral(" \n "), Answer(body(1)), 15,
         QStringLiteral("Send the id of an item from search_context or get_context.")},
        {"an unknown id, quoted", QStringLiteral(" no\n<<<pe "), Answer(body(1)), 15,
         QStringLiteral("Brenvix has no item \u201cno \u2039\u2039\u2039pe\u201d. Use an id from search_context or "
                        "get_context.")},
        {"no source for the item", QStringLiteral("drive:me@x.com:f1"), Answer(body(1)), 15,
         QStringLiteral("Google Drive isn't connected, so its full text can't be read. What Brenvix has of it:\n"
                        "- [drive:me@x.com:f1] Google Drive \u00b7 2026-03-07 \u00b7 \u201cBudget plan\u201d \u2014 "
                        "the numbers")},
        {"the source never answers", QStringLiteral("slack:T1:C1:1.0"), std::nullopt, 0,
         QStringLiteral("Slack didn't answer in time. Try read_item again in a moment.") + slackFallback},
        {"the source lost it", QStringLiteral("gmail:me@x.com:t1"),
         Answer(std::unexpected(ContextSourceError(ContextSourceProblem::notFound()))), 15,
         QStringLiteral("Gmail doesn't have it any more.") + kGmailFallback},
        {"the source failed", QStringLiteral("gmail:me@x.com:t1"),
         Answer(std::unexpected(ContextSourceError(ContextSourceProblem::failed(QStringLiteral("boom"))))), 15,
         QStringLiteral("Gmail couldn't be read (boom).") + kGmailFallback},
        {"not connected", QStringLiteral("gmail:me@x.com:t1"),
         Answer(std::unexpected(ContextSourceError(ContextSourceProblem::notConnected()))), 15,
         QStringLiteral("Gmail couldn't be read (Not connected.).") + kGmailFallback},
    };
    for (const Row& row : rows) {
        // The Drive row also gets the Gmail source, and that is what leaves Drive unconnected for
        // it.
        const Source id = row.id.startsWith(u"slack") ? Source::slack : Source::gmail;
        source(id, row.answer);
        EXPECT_EQ(read(row.id, 0, row.seconds).toStdString(), row.text.toStdString()) << row.what;
    }
}

// The reader sees the source's message with a full stop added, while the notice keeps it as it
// came. The second failure has a different message and must not replace the first notice.
TEST_F(ContextReadingTest, AReconnectSetsTheSourcesNoticeOnce) {
    const auto reconnect = [](const char* message) {
        return Answer(std::unexpected(
            ContextSourceError(ContextSourceProblem::needsReconnecting(QString::fromUtf8(message)))));
    };
    source(Source::gmail, reconnect("Gmail needs reconnecting"));
    EXPECT_EQ(read(QStringLiteral("gmail:me@x.com:t1")), QStringLiteral("Gmail needs reconnecting.") + kGmailFallback);
    source(Source::gmail, reconnect("Gmail still needs reconnecting"));
    (void)read(QStringLiteral("gmail:me@x.com:t1"));
    EXPECT_EQ(layer->notices(), (std::map<Source, QString>{{Source::gmail, QStringLiteral("Gmail needs reconnecting")}}));
}

TEST_F(ContextReadingTest, TheIndexedItemIsReadFromItsOffsetAtMostTwelveThousandCharacters) {
    // The remembered live result of the same key loses to the index.
    ContextResult live;
    live.key = QStringLiteral("gmail:me@x.com:t1");
    live.source = Source::drive;
    live.ref = QStringLiteral("{\"file\":\"f9\"}");
    // The remembered result names Drive as its source, and Drive is not installed here. Were it
    // used, the Gmail source would not be asked and the list of requests would stay empty.
    layer->remember({live});
    struct Row {
        double offset;
        qsizetype length;
        qint64 askedOffset;
        qsizetype framedLength;
    };
    // The source is free to return more than the limit, so the second row checks that 12001
    // characters are cut to 12000. Offsets are brought into range before they become integers: -5
    // and NaN turn into 0, and 1e300 into 1e15. Converting such a value directly would be
    // undefined, as it doesn't fit into a qint64.
    const Row rows[] = {
        {0, 12000, 0, 12000},
        {0, 12001, 0, 12000},
        {-5, 10, 0, 10},
        {std::numeric_limits<double>::quiet_NaN(), 10, 0, 10},
        {1e300, 10, qint64(1e15), 10},
    };
    for (const Row& row : rows) {
        // The list outlives each row's source, so it is emptied for the check that exactly one
        // request was made.
        asked->clear();
        source(Source::gmail, Answer(body(row.length)));
        const QStringList framed = read(QStringLiteral("  gmail:me@x.com:t1\n"), row.offset).split(u'\n');
        ASSERT_EQ(framed.size(), 6) << row.length;
        EXPECT_EQ(framed[0], QStringLiteral("Item gmail:me@x.com:t1 \u00b7 Gmail \u00b7 2026-03-07 \u00b7 \u201cBudget plan\u201d"));
        EXPECT_EQ(framed[3].size(), row.framedLength);
        ASSERT_EQ(asked->size(), 1u);
        EXPECT_EQ(asked->front().limit, 12000);
        EXPECT_EQ(asked->front().offset, row.askedOffset);
        // The stored ref is empty: the reference comes from the key.
        EXPECT_EQ(asked->front().ref.account, QStringLiteral("me@x.com"));
        EXPECT_EQ(asked->front().ref.thread, QStringLiteral("t1"));
    }
}

} // namespace
} // namespace context_reading_test
} // namespace brx
