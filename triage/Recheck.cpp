/*
 * Reads the Gmail threads behind one account's open cards again and closes, notes or leaves each
 * card by what its thread now shows. recheckOpenMailCards gathers the candidates, cardsToRecheck
 * narrows them by Gmail's history, and a single RecheckRun then takes the cards in turn, sharing
 * its thread reads and the snoozed set between them. The model, the account or a card can go away
 * during a co_await, so `alive` is tested after a wait before the model is used, and cards are
 * looked up again by id. A read that fails for a reason other than a missing thread is queued in
 * recheckThreads until a later read of it succeeds.
 */
#include "triage/Recheck.h"
#include "model/OwnAddresses.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "google/FollowUpCard.h"
#include "google/GoogleAccounts.h"
#include "google/MailReads.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/ArchivedAsk.h"
#include "model/records/EmailMessage.h"
#include "model/records/FirstName.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Interaction.h"
#include "triage/AnsweredElsewhere.h"
#include "triage/GmailClosers.h"
#include "triage/ThreadCards.h"
#include "triage/WaitEnded.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

bool carriesLabel(const EmailMessage& message, const QString& label) {
    return std::ranges::find(message.labelIds, label) != message.labelIds.end();
}

// Out of the inbox, and neither deleted, starred, sent nor a draft: the user
// archived it (or Gmail snoozed it).
bool looksArchived(const EmailMessage& message) {
    static const TextList kept{QStringLiteral("TRASH"), QStringLiteral("SPAM"), QStringLiteral("STARRED"),
                               QStringLiteral("SENT"), QStringLiteral("DRAFT")};
    // With only the label UNREAD this is true; UNREAD with STARRED gives false, as STARRED is in
    // `kept`; INBOX gives false whatever else is there.
    return !carriesLabel(message, QStringLiteral("INBOX")) &&
           std::ranges::none_of(kept, [&](const QString& l) { return carriesLabel(message, l); });
}

// Reads card.gmail untested, so the caller must have checked it. An account that is set but empty
// counts as none.
bool namesNoAccount(const Loop& card) { return !card.gmail->account || card.gmail->account->isEmpty(); }

// One run of the recheck over one account's cards.
struct RecheckRun {
    AppModel& model;
    // Tested after a co_await: `model` is a plain reference and must not be touched once the model
    // has gone while the coroutine was suspended.
    ModelPointer alive;
    GmailClient client;
    QString account;
    // Holds lower-cased addresses, because fromUser looks up a lower-cased sender; it must be
    // filled before the first recheck.
    TextSet own;
    // The snoozed threads, read at most once a run; the inner none is a
    // failed read.
    std::optional<std::optional<TextSet>> snoozed;
    // Each thread's read, done once a run: several cards can share a thread.
    TextMap<GmailClient::Result<std::vector<EmailMessage>>> threads;
    // The threads the pass has read already.
    std::shared_ptr<const google::PassThreads> readThisPass;

    bool fromUser(const EmailMessage& m) const { return own.contains(lowercased(m.from.email)); }
    // Looks the card up afresh each time, since it may have been closed or removed while a read
    // was awaited.
    bool stillOpen(const QString& id) const {
        const Loop* card = findLoop(model, id);
        return card && card->status == Loop::Status::open;
    }

    QCoro::Task<void> recheck(QString id, QString threadId);
    // `mine` and `reply` may be null. They point into the vector in recheck's own frame, which
    // lives on while recheck awaits this.
    QCoro::Task<void> recheckReply(Loop card, const EmailMessage* mine, const EmailMessage* reply);
    QCoro::Task<void> recheckFollowUp(Loop card, const std::vector<EmailMessage>& thread);
    QCoro::Task<void> threadFailed(QString id, QString threadId, RequestError error);
    QCoro::Task<bool> inAnotherMailbox(QString threadId);
};

