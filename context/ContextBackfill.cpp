/*
 * Walks an account's older mail through Gmail's listing and queues index items for threads the
 * store does not hold yet. A cursor per account, saved as the walk goes on, lets a later run
 * continue where the last one ended. startGmailBackfills picks the accounts that are due and hands
 * off a task for each; backfillGmail then alternates between working off the cursor's queue in
 * batches and, once it is empty, listing one more page. The cursors share one map in
 * ContextIndexState, keyed by lower-case address. The model may go away during a wait, so it is
 * checked again before it is used.
 */
#include "context/ContextBackfill.h"

#include "context/ContextIndexState.h"
#include "context/ContextIndexing.h"
#include "context/ContextItemBuilders.h"
#include "context/ContextStore.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/CodecImpl.h"
#include "foundation/JsonReader.h"
#include "foundation/JsonWriter.h"
#include "foundation/Timestamp.h"
#include "google/GmailClient.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/records/EmailMessage.h"
#include "model/records/GoogleAccount.h"
#include "service/CrossMacSync.h"
#include "service/GoogleAuth.h"
#include "state/JSONFileStore.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <cmath>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <vector>

namespace brx {

BRX_RECORD_IMPL(GmailBackfillCursor::Ref, BRX_GMAILBACKFILLREF_FIELDS)
BRX_RECORD_IMPL(GmailBackfillCursor, BRX_GMAILBACKFILLCURSOR_FIELDS)

namespace context {

Q_DECLARE_LOGGING_CATEGORY(lcIndexing)

namespace {

const QString kLabel = QStringLiteral("context backfill");

using Cursors = std::map<QString, GmailBackfillCursor>;

// The file's cursors; none when it is missing or does not read (it is set
// aside then).
std::optional<Cursors> readCursors(const QString& path) {
    std::optional<QByteArray> bytes = JSONFileStore::read(path, kLabel, true);
    if (!bytes) return std::nullopt;
    JsonReader r(*bytes);
    DecodeContext ctx;
    Cursors cursors;
    // Anything left after the value also makes the file unreadable, not just a value that fails to
    // decode.
    if (!codec::readValue(r, cursors, ctx) || !r.atEnd(ctx)) {
        JSONFileStore::unreadableSetAside(path, kLabel, ctx.error().message());
        return std::nullopt;
    }
    return cursors;
}

void writeCursors(const Cursors& cursors, const QString& path) {
    JsonWriter w;
    codec::writeValue(w, cursors);
    // A failed encoding leaves the file on disk as it was.
    if (w.failed()) {
        JSONFileStore::logEncodeFailure(kLabel, w.error());
        return;
    }
    JSONFileStore::write(w.takeText(), path, kLabel);
}

// The cursors, their file read on first use; none while the file waits for
// the local data key (it is read again at the next use): a backfill that
// started from none would walk the 90 days again.
Cursors* loadedCursors(ContextIndexState& index) {
    if (!index.cursors) {
        std::optional<Cursors> read;
        // Without a path the cursors live in memory alone and start empty.
        if (index.cursorsPath) {
            read = readCursors(*index.cursorsPath);
            // index.cursors stays unset here, which is what makes the next use read the file
            // again.
            if (!read && JSONFileStore::isHeldForKey(*index.cursorsPath)) return nullptr;
        }
        index.cursors = std::make_shared<Cursors>(read ? std::move(*read) : Cursors{});
    }
    return index.cursors.get();
}

} // namespace

// Gives nothing both for an account without a cursor and while the file waits for its key. A
// caller that must tell these apart asks loadedCursors first, as startGmailBackfills does.
std::optional<GmailBackfillCursor> backfillCursor(AppModel& model, const QString& account) {
    const Cursors* cursors = loadedCursors(*agentsState(model).contextIndex);
    if (!cursors) return std::nullopt;
    auto it = cursors->find(account.toLower());
    if (it == cursors->end()) return std::nullopt;
    return it->second;
}

// No cursor removes the account's entry. While the file waits for its key the call does nothing,
// so the unread cursors are not overwritten. Otherwise the whole map is written, with the other
// accounts' cursors in it.
void setBackfillCursor(AppModel& model, std::optional<GmailBackfillCursor> cursor, const QString& account) {
    ContextIndexState& index = *agentsState(model).contextIndex;
    Cursors* cursors = loadedCursors(index);
    if (!cursors) return;
    if (cursor)
        cursors->insert_or_assign(account.toLower(), std::move(*cursor));
    else
        cursors->erase(account.toLower());
    if (index.cursorsPath) writeCursors(*cursors, *index.cursorsPath);
}

namespace {

// Errors that are not HTTP answers have no status, so they match neither the 404 nor the 400 case
// of the backfill.
std::optional<int> httpStatus(const RequestError& error) {
    if (const APIError* api = std::get_if<APIError>(&error); api && api->kind == APIError::Kind::http)
        return api->status;
    return std::nullopt;
}

class GmailMailReader final : public ContextMailReader {
  public:
    GmailMailReader(std::shared_ptr<GoogleAuth> auth, QUrl base) : gmail_(std::move(auth), std::move(base)) {}
    QCoro::Task<std::expected<Page, RequestError>> listMessages(QString query, int maxResults,
                                                                std::optional<QString> pageToken) override {
        GmailClient::Result<GmailClient::MessagePage> page =
            co_await gmail_.listMessagesPage(query, maxResults, std::move(pageToken));
        if (!page) co_return std::unexpected(std::move(page.error()));
        Page out;
        for (const GmailClient::MessageRef& ref : page->refs)
            out.messages.push_back({ref.id, ref.threadId});
        out.nextPageToken = page->nextPageToken;
        co_return out;
    }
    QCoro::Task<std::expected<EmailMessage, RequestError>> messageMetadata(QString id) override {
        return gmail_.messageHeaders(id, {QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Cc"),
                                          QStringLiteral("Subject")});
    }

