/*
 * Tests the walk that brings an account's older Gmail messages into the context index. A run lists
 * pages of message refs, queues one ref a thread, fetches their headers in batches and writes them
 * to the store. What is left to do is kept in a cursor, so many tests run the walk twice to see
 * where it goes on. Most use a scripted reader, pauses that return at once and a fixed clock; the
 * last goes through the Gmail client to a fake HTTP server. Account addresses are lower-cased in
 * cursors and index keys.
 */
#include "context/ContextBackfill.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/EmailMessage.h"
#include "foundation/LocalCipher.h"
#include "tests/context/IndexedModel.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/Files.h"
#include "tests/support/MailboxModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

// The readers a backfill run asks for, counted in `runs`: none is given, so
// the run ends at once and leaves the table.
std::function<std::shared_ptr<ContextMailReader>(const QString&)> countingNoReader(int& runs) {
    // Holds `runs` by reference, so the counter has to live as long as the function may be called.
    return [&runs](const QString&) {
        ++runs;
        return std::shared_ptr<ContextMailReader>();
    };
}

using test::finish;
using Page = ContextMailReader::Page;
using Ref = GmailBackfillCursor::Ref;

// The code decides what the walk does: the tests use 400 for a refused listing token, 404 for a
// message that is gone and 500 for a failure worth another try.
RequestError status(int code) {
    APIError e;
    e.kind = APIError::Kind::http;
    e.service = QStringLiteral("Google");
    e.status = code;
    return e;
}

// Answers the listing page by page and every message with its thread's
// subject, except the ids it is told to fail; records what it was asked.
class FakeReader final : public ContextMailReader {
  public:
    // Used up from the front, one for each listing; once it is empty, the answer is an empty page
    // without a next token, which ends the listing.
    std::deque<std::expected<Page, RequestError>> pages;
    // Message id to HTTP status. An entry is not used up, so the id fails until the test clears
    // it.
    std::map<QString, int> failing;
    // One entry for each listing request, with nullopt for one that starts at the beginning; its
    // size is the number of requests made.
    std::vector<std::optional<QString>> tokensAsked;
    std::vector<QString> idsAsked;

    QCoro::Task<std::expected<Page, RequestError>> listMessages(QString, int, std::optional<QString> token) override {
        tokensAsked.push_back(token);
        if (pages.empty()) co_return Page{};
        std::expected<Page, RequestError> page = pages.front();
        pages.pop_front();
        co_return page;
    }
    // The id is noted before the failure is looked up, so fetches that fail are in `idsAsked` too.
    QCoro::Task<std::expected<EmailMessage, RequestError>> messageMetadata(QString id) override {
        idsAsked.push_back(id);
        if (auto f = failing.find(id); f != failing.end()) co_return std::unexpected(status(f->second));
        EmailMessage m;
        m.id = id;
        // Has to follow the same pattern as ref() below, or the fetched message would belong to
        // another thread than the listed one.
        m.threadId = QStringLiteral("thread-") + id;
        m.subject = id;
        co_return m;
    }
};

Page page(std::vector<Ref> refs, std::optional<QString> next) { return Page{std::move(refs), std::move(next)}; }
Ref ref(const QString& id) { return {id, QStringLiteral("thread-") + id}; }

class ContextBackfillTest : public test::IndexedModel {
  protected:
    void SetUp() override {
        // Comes first: the lines after it use the index and the model that the base class
        // provides.
        IndexedModel::SetUp();
        // A walk goes on only while this is set; clearing it in the middle of a run is how a test
        // stops one.
        index_->running = true;
        // Returns at once, so the walk's waits take no time in the tests.
        index_->pause = [](double) -> QCoro::Task<> { co_return; };
        // Looks up `reader_` anew on each call, so a test can put in a fresh FakeReader without
        // setting this again.
        index_->mailReader = [this](const QString&) { return reader_; };
        sourcesState(*model_).setGoogleAccounts({test::googleAccount(QStringLiteral("Me@X.com"))});
        coreState(*model_).exactNow = kNow;
    }
    // Calls the walk itself and not startGmailBackfills, which first decides whether an account
    // gets a run at all.
    void run() {
        finish(context::backfillGmail(*model_, QStringLiteral("Me@X.com"), TaskHandle()));
        settle();
    }
    // value() throws if no cursor is saved, so a missing one fails the test instead of passing for
    // an empty one.
    GmailBackfillCursor cursor() { return context::backfillCursor(*model_, QStringLiteral("me@x.com")).value(); }

    static constexpr Timestamp kNow{800000000};
    std::shared_ptr<FakeReader> reader_ = std::make_shared<FakeReader>();
};