// Takes the thread from this run's map, else from what the pass has read, else from Gmail. It then
// finds the card's own message and the user's last reply in it and hands both kinds of card on to
// their own check.
QCoro::Task<void> RecheckRun::recheck(QString id, QString threadId) {
    auto known = threads.find(threadId);
    if (known == threads.end() && readThisPass) {
        if (const auto read = readThisPass->full.find(threadId); read != readThisPass->full.end())
            known = threads.emplace(threadId, GmailClient::threadHeadersOf(read->second)).first;
    }
    if (known == threads.end()) {
        GmailClient::Result<std::vector<EmailMessage>> fetched = co_await client.threadHeaders(threadId);
        if (!alive)
            co_return;
        // An error is stored as well, so the next card on the same thread takes the failure path
        // without a second request.
        known = threads.emplace(threadId, std::move(fetched)).first;
    }
    const GmailClient::Result<std::vector<EmailMessage>>& read = known->second;
    if (!read) {
        co_await threadFailed(id, threadId, read.error());
        co_return;
    }
    // The read succeeded, so the thread leaves the queue of failed reads; otherwise cardsToRecheck
    // would go on picking it although Gmail's history shows no change.
    if (const auto queued = sourcesState(model).recheckThreads.find(account);
        queued != sourcesState(model).recheckThreads.end())
        queued->second.erase(threadId);
    // A copy in this frame: the pointers and the reference handed on below stay valid across the
    // waits, whatever happens to the map.
    const std::vector<EmailMessage> thread = *read;
    if (thread.empty())
        co_return;

    // The caller's card was copied before the reads, and the user may have closed it meanwhile, so
    // the model's present state decides.
    const Loop* fresh = findLoop(model, id);
    if (!fresh || fresh->status != Loop::Status::open || !fresh->gmail)
        co_return;
    const Loop card = *fresh;

    const auto itsOwn =
        std::ranges::find_if(thread, [&](const EmailMessage& m) { return m.id == card.gmail->messageId; });
    // Null when the thread no longer holds the card's message. The label tests are then skipped,
    // and a reply card can close only on the user's own answer.
    const EmailMessage* mine = itsOwn == thread.end() ? nullptr : &*itsOwn;
    const RecentIDs& sentHere = syncState(model).sentByBrenvix;
    // Searches from the back, so the last match wins: with a card received at 150 and the user's
    // messages at 100, 200 and 300, the one at 300 is taken if it went to the card. Messages
    // listed in sentHere and automatic replies do not count as an answer.
    const auto reply = std::ranges::find_if(thread.rbegin(), thread.rend(), [&](const EmailMessage& m) {
        return fromUser(m) && m.date > card.receivedAt && !sentHere.contains(m.id) && !m.isAutoReply() &&
               triage::wentToCard(m, card);
    });

    if (card.kind == Loop::Kind::reply && mine &&
        (carriesLabel(*mine, QStringLiteral("TRASH")) || carriesLabel(*mine, QStringLiteral("SPAM")))) {
        // This comes before the reply is looked at, so deleted mail closes its card as dismissed
        // even if the user also answered. Labels give no time of deletion, hence kDistantPast
        // where an answer would pass its date.
        google::closeOnItsOwn(model, card.id, QStringLiteral("Deleted in Gmail"), google::kDistantPast,
                              Interaction::Outcome::dismissed);
        co_return;
    }
    if (card.kind == Loop::Kind::reply)
        co_await recheckReply(card, mine, reply == thread.rend() ? nullptr : &*reply);
    else if (card.kind == Loop::Kind::followUp)
        co_await recheckFollowUp(card, thread);
}

