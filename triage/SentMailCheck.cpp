/*
 * Goes through one account's sent mail and raises follow-up cards for messages still waiting for
 * an answer. checkSentMail lists sent messages, adds the waits that have come due, and leads each
 * thread through judge, decide and raise, which share one SentRun. A message is known by its key,
 * "sent:" and its id: it is settled in the processed ids, parked in the follow-up waits until a
 * deadline, or in neither and so open to another reading. Network and AI calls suspend the run, so
 * `alive` has to be tested after them before the model is touched.
 */
#include "triage/SentMailCheck.h"
#include "model/OwnAddresses.h"

#include "ai/AIClients.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/FollowUpCard.h"
#include "google/FollowUps.h"
#include "google/GoogleAccounts.h"
#include "google/ThreadReplies.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelCollections.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SortOrders.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/EmailMessage.h"
#include "model/records/FirstName.h"
#include "model/records/FollowUpWait.h"
#include "triage/WaitEnded.h"

#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// The first run of a launch lists this many sent messages at least.
constexpr qint64 kFirstSentRead = 100;
// A deadline further than this past the user's message is not waited for.
constexpr double kLongestWait = 60 * Timestamp::kDaySeconds;
// An unsure reading of the answers is looked at again after this long.
constexpr double kUnsureAgainAfter = 900;
// A bare follow-up item counts as asked by a mail sent up to this long
// before the item's writing started.
constexpr double kAskedWithin = 60;

// The thread must not be empty; only its last message counts.
bool lastIsDeleted(const std::vector<EmailMessage>& thread) {
    const TextList& labels = thread.back().labelIds;
    return std::ranges::find(labels, QStringLiteral("TRASH")) != labels.end() ||
           std::ranges::find(labels, QStringLiteral("SPAM")) != labels.end();
}

// How the judging of one thread ended: on to the next pair, or the account
// went away and the run stops.
enum class Went { on, stop };

// One run of the check over one account.
struct SentRun {
    AppModel& model;
    // Held weakly beside the plain reference `model`, which must not be used once this is null.
    ModelPointer alive;
    GmailClient client;
    QString account;
    google::FollowUpDrafting drafting;
    // Lowercased addresses, so senders are lowercased before they are looked up here.
    TextSet own;
    // Ids of the threads already met in this run, whether or not they were judged.
    TextSet seen;
    // Turned false when a thread could not be read for a reason other than being gone. The account
    // is then not added to sentReadWhole, and without that mark the next run again lists at least
    // 100 messages.
    bool whole = true;

    bool connected() const { return google::hasGoogleAccount(model, account); }
    RecentIDs& processed() { return sourcesState(model).processedIDs; }
    TextMap<FollowUpWait>& waits() { return syncState(model).followUpWaits; }

    bool isIntroductionThread(const QString& threadId) const {
        return std::ranges::any_of(coreState(model).loops(), [&](const Loop& l) {
            return l.status == Loop::Status::open && l.promise && l.promise->introTo &&
                   l.promise->introTo->askThread == threadId;
        });
    }

    // Settled: no wait, and never read again.
    void settle(const QString& key) {
        // Both halves belong together: a wait left behind would keep bringing the key back into
        // the work list once due. A later step that needs another reading takes the key out of the
        // processed ids again.
        waits().erase(key);
        processed().insert(key);
    }

    QCoro::Task<Went> judge(QString key, QString threadId, std::vector<EmailMessage> thread);
    QCoro::Task<Went> decide(QString key, QString threadId, std::vector<EmailMessage> trimmed);
    QCoro::Task<Went> raise(QString key, FollowUps::Candidate candidate, std::vector<EmailMessage> trimmed,
                            std::optional<QString> replyLine);
    void closeAskedItems(const FollowUps::Candidate& candidate);
};

QCoro::Task<Went> SentRun::judge(QString key, QString threadId, std::vector<EmailMessage> thread) {
    std::vector<EmailMessage> trimmed = droppingTrailingAutomatic(std::move(thread), own);
    // The account may have been removed while the thread was being fetched.
    if (!connected())
        co_return Went::stop;
    if (trimmed.empty() || lastIsDeleted(trimmed)) {
        settle(key);
        co_return Went::on;
    }
    // Searched from the end, so this is the user's latest message in the thread.
    const auto mine =
        std::ranges::find_if(trimmed.rbegin(), trimmed.rend(), [&](const EmailMessage& m) { return own.contains(lowercased(m.from.email)); });
    if (mine != trimmed.rend()) {
        const std::optional<Timestamp> due = FollowUps::dueDate(trimmed, account, own);
        // Parks the thread only while the deadline is ahead and within 60 days of the user's
        // message. For a message of day 0 read on day 2, a deadline on day 5 parks it until then;
        // one on day 75 is not waited for and the thread is decided now.
        if (due && coreState(model).exactNow < *due && *due <= mine->date + kLongestWait) {
            waits()[key] = FollowUpWait{threadId, account, *due};
            scheduleSave(model);
            co_return Went::on;
        }
    }
    // Settled before deciding, because decide can suspend for long and another run would otherwise
    // take up the same key; the paths that need another look undo it.
    settle(key);
    co_return co_await decide(key, threadId, std::move(trimmed));
}