// Message a2 is in the same thread as a, so it is not fetched: three refs on the page lead to two
// requests.
TEST_F(ContextBackfillTest, ANewAccountWalksNinetyDaysBackOneRefAThread) {
    reader_->pages = {page({ref(QStringLiteral("a")), {QStringLiteral("a2"), QStringLiteral("thread-a")}, ref(QStringLiteral("b"))},
                           std::nullopt)};
    run();
    EXPECT_EQ(reader_->tokensAsked, (std::vector<std::optional<QString>>{std::nullopt}));
    EXPECT_EQ(reader_->idsAsked, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    const GmailBackfillCursor c = cursor();
    // 7776000 seconds are 90 days of 86400 seconds.
    EXPECT_EQ(c.since, kNow - 7776000);
    EXPECT_TRUE(c.listedAll);
    EXPECT_TRUE(c.done);
    EXPECT_EQ(c.threads, (TextList{QStringLiteral("thread-a"), QStringLiteral("thread-b")}));
    EXPECT_TRUE(holds(QStringLiteral("gmail:me@x.com:thread-a")));
    EXPECT_TRUE(context::backfillQuery(c).startsWith(QStringLiteral("after:")));
}

// Both cases are ways in which a listing could go on for ever. The walk gives up for a day
// instead, and the messages listed until then are still fetched.
TEST_F(ContextBackfillTest, TheListingRestsADayAfterARepeatedTokenOrAThirdRefusal) {
    struct Case {
        const char* name;
        std::vector<std::expected<Page, RequestError>> pages;
        std::size_t listings;
    };
    // In the first case the third page hands out p1 again, which ends the listing after 3
    // requests. In the second, three pages that give p1 are each followed by a 400; two refusals
    // are put up with and the third brings the rest, after 6 requests.
    const std::vector<Case> cases = {
        {"a token sent twice",
         {page({ref(QStringLiteral("a"))}, QStringLiteral("p1")), page({ref(QStringLiteral("b"))}, QStringLiteral("p2")),
          page({ref(QStringLiteral("c"))}, QStringLiteral("p1"))},
         3},
        {"three refusals of a token",
         {page({ref(QStringLiteral("a"))}, QStringLiteral("p1")), std::unexpected(status(400)),
          page({}, QStringLiteral("p1")), std::unexpected(status(400)), page({}, QStringLiteral("p1")),
          std::unexpected(status(400))},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context::setBackfillCursor(*model_, std::nullopt, QStringLiteral("me@x.com"));
        // Both cases list message a. Without emptying the store, its thread would already be
        // indexed when the second case begins.
        finish(store_->erase());
        reader_ = std::make_shared<FakeReader>();
        reader_->pages.assign(c.pages.begin(), c.pages.end());
        run();
        EXPECT_EQ(reader_->tokensAsked.size(), c.listings);
        const GmailBackfillCursor after = cursor();
        // One day after the fixed clock. The page token is dropped as well, so the listing does
        // not take up the token that led nowhere.
        EXPECT_EQ(after.retryAfter, std::optional(kNow + 86400));
        EXPECT_FALSE(after.pageToken);
        EXPECT_FALSE(after.done);
        EXPECT_TRUE(after.queued.empty());
        // Resting: the next run asks nothing.
        run();
        EXPECT_EQ(reader_->tokensAsked.size(), c.listings);
    }
}

// The first 38 pages each bring a new message, m0 to m37. The 39th only repeats m0, so there are
// 38 threads. Its token p-last is not followed: there is no 40th request, and the listing rests
// for a day.
TEST_F(ContextBackfillTest, ARunSpendsThirtyNinePagesAndRestsWhenTheLastBroughtNothing) {
    for (int i = 0; i < 38; ++i)
        reader_->pages.push_back(page({ref(QStringLiteral("m%1").arg(i))}, QStringLiteral("p%1").arg(i)));
    reader_->pages.push_back(page({ref(QStringLiteral("m0"))}, QStringLiteral("p-last")));
    run();
    EXPECT_EQ(reader_->tokensAsked.size(), 39u);
    const GmailBackfillCursor c = cursor();
    EXPECT_FALSE(c.pageToken);
    EXPECT_EQ(c.retryAfter, std::optional(kNow + 86400));
    EXPECT_EQ(c.threads.size(), 38u);
}

// A message id becomes part of the request path, so one with slashes and dots would address
// something else. Such a ref is dropped for good and not kept for another try, which the empty
// queue shows.
TEST_F(ContextBackfillTest, AnIdThatIsNoPlainIdMakesNoRequest) {
    reader_->pages = {page({{QStringLiteral("../threads/x"), QStringLiteral("t1")}, ref(QStringLiteral("ok"))}, std::nullopt)};
    run();
    EXPECT_EQ(reader_->idsAsked, std::vector<QString>{QStringLiteral("ok")});
    EXPECT_TRUE(cursor().queued.empty());
}

// A 404 means that the message no longer exists, so its ref is dropped and the walk goes on. A 500
// may pass, so the run ends there with that ref still at the head: of a, gone, bad and d, the
// queue keeps bad and d, while a is already written.
TEST_F(ContextBackfillTest, AFailedFetchKeepsItsRefFirstAndTheBatchBeforeItIsWritten) {
    reader_->pages = {page({ref(QStringLiteral("a")), ref(QStringLiteral("gone")), ref(QStringLiteral("bad")),
                            ref(QStringLiteral("d"))},
                           std::nullopt)};
    reader_->failing = {{QStringLiteral("gone"), 404}, {QStringLiteral("bad"), 500}};
    run();
    const GmailBackfillCursor c = cursor();
    ASSERT_EQ(c.queued.size(), 2u);
    EXPECT_EQ(c.queued[0].id, QStringLiteral("bad"));
    EXPECT_TRUE(holds(QStringLiteral("gmail:me@x.com:thread-a")));
    EXPECT_FALSE(c.done);
    // The next run starts with it; a thread already indexed is not fetched.
    reader_->failing.clear();
    // Cleared so that the list shows the second run alone; a is missing from it because its thread
    // is in the index.
    reader_->idsAsked.clear();
    run();
    EXPECT_EQ(reader_->idsAsked, (std::vector<QString>{QStringLiteral("bad"), QStringLiteral("d")}));
    EXPECT_TRUE(cursor().done);
}

TEST_F(ContextBackfillTest, AStoppedRunSavesNothingOfItsBatch) {
    reader_->pages = {page({ref(QStringLiteral("a")), ref(QStringLiteral("b"))}, std::nullopt)};
    // One message a batch puts a and b into separate batches with a pause between them.
    index_->batchSize = 1;
    int pauses = 0;
    // The run is stopped during the pause after its first batch.
    index_->pause = [this, &pauses](double) -> QCoro::Task<> {
        // The first pause comes after the page was listed, the second after the batch with a, so
        // the run ends before b is asked for.
        if (++pauses == 2) index_->running = false;
        co_return;
    };
    run();
    EXPECT_EQ(reader_->idsAsked, std::vector<QString>{QStringLiteral("a")});
    // Only b is left: a was dealt with before the stop and has gone from the queue.
    EXPECT_EQ(cursor().queued.size(), 1u);
    index_->running = true;
    index_->pause = [](double) -> QCoro::Task<> { co_return; };
    // The run goes on from the saved queue, so a is not asked for a second time.
    run();
    EXPECT_EQ(reader_->idsAsked, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
}

// The walk gives way to the app's own mail reading between its steps; a
// batch under way is fetched to its end.
TEST_F(ContextBackfillTest, TheAppReadingMailHoldsTheNextStepNotTheBatchUnderWay) {
    reader_->pages = {page({ref(QStringLiteral("a")), ref(QStringLiteral("b"))}, std::nullopt)};
    std::vector<double> pauses;
    // Notes the length of each wait, since that is how a wait for the app's own reading is told
    // from the walk's usual pause.
    index_->pause = [this, &pauses](double seconds) -> QCoro::Task<> {
        pauses.push_back(seconds);
        // The app's read ends during the first wait for it.
        if (seconds == context::kBackfillBusyPause) sourcesState(*model_).setSyncing(false);
        co_return;
    };
    // Passes everything on to the FakeReader, but marks the app as syncing on each message fetch,
    // so the app gets busy in the middle of a batch.
    struct Reader final : ContextMailReader {
        std::shared_ptr<FakeReader> inner;
        AppModel* model;
        QCoro::Task<std::expected<Page, RequestError>> listMessages(QString q, int n,
                                                                    std::optional<QString> token) override {
            // Not a coroutine itself: it hands on the inner reader's task, and the arguments move
            // along with it.
            return inner->listMessages(std::move(q), n, std::move(token));
        }
        QCoro::Task<std::expected<EmailMessage, RequestError>> messageMetadata(QString id) override {
            // The app starts reading its mail once the first one was asked for.
            sourcesState(*model).setSyncing(true);
            return inner->messageMetadata(std::move(id));
        }
    };
    auto reader = std::make_shared<Reader>();
    reader->inner = reader_;
    reader->model = model_.get();
    index_->mailReader = [reader](const QString&) { return reader; };
    run();
    // b is fetched although syncing began with a, as both belong to one batch.
    EXPECT_EQ(reader_->idsAsked, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    // After the page and after the batch; then the next step waits once.
    EXPECT_EQ(pauses, (std::vector<double>{context::kBackfillPause, context::kBackfillPause,
                                           context::kBackfillBusyPause}));
    EXPECT_TRUE(cursor().done);
}

// The cursor says the walk is done, but the emptied index no longer holds what it had found.
// Keeping the cursor would leave the old mail out for good, so the store's signal has to clear it.
TEST_F(ContextBackfillTest, AFreshStartOfTheIndexStartsTheWalkAgain) {
    GmailBackfillCursor done;
    done.done = true;
    context::setBackfillCursor(*model_, done, QStringLiteral("me@x.com"));
    Q_EMIT store_->startedOver();
    // Lets a handler that is queued on the event loop run before the cursor is looked at.
    QCoreApplication::processEvents();
    EXPECT_FALSE(context::backfillCursor(*model_, QStringLiteral("me@x.com")));
    reader_->pages = {page({ref(QStringLiteral("a"))}, std::nullopt)};
    run();
    EXPECT_EQ(cursor().since, kNow - 7776000);
    EXPECT_EQ(reader_->idsAsked, std::vector<QString>{QStringLiteral("a")});
}

// A start whose key comes late: cursors whose file waits for it are not
// taken for none (which would walk the 90 days again and write over them);
// once the keyring answers they are read as they were saved.
TEST_F(ContextBackfillTest, CursorsThatWaitForTheKeyAreNotTakenForNone) {
    test::FakeSecretStore keys;
    keys.install();
    // The key is cached for the whole process; without this reset the old one would be used and
    // the new store not asked.
    LocalCipher::resetKeyCacheForTesting();
    // Drops the key again on every way out, a failed ASSERT included, so that later tests do not
    // work with a key from this test's store.
    const auto forget = qScopeGuard([] { LocalCipher::resetKeyCacheForTesting(); });
    QTemporaryDir dir;
    // With a path set, cursors are also saved to a file. The reset below drops those in memory, so
    // they have to come from that file.
    index_->cursorsPath = dir.filePath(QString::fromLatin1(context::kBackfillFileName));
    index_->cursors.reset();
    GmailBackfillCursor done;
    done.since = kNow - 7776000;
    done.done = true;
    context::setBackfillCursor(*model_, done, QStringLiteral("me@x.com"));
    // The bytes as written, kept to show later that nothing has touched the file.
    const QByteArray sealed = test::contents(*index_->cursorsPath);
    ASSERT_FALSE(sealed.isEmpty());

    index_->cursors.reset(); // a new run, with the keyring locked
    LocalCipher::resetKeyCacheForTesting();
    keys.setUnavailable(true);
    sourcesState(*model_).setGoogleAccounts({test::googleAccount(QStringLiteral("Me@X.com"), true)});
    int runs = 0;
    index_->mailReader = countingNoReader(runs);
    // The cursor cannot be read yet, so it is unknown whether this account has work left; no run
    // may start on that.
    context::startGmailBackfills(*model_);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(context::backfillCursor(*model_, QStringLiteral("me@x.com")));
    // A change made while the file is still unread must not reach the disk, where it would replace
    // cursors nobody has seen yet.
    context::setBackfillCursor(*model_, std::nullopt, QStringLiteral("me@x.com"));
    EXPECT_EQ(test::contents(*index_->cursorsPath), sealed);

    keys.setUnavailable(false);
    // The keyring answers again, but the cipher has to be told to ask it once more.
    LocalCipher::askAgain();
    context::startGmailBackfills(*model_);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "its walk is done";
    ASSERT_TRUE(context::backfillCursor(*model_, QStringLiteral("me@x.com")));
    // Equal to what was first saved, so the clearing tried while the key was missing has left no
    // trace.
    EXPECT_EQ(*context::backfillCursor(*model_, QStringLiteral("me@x.com")), done);
}

// Checks who gets a run: an account without a cursor or with its rest over does, one that is done,
// still resting or in demo mode does not.
TEST_F(ContextBackfillTest, AnAccountGetsABackfillOnlyWithWorkLeftAndNotInDemoMode) {
    struct Case {
        const char* name;
        bool done;
        std::optional<double> retryIn;
        bool demo;
        bool starts;
    };
    sourcesState(*model_).setGoogleAccounts({test::googleAccount(QStringLiteral("Me@X.com"), true)});
    // retryIn counts seconds from kNow. At 1 the account still rests; at 0 the moment has come and
    // the run starts, so the edge itself counts as rested.
    for (const Case& c : {Case{"new", false, std::nullopt, false, true}, Case{"done", true, std::nullopt, false, false},
                          Case{"resting a second more", false, 1, false, false},
                          Case{"rested", false, 0, false, true}, Case{"demo mode", false, std::nullopt, true, false}}) {
        SCOPED_TRACE(c.name);
        // Keeps an entry from an earlier case from being taken for a run that is still going.
        index_->backfills.clear();
        std::optional<GmailBackfillCursor> cursor;
        if (c.done || c.retryIn) {
            cursor.emplace();
            cursor->done = c.done;
            if (c.retryIn) cursor->retryAfter = kNow + *c.retryIn;
        }
        // The "new" and "demo mode" cases pass nullopt here, which removes the cursor the case
        // before them may have left.
        context::setBackfillCursor(*model_, cursor, QStringLiteral("me@x.com"));
        coreState(*model_).mutatePrefs([&](Preferences& p) { p.demoMode = c.demo; });
        index_->includeSamples = c.demo;
        // A run that starts asks for the account's reader (none here, so it
        // ends at once and leaves the table).
        int runs = 0;
        index_->mailReader = countingNoReader(runs);
        context::startGmailBackfills(*model_);
        QCoreApplication::processEvents();
        // The reader is asked for once in each run that starts, so this count tells whether one
        // did.
        EXPECT_EQ(runs, c.starts ? 1 : 0);
        EXPECT_TRUE(index_->backfills.empty());
    }
}

// The walk through the Gmail client against the fake Gmail: each listed
// thread is fetched once by its headers, and an id that is no plain id never
// reaches a request.
TEST(ContextBackfillOverGmail, FetchesTheListedThreadsHeadersAndNoIdThatIsNoPlainId) {
    // m1 and m2 share thread t1, so one of them is enough; the id with slashes must be dropped
    // before a request is made; m4 is an ordinary message in a thread of its own.
    test::MailboxModel m;
    for (const auto& [id, thread] : {std::pair{"m1", "t1"}, std::pair{"m2", "t1"}, std::pair{"../threads/x", "t3"},
                                     std::pair{"m4", "t4"}}) {
        test::FakeMail mail;
        mail.id = QString::fromLatin1(id);
        mail.threadId = QString::fromLatin1(thread);
        mail.from = QStringLiteral("Ann <ann@lee.example>");
        mail.to = m.owner;
        mail.subject = QStringLiteral("Numbers ") + mail.id;
        mail.unixSeconds = test::MailboxModel::hoursAgo(2);
        m.mailbox.add(mail);
    }
    auto store = std::make_shared<ContextStore>(std::nullopt, ContextStore::kSaveDelay, m.world.clock);
    auto index = std::make_shared<ContextIndexState>(store);
    index->gateOverride = true;
    index->running = true;
    index->pause = [](double) -> QCoro::Task<> { co_return; };
    // The walk is given only the model and finds its index there, so this has to be set before the
    // run.
    agentsState(*m.model).contextIndex = index;
    // Forgets the requests made while the model was set up, so that only the walk's own are looked
    // at below.
    m.server.clearRequests();
    finish(context::backfillGmail(*m.model, m.owner, TaskHandle()));
    // Writes to the store may still be under way when the walk returns, and the check for t4 below
    // needs them finished. The handle is passed as an argument, so the coroutine holds its own
    // copy.
    if (index->writes) finish([](TaskHandle h) -> QCoro::Task<bool> {
        co_await h.finished();
        co_return true;
    }(*index->writes));

    QStringList fetched;
    for (const test::FakeHttpServer::Request& r : m.server.requests()) {
        EXPECT_FALSE(r.path.contains(QStringLiteral("threads/x")));
        if (r.path.startsWith(QStringLiteral("/gmail/v1/users/me/messages/"))) {
            // The last part of the path is the message id.
            fetched << r.path.section(u'/', -1);
            // With this format Gmail returns a message's headers without its body.
            EXPECT_EQ(r.query.queryItemValue(QStringLiteral("format")), QStringLiteral("metadata"));
        }
    }
    // Sorted so that the check does not depend on the order in which the messages were fetched.
    fetched.sort();
    EXPECT_EQ(fetched, (QStringList{QStringLiteral("m1"), QStringLiteral("m4")}));
    EXPECT_TRUE(finish(store->hit(QStringLiteral("gmail:") + m.owner + QStringLiteral(":t4"))));
    const std::optional<GmailBackfillCursor> cursor = context::backfillCursor(*m.model, m.owner);
    ASSERT_TRUE(cursor);
    EXPECT_TRUE(cursor->done);
}

} // namespace
} // namespace brx