// The user's answer decides first; the labels of the card's own message count only when there is
// none. Mail in the inbox withdraws an earlier archive note, and archived mail that is not snoozed
// leads to a new one.
QCoro::Task<void> RecheckRun::recheckReply(Loop card, const EmailMessage* mine, const EmailMessage* reply) {
    if (reply) {
        // The send the app lost track of went out after all.
        if (card.sendInterrupted == true && card.sendStartedAt &&
            std::abs(reply->date - *card.sendStartedAt) < google::kInterruptedSendWithin) {
            // Listed as sent here, so that recheck's search skips it from now on. The limit of 120
            // seconds is exclusive: for a send started at 1000, a reply dated 1119 matches and one
            // dated 1120 does not.
            syncState(model).sentByBrenvix.insert(reply->id);
            closeLoop(model, card.id, QStringLiteral("Replied in Gmail"), /*undoable=*/false, /*toast=*/false,
                      Interaction::Outcome::answered, /*byJudgment=*/false, /*quiet=*/true);
            co_return;
        }
        const EmailMessage answer = *reply;
        std::optional<GmailClient> reader = client;
        QCoro::Task<bool> asking = google::partlyAnswered(model, card, answer, reader);
        const bool partly = co_await std::move(asking);
        // An answer to only part of the mail leaves the card open, and the archive tests below are
        // not reached either.
        if (!alive || partly)
            co_return;
        google::closeOnItsOwn(model, card.id, QStringLiteral("Replied in Gmail"), answer.date,
                              Interaction::Outcome::answered);
        co_return;
    }
    if (!mine)
        co_return;
    if (carriesLabel(*mine, QStringLiteral("INBOX"))) {
        // The list is searched first so that it is changed only when it has an entry for this
        // card.
        if (std::ranges::any_of(sourcesState(model).archivedAsking(),
                                [&](const ArchivedAsk& a) { return a.id == card.id; }))
            sourcesState(model).mutateArchivedAsking([&](std::vector<ArchivedAsk>& all) {
                std::erase_if(all, [&](const ArchivedAsk& a) { return a.id == card.id; });
            });
        co_return;
    }
    if (!looksArchived(*mine) || coreState(model).prefs().archiveClosesCards == false) co_return;
    // A snooze on the card that is still running outranks the archive; once its time has passed,
    // the archive counts.
    if (card.snoozedUntil && *card.snoozedUntil > coreState(model).exactNow) co_return;
    // Asked only when a card gets this far, so a run without archived mail makes no such request.
    // A failed read is kept too and not tried again in this run.
    if (!snoozed) {
        std::optional<TextSet> read = co_await triage::snoozedInGmail(client);
        if (!alive)
            co_return;
        snoozed = std::move(read);
    }
    // Without the snoozed list an archived thread cannot be told from a snoozed one, so a failed
    // read leaves the card alone, just as a snoozed thread does.
    if (!*snoozed || (*snoozed)->contains(card.gmail->threadId))
        co_return;
    triage::noteArchivedInGmail(model, card.id);
}