QCoro::Task<Went> SentRun::decide(QString key, QString threadId, std::vector<EmailMessage> trimmed) {
    const TextList& notWaitingOn = coreState(model).prefs().notWaitingOn;
    std::optional<FollowUps::Candidate> candidate =
        FollowUps::findCandidate(trimmed, account, own, coreState(model).exactNow,
                                 QStringList(notWaitingOn.begin(), notWaitingOn.end()));
    if (!candidate) {
        list::noteThreadReplies(model, trimmed, account);
        co_return Went::on;
    }
    // Nobody wrote back, so there is no answer to judge and the card can be raised without asking
    // the AI.
    if (candidate->repliesSince.empty())
        co_return co_await raise(key, std::move(*candidate), std::move(trimmed), std::nullopt);

    // Someone wrote after the user: did it answer them?
    google::FollowUpInputs asked;
    asked.account = account;
    asked.candidate = *candidate;
    asked.now = coreState(model).exactNow;
    // This card serves only as the question for checkWait and is not added to the model; its
    // reason, draft and mail reference are cleared first.
    Loop question = google::followUpCard(asked);
    question.why.clear();
    question.draft.reset();
    question.gmail = std::nullopt;
    const std::vector<EmailMessage> answers = candidate->repliesSince;
    const triage::WaitCheck check = co_await triage::checkWait(model, question, answers, client);
    if (!alive)
        co_return Went::stop;
    if (!connected()) {
        // Unsettled again, so the thread can be judged if the account is connected once more.
        processed().remove(key);
        co_return Went::stop;
    }
    switch (check.result) {
    case triage::WaitCheck::Result::answered:
        list::noteThreadReplies(model, trimmed, account);
        co_return Went::on;
    case triage::WaitCheck::Result::unsure:
        // The key has to leave the processed ids, since the main loop tests those first and would
        // skip the wait when it comes due in 15 minutes.
        processed().remove(key);
        waits()[key] = FollowUpWait{threadId, account, coreState(model).exactNow + kUnsureAgainAfter};
        scheduleSave(model);
        co_return Went::on;
    case triage::WaitCheck::Result::waiting:
        break;
    }
    const QString recipient = lowercased(candidate->recipients.front().email);
    // The latest answer by the first recipient. If only others wrote, there is no such answer and
    // the card gets no line about one.
    const auto theirs = std::ranges::find_if(answers.rbegin(), answers.rend(), [&](const EmailMessage& m) {
        return lowercased(m.from.email) == recipient;
    });
    std::optional<QString> line;
    if (theirs != answers.rend())
        line = google::repliedNoAnswerLine(theirs->from);
    co_return co_await raise(key, std::move(*candidate), std::move(trimmed), std::move(line));
}

QCoro::Task<Went> SentRun::raise(QString key, FollowUps::Candidate candidate, std::vector<EmailMessage> trimmed,
                                 std::optional<QString> replyLine) {
    // Kept as a copy, because `candidate` is moved into the call below and closeAskedItems still
    // needs it.
    const FollowUps::Candidate asked = candidate;
    const bool placed = co_await google::raiseFollowUpCard(model, client, account, std::move(candidate),
                                                           std::move(trimmed), std::move(replyLine), drafting);
    if (!alive)
        co_return Went::stop;
    // No card came of it, so the key is opened for a later run and this run ends.
    if (!placed) {
        processed().remove(key);
        co_return Went::stop;
    }
    closeAskedItems(asked);
    co_return Went::on;
}