  private:
    GmailClient gmail_;
};

// The index state can put its own pause in place of the clock's. A cancelled sleep is not
// reported: callers find out when they next ask the gate.
QCoro::Task<> pauseFor(AppModel& model, const TaskHandle& task, double seconds) {
    const std::shared_ptr<ContextIndexState> index = agentsState(model).contextIndex;
    if (index->pause) {
        co_await index->pause(seconds);
        co_return;
    }
    (void)co_await sleepFor(*envOf(model).clock, seconds, task.token());
}

} // namespace

// Built from the cursor's fixed start alone, so the pages of a walk, and of a resumed one, belong
// to the same query. Fractions of a second are cut: 1700000000.9 gives after:1700000000.
QString backfillQuery(const GmailBackfillCursor& cursor) {
    return QStringLiteral("after:") + QString::number(qint64(std::trunc(cursor.since.unixSeconds()))) +
           QStringLiteral(" -in:spam -in:trash -in:drafts -in:chats -category:promotions -category:social "
                          "-filename:ics");
}

// Compares ASCII ranges because QChar's own letter and digit tests would also accept other
// scripts. "18c2_f-9" passes; "18c/2f" and an empty id do not.
bool isPlainGmailId(const QString& id) {
    if (id.isEmpty()) return false;
    return std::all_of(id.begin(), id.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
               (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
               c == QLatin1Char('-');
    });
}

// `account` must already be lower case, since it is compared with the lowercased address. Null
// when no account with that address has its auth.
std::shared_ptr<ContextMailReader> contextMailReader(AppModel& model, const QString& account) {
    const std::shared_ptr<ContextIndexState> index = agentsState(model).contextIndex;
    if (index->mailReader) return index->mailReader(account);
    for (const GoogleAccount& a : sourcesState(model).googleAccounts())
        if (a.email && a.email->toLower() == account && a.auth)
            return std::make_shared<GmailMailReader>(a.auth, envOf(model).endpoints.gmail);
    return nullptr;
}

// The reasons to stop are checked before the reason to wait, so a cancelled or removed account
// ends its run even while the app is busy syncing.
BackfillGate backfillGate(AppModel& model, const QString& account, bool cancelled) {
    const std::shared_ptr<ContextIndexState> index = agentsState(model).contextIndex;
    if (cancelled || !index->running || !shouldIndexContext(model)) return BackfillGate::stop;
    const std::vector<GoogleAccount>& accounts = sourcesState(model).googleAccounts();
    if (std::none_of(accounts.begin(), accounts.end(),
                     [&](const GoogleAccount& a) { return a.email && a.email->toLower() == account; }))
        return BackfillGate::stop;
    if (!service::mayReadSource(model, QStringLiteral("google:") + account)) return BackfillGate::stop;
    if (sourcesState(model).syncing() || listState(model).readingProgress()) return BackfillGate::wait;
    return BackfillGate::go;
}

QCoro::Task<> backfillGmail(AppModel& model, QString address, TaskHandle task) {
    // `model` itself must not be touched after a wait until this pointer has been checked.
    ModelPointer self(&model);
    const QString account = address.toLower();
    const std::shared_ptr<ContextIndexState> index = agentsState(model).contextIndex;
    const std::shared_ptr<ContextMailReader> reader = contextMailReader(model, account);
    if (!reader || !index->store) co_return;
    const auto now = [&] { return coreState(model).exactNow; };
    GmailBackfillCursor cursor;
    if (std::optional<GmailBackfillCursor> saved = backfillCursor(model, account)) {
        cursor = std::move(*saved);
    } else {
        // The start is set once and then kept in the cursor. Taken anew in each run, it would move
        // the window while the walk is under way.
        cursor.since = now() - kBackfillSpan;
    }
    if (cursor.retryAfter) {
        if (now() < *cursor.retryAfter) co_return;
        // The rest is over. It has to be cleared, because the loop below ends the run as soon as
        // it finds a retry time.
        cursor.retryAfter.reset();
    }
    const auto save = [&] { setBackfillCursor(model, cursor, account); };
    if (cursor.done) {
        save();
        co_return;
    }
    // Threads seen in earlier runs count towards the cap and are not queued again. Page tokens are
    // remembered for this run alone.
    std::set<QString> threads(cursor.threads.begin(), cursor.threads.end());
    std::set<QString> seenTokens;
    int pages = 0;
    int restarts = 0;
    bool lastPageQueued = true;
    // Asks the gate before a step, waiting while the app reads mail; false:
    // stop now.
    const auto mayGo = [&]() -> QCoro::Task<bool> {
        for (;;) {
            if (!self) co_return false;
            const BackfillGate gate = backfillGate(*self, account, task.isCancelled());
            if (gate == BackfillGate::stop) co_return false;
            if (gate == BackfillGate::go) co_return true;
            co_await pauseFor(*self, task, kBackfillBusyPause);
        }
    };
    // Within a step only a stop counts: a step under way goes on while the
    // app reads mail.
    const auto stopped = [&] {
        return !self || backfillGate(*self, account, task.isCancelled()) == BackfillGate::stop;
    };

    for (;;) {
        if (!co_await mayGo()) co_return;
        // The queue is worked off before another page is listed, so it does not grow from page to
        // page.
        if (!cursor.queued.empty()) {
            // At least one, or a batch size of 0 would leave the queue full and the loop without
            // progress.
            const std::size_t batch =
                std::min<std::size_t>(cursor.queued.size(), std::size_t(std::max(1, index->batchSize)));
            std::size_t handled = 0;
            bool endedEarly = false;
            std::vector<ContextItem> items;
            for (std::size_t i = 0; i < batch; ++i) {
                // Leaving here drops the items gathered so far, but their refs are still in the
                // saved queue, so the next run fetches them again.
                if (stopped()) co_return;
                const GmailBackfillCursor::Ref ref = cursor.queued[i];
                if (!isPlainGmailId(ref.id) || !isPlainGmailId(ref.thread)) {
                    qCWarning(lcIndexing)
                        << "context backfill: a listed message id that is not a plain id, skipped";
                    // Counted as handled, or this ref would stay at the head of the queue and
                    // block the rest.
                    ++handled;
                    continue;
                }
                // The key names the thread, not the message: a thread already in the store costs
                // no request.
                const QString key = QStringLiteral("gmail:") + account + QLatin1Char(':') + ref.thread;
                QCoro::Task<std::optional<ContextHit>> looking = index->store->hit(key);
                const std::optional<ContextHit> known = co_await std::move(looking);
                if (!self) co_return;
                if (known) {
                    ++handled;
                    continue;
                }
                QCoro::Task<std::expected<EmailMessage, RequestError>> fetching =
                    reader->messageMetadata(ref.id);
                std::expected<EmailMessage, RequestError> message = co_await std::move(fetching);
                if (!self) co_return;
                if (message) {
                    if (std::optional<ContextItem> item = mailItem(*message, account))
                        items.push_back(std::move(*item));
                    // Handled even when mailItem makes no item of the message.
                    ++handled;
                } else if (httpStatus(message.error()) == 404) {
                    // The message is gone at Gmail, and asking again would not bring it back.
                    ++handled;
                } else {
                    // Any other failure ends the batch at this ref. If the fourth of ten fails,
                    // handled is 3: those three leave the queue and the fourth is first in the
                    // next run.
                    endedEarly = true;
                    break;
                }
            }
            if (stopped()) co_return;
            // Erasing from the front is right because the loop breaks at the first failure, so the
            // handled refs are an unbroken run at the start.
            cursor.queued.erase(cursor.queued.begin(), cursor.queued.begin() + std::ptrdiff_t(handled));
            if (!items.empty())
                enqueueContextWrite(*self, false,
                                    [items = std::move(items)](std::shared_ptr<ContextStore> store) {
                                        return writeItemsNow(std::move(store), items);
                                    });
            save();
            if (endedEarly) co_return;
            co_await pauseFor(*self, task, kBackfillPause);
            continue;
        }
        // Reached with an empty queue, so `done` also means that the queued refs have been dealt
        // with. The cap counts threads over all runs.
        if (cursor.listedAll || int(threads.size()) >= index->cap) {
            cursor.done = true;
            save();
            co_return;
        }
        // Set by a page whose next token repeated: its threads were still worked off first, and
        // now the run ends until the rest is over.
        if (cursor.retryAfter) {
            save();
            co_return;
        }
        // The run has listed its share of pages. If the last one brought new threads, the token
        // stays and the next run goes on from it; if not, the next run rests first and then lists
        // from the top.
        if (pages >= index->listingLimit) {
            if (!lastPageQueued) {
                cursor.pageToken.reset();
                cursor.retryAfter = now() + kBackfillRest;
            }
            save();
            co_return;
        }
        // One page of the listing.
        const std::optional<QString> token = cursor.pageToken;
        if (token) seenTokens.insert(*token);
        QCoro::Task<std::expected<ContextMailReader::Page, RequestError>> listing =
            reader->listMessages(backfillQuery(cursor), kBackfillPageSize, token);
        std::expected<ContextMailReader::Page, RequestError> page = co_await std::move(listing);
        if (!self) co_return;
        if (!page) {
            // Gmail turned the page token down, so the listing starts again from its first page;
            // the threads already in the cursor are skipped on the way. Two such restarts are
            // allowed in a run, and a third refusal ends it with a rest.
            if (token && httpStatus(page.error()) == 400) {
                if (restarts >= 2) {
                    cursor.pageToken.reset();
                    cursor.retryAfter = now() + kBackfillRest;
                    save();
                    co_return;
                }
                // The fresh listing may hand out the same tokens again, which must not look like a
                // loop.
                seenTokens.clear();
                cursor.pageToken.reset();
                save();
                co_await pauseFor(*self, task, kBackfillPause);
                ++restarts;
                // A restart also uses up one of the run's pages.
                ++pages;
                continue;
            }
            // Other failures leave the saved cursor alone, so the next run asks for the same page.
            co_return;
        }
        if (stopped()) co_return;
        bool queued = false;
        for (const GmailBackfillCursor::Ref& ref : page->messages) {
            if (int(threads.size()) >= index->cap) break;
            // One message stands for its thread, the first one listed. Messages a and b of thread
            // 1 and c of thread 2 queue a and c.
            if (!threads.insert(ref.thread).second) continue;
            cursor.queued.push_back(ref);
            cursor.threads.push_back(ref.thread);
            queued = true;
        }
        // A token already used in this run would lead round the same pages again. The listing
        // drops it and rests, and listedAll stays false.
        if (page->nextPageToken && seenTokens.count(*page->nextPageToken)) {
            cursor.pageToken.reset();
            cursor.retryAfter = now() + kBackfillRest;
        } else {
            cursor.pageToken = page->nextPageToken;
            // No next token means the listing is complete; the threads just queued are still
            // fetched before the cursor is done.
            cursor.listedAll = !page->nextPageToken;
        }
        // Saved before the pause, so the page's refs are kept if the run ends during it.
        save();
        co_await pauseFor(*self, task, kBackfillPause);
        lastPageQueued = queued;
        ++pages;
    }
}

// Can be called again and again: accounts with a run under way, a finished cursor or a rest that
// is not over are passed over.
void startGmailBackfills(AppModel& model) {
    const std::shared_ptr<ContextIndexState> index = agentsState(model).contextIndex;
    if (!index->running || !contextIndexGate(model) || !index->store) return;
    if (coreState(model).prefs().demoMode) return;
    // Cursors that wait for the key: the next tick asks again.
    if (!loadedCursors(*index)) return;
    const Timestamp now = coreState(model).exactNow;
    for (const GoogleAccount& account : sourcesState(model).googleAccounts()) {
        if (!account.email) continue;
        const QString key = account.email->toLower();
        if (index->backfills.count(key)) continue;
        if (const std::optional<GmailBackfillCursor> cursor = backfillCursor(model, key)) {
            if (cursor->done) continue;
            if (cursor->retryAfter && now < *cursor->retryAfter) continue;
        }
        if (!service::mayReadSource(model, QStringLiteral("google:") + key)) continue;
        TaskHandle task;
        // Entered before the task starts, because a coroutine that finishes without waiting
        // removes its entry at once.
        index->backfills.emplace(key, task);
        // Captures nothing and takes its values as parameters: those live in the coroutine, while
        // captures would go with the lambda object.
        auto body = [](ModelPointer self, std::shared_ptr<GoogleAuth> auth, QString key,
                       TaskHandle task) -> QCoro::Task<> {
            // An account without auth goes on, and the reader decides. With auth, it needs tokens
            // whose refresh token is not the one already refused.
            const bool signedIn =
                !auth || (auth->tokens() && !(auth->refusedRefreshToken &&
                                              *auth->refusedRefreshToken == auth->tokens()->refreshToken));
            if (self && signedIn) co_await backfillGmail(*self, key, task);
            if (self) {
                const std::shared_ptr<ContextIndexState> index = agentsState(*self).contextIndex;
                // Removes the entry only if it is still this run's, so a newer run under the same
                // key keeps its own.
                if (auto it = index->backfills.find(key); it != index->backfills.end() && it->second == task)
                    index->backfills.erase(it);
            }
            // Marked finished even when the model has gone.
            task.markFinished();
        };
        handOff(body(ModelPointer(&model), account.auth, key, task), "context backfill");
    }
}

} // namespace context
} // namespace brx