// Looks for an answer first, then for a bounce, then for an automatic reply, and stops at the
// first that changes the card.
QCoro::Task<void> RecheckRun::recheckFollowUp(Loop card, const std::vector<EmailMessage>& thread) {
    // The user wrote last: still waiting, nothing to look at.
    const auto decides = std::ranges::find_if(thread.rbegin(), thread.rend(),
                                              [&](const EmailMessage& m) { return !(m.isAutoReply() && fromUser(m)); });
    // The user's own automatic replies are passed over: if the other person answers at 10:00 and
    // the user's mailbox replies by itself at 10:01, the 10:00 message still decides.
    if (decides == thread.rend() || fromUser(*decides))
        co_return;

    std::vector<EmailMessage> later;
    for (const EmailMessage& m : thread)
        if (m.date > card.receivedAt && !fromUser(m))
            later.push_back(m);
    // Bounces and automatic replies are no answers, but they stay in `later` for the tests further
    // down.
    std::vector<EmailMessage> answers;
    for (const EmailMessage& m : later)
        if (!m.isAutoReply() && !m.isDeliveryFailure())
            answers.push_back(m);

    if (!answers.empty()) {
        const triage::WaitCheck check = co_await triage::checkWait(model, card, answers, client);
        if (!alive)
            co_return;
        if (check.result == triage::WaitCheck::Result::answered && check.message) {
            const EmailMessage& answer = *check.message;
            google::closeOnItsOwn(model, card.id, firstName(answer.from.name, answer.from.email) + QStringLiteral(" replied"),
                                  answer.date, Interaction::Outcome::theyAnswered);
            co_return;
        }
        // The other person wrote without settling the matter, so the card stays open and only its
        // reason line is brought up to date, from their last message.
        if (check.result == triage::WaitCheck::Result::waiting && card.counterpartEmail) {
            const QString counterpart = lowercased(*card.counterpartEmail);
            const auto theirs = std::ranges::find_if(answers.rbegin(), answers.rend(), [&](const EmailMessage& m) {
                return lowercased(m.from.email) == counterpart;
            });
            if (theirs != answers.rend()) {
                const QString why = google::repliedNoAnswerLine(theirs->from);
                const Loop* current = findLoop(model, card.id);
                // If the line is already there, the check goes on to bounces and automatic
                // replies. Without the comparison every run would write the same text and stop
                // here.
                if (current && current->why != why) {
                    changeLoop(model, card.id, [&](Loop& l) { l.why = why; });
                    co_return;
                }
            }
        }
    }

    const TextSet sentTo = triage::waitedOnAddresses(card);
    const auto failure =
        std::ranges::find_if(later.rbegin(), later.rend(), [](const EmailMessage& m) { return m.isDeliveryFailure(); });
    if (failure != later.rend()) {
        std::optional<QString> bounced = triage::bouncedAddress(*failure);
        // A bounce that names no address can be put down to one only when the card waits on a
        // single address; with two or more it stays unassigned.
        if (!bounced && sentTo.size() == 1)
            bounced = *sentTo.begin();
        // A failed delivery to someone the card does not wait on says nothing about the wait and
        // is passed over.
        if (bounced && sentTo.contains(*bounced)) {
            triage::noteBounce(model, card.id, *bounced);
            co_return;
        }
    }
    const auto away = std::ranges::find_if(later.rbegin(), later.rend(), [&](const EmailMessage& m) {
        return m.isAutoReply() && sentTo.contains(lowercased(m.from.email));
    });
    if (away != later.rend())
        triage::noteAutoReply(model, card.id, *away);
}

QCoro::Task<void> RecheckRun::threadFailed(QString id, QString threadId, RequestError error) {
    // Only Google's 404 shows that the thread is gone. Another error proves nothing about the
    // mail, so the card stays open and the thread is queued.
    if (!isHttpError(error, QStringLiteral("Google"), 404)) {
        sourcesState(model).recheckThreads[account].insert(threadId);
        if (google::hasGoogleAccount(model, account))
            recordProblem(model, describe(error), ErrorSource::google(account));
        co_return;
    }
    const Loop* card = findLoop(model, id);
    if (!card || card->status != Loop::Status::open || !card->gmail)
        co_return;
    // A card that names no mailbox is read in the first one; the thread may
    // well be in another.
    if (namesNoAccount(*card)) {
        const bool elsewhere = co_await inAnotherMailbox(threadId);
        // The other mailboxes were awaited, so the model and the card are checked again; `alive`
        // comes first because stillOpen reads the model.
        if (!alive || elsewhere || !stillOpen(id))
            co_return;
    }
    google::closeOnItsOwn(model, id, QStringLiteral("No longer in Gmail"), google::kDistantPast, std::nullopt);
}

// True unless every other connected mailbox says it has no such thread.
QCoro::Task<bool> RecheckRun::inAnotherMailbox(QString threadId) {
    // The logins are copied out before the first wait, as the account list may change while the
    // reads are under way.
    std::vector<std::shared_ptr<GoogleAuth>> others;
    for (const GoogleAccount& a : sourcesState(model).googleAccounts())
        if (a.email != account)
            others.push_back(a.auth);
    for (const std::shared_ptr<GoogleAuth>& auth : others) {
        const GmailClient other(auth, client.base());
        GmailClient::Result<std::vector<EmailMessage>> read = co_await other.threadHeaders(threadId);
        if (!alive)
            co_return true;
        // A mailbox that could not be asked counts like one that has the thread: a single doubtful
        // reply is enough to keep the card.
        if (read || !isHttpError(read.error(), QStringLiteral("Google"), 404))
            co_return true;
    }
    co_return false;
}

} // namespace