// The bare follow-up items on the recipient that this mail asked about.
void SentRun::closeAskedItems(const FollowUps::Candidate& candidate) {
    const QString recipient = lowercased(candidate.recipients.front().email);
    const Timestamp sentAt = candidate.message.date;
    // Collected before anything is closed, so that closeLoop does not change the items while they
    // are being walked.
    std::vector<std::pair<QString, QString>> asked;
    // An item whose writing began before the mail was sent counts, and so does one begun up to 60
    // seconds after: for a mail of 12:00:00, 12:00:45 counts and 12:01:30 does not.
    for (const Loop& l : coreState(model).loops())
        if (l.isBareFollowUp() && l.status == Loop::Status::open && l.counterpartEmail &&
            lowercased(*l.counterpartEmail) == recipient && l.promise && l.promise->writingSince &&
            *l.promise->writingSince <= sentAt + kAskedWithin)
            asked.emplace_back(l.id, l.counterpart);
    for (const auto& [id, counterpart] : asked)
        closeLoop(model, id, QStringLiteral("Asked ") + firstName(counterpart) + QStringLiteral(" by email"),
                  /*undoable=*/false, /*toast=*/false, std::nullopt, /*byJudgment=*/false, /*quiet=*/true);
}

} // namespace

QCoro::Task<void> google::checkSentMail(AppModel& model, GmailClient client, QString account, qint64 sentMax,
                                        std::optional<double> draftWithin) {
    // Filled by position, so the values must follow the order of SentRun's fields.
    SentRun run{model, ModelPointer(&model), client, account, {}, {}, {}, true};
    if (draftWithin)
        run.drafting.drafter = ai::drafter(model);
    for (const QString& address : allOwnAddresses(model))
        run.own.insert(lowercased(address));
    // Added on its own so that the account counts as the user's even if the list above lacks it.
    run.own.insert(lowercased(account));

    // With a sentMax of 20, 100 messages are listed until the account has been read whole, and 20
    // after that; a sentMax of 250 is used as it is in both cases.
    const qint64 listMax =
        sourcesState(model).sentReadWhole.contains(account) ? sentMax : std::max(sentMax, kFirstSentRead);
    const QString query = QLatin1String(kSentMailQuery);
    GmailClient::Result<std::vector<GmailClient::MessageRef>> listed = co_await client.listMessages(query, listMax);
    if (!run.alive)
        co_return;
    // Ends before the due waits are looked at; they stay stored and come up in the next run.
    if (!listed) {
        if (run.connected()) recordProblem(model, describe(listed.error()), ErrorSource::google(account));
        co_return;
    }
    const QString sentPrefix = QStringLiteral("sent:");
    std::vector<GmailClient::MessageRef> work = std::move(*listed);
    TextSet listedIds;
    for (const GmailClient::MessageRef& ref : work)
        listedIds.insert(ref.id);
    // A due wait of a listed message is taken up by its listing: a second
    // entry would find its thread seen and drop the wait its judging set.
    // The due waits follow the listing, the latest due first.
    const TextMap<FollowUpWait> due = dueFollowUpWaits(model, account);
    // The order decides between two due waits on one thread: the one due later is judged, and the
    // other is erased as already seen.
    const std::vector<FollowUpWaitEntry> dueLatestFirst =
        sortedStably(std::vector<FollowUpWaitEntry>(due.begin(), due.end()), latestFirstOrder);
    for (const auto& [key, wait] : dueLatestFirst)
        if (const QString id = key.mid(sentPrefix.size()); !listedIds.contains(id))
            work.push_back(GmailClient::MessageRef{id, wait.threadId});

    for (const GmailClient::MessageRef& ref : work) {
        const QString key = sentPrefix + ref.id;
        // The first entry of a thread speaks for all of it, so the wait of any other message in it
        // is dropped.
        if (run.seen.contains(ref.threadId)) {
            run.waits().erase(key);
            continue;
        }
        // Marked before the skips below, so that an older message cannot reopen a thread whose
        // first entry is settled or still waiting.
        run.seen.insert(ref.threadId);
        if (run.processed().contains(key))
            continue;
        if (const auto wait = run.waits().find(key);
            wait != run.waits().end() && wait->second.until > coreState(model).exactNow)
            continue;
        // Skipped without settling, so the thread can be judged once the introduction is no longer
        // open.
        if (run.isIntroductionThread(ref.threadId))
            continue;
        if (!run.connected())
            break;
        GmailClient::Result<std::vector<EmailMessage>> thread = co_await client.thread(ref.threadId);
        if (!run.alive)
            co_return;
        if (!thread) {
            // A thread that is gone will not come back, so its key is settled. After any other
            // error the key stays open for a later run, and this one goes on with the next thread.
            if (isHttpError(thread.error(), QStringLiteral("Google"), 404)) {
                run.settle(key);
            } else {
                if (run.connected())
                    recordProblem(model, describe(thread.error()), ErrorSource::google(account));
                run.whole = false;
            }
            continue;
        }
        const Went went = co_await run.judge(key, ref.threadId, std::move(*thread));
        if (!run.alive)
            co_return;
        if (went == Went::stop)
            break;
    }
    if (run.whole) sourcesState(model).sentReadWhole.insert(account);
}

} // namespace brx