QCoro::Task<std::vector<Loop>> google::cardsToRecheck(AppModel& model, std::vector<Loop> cards, GmailClient client,
                                                      QString account) {
    const ModelPointer alive(&model);
    SourcesState& sources = sourcesState(model);
    const auto position = sources.gmailHistory.find(account);
    const auto fullAt = sources.fullReplyCheckAt.find(account);
    // Going by history needs a saved position and a full recheck less than 1800 seconds old: after
    // a full one at 10:00:00, a run at 10:29:59 uses the history and one at 10:30:00 takes all
    // cards.
    if (position != sources.gmailHistory.end() && fullAt != sources.fullReplyCheckAt.end() &&
        coreState(model).exactNow - fullAt->second < kFullRecheckFor) {
        const QString from = position->second;
        GmailClient::Result<std::optional<GmailClient::HistoryChanges>> changes = co_await client.history(from);
        if (!alive || !hasGoogleAccount(model, account))
            co_return std::vector<Loop>{};
        if (changes && *changes) {
            // Only the position moves on. fullReplyCheckAt stays, so runs by history do not put
            // off the next full one.
            sourcesState(model).gmailHistory[account] = (*changes)->historyId;
            TextSet changed = std::move((*changes)->threadIds);
            // Threads whose last read failed are added by hand, since the history after the new
            // position need not show them again.
            if (const auto queued = sourcesState(model).recheckThreads.find(account);
                queued != sourcesState(model).recheckThreads.end())
                changed.insert(queued->second.begin(), queued->second.end());
            std::erase_if(cards, [&](const Loop& c) { return !c.gmail || !changed.contains(c.gmail->threadId); });
            co_return cards;
        }
    }

    // Taken before the threads are read, so a change that arrives during the reads lies after this
    // position and shows up in the next history.
    GmailClient::Result<std::optional<QString>> latest = co_await client.latestHistoryId();
    if (!alive || !hasGoogleAccount(model, account))
        co_return std::vector<Loop>{};
    // Without a position the entry is removed, which makes the next run a full one again.
    if (latest && *latest)
        sourcesState(model).gmailHistory[account] = **latest;
    else
        sourcesState(model).gmailHistory.erase(account);
    sourcesState(model).fullReplyCheckAt[account] = coreState(model).exactNow;
    co_return cards;
}

QCoro::Task<void> google::recheckOpenMailCards(AppModel& model, GmailClient client, QString account,
                                               std::shared_ptr<const PassThreads> threads) {
    // Copies rather than pointers, because the model's cards can change during the waits below.
    std::vector<Loop> candidates;
    const std::vector<GoogleAccount>& accounts = sourcesState(model).googleAccounts();
    for (const Loop& card : coreState(model).loops()) {
        if (card.source != Loop::Source::gmail || card.status != Loop::Status::open || card.isDemo || !card.gmail)
            continue;
        // The mailbox comes from googleAccountOf and not from card.gmail->account, which may be
        // missing.
        const GoogleAccount* of = googleAccountOf(accounts, card);
        if (of && of->email == account)
            candidates.push_back(card);
    }
    if (candidates.empty())
        co_return;

    RecheckRun run{model, ModelPointer(&model), client, account, {}, std::nullopt, {}, std::move(threads)};
    for (const QString& address : allOwnAddresses(model))
        run.own.insert(lowercased(address));
    run.own.insert(lowercased(account));

    const std::vector<Loop> chosen = co_await cardsToRecheck(model, std::move(candidates), client, account);
    for (const Loop& card : chosen) {
        // Tested before each card, since the wait for the previous one may have seen the model or
        // the account go.
        if (!run.alive || !hasGoogleAccount(model, account))
            co_return;
        if (!card.gmail)
            continue;
        // Awaited one at a time, so what one card's read stored in the run is there for the next.
        co_await run.recheck(card.id, card.gmail->threadId);
    }
}

} // namespace brx
