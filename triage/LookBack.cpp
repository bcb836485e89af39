/*
 * Rereads recent mail of the connected Google accounts on request and tells the user what turned
 * up. lookBack notes which cards are open, takes the accounts one after another through address,
 * inbox and sent mail, then counts the open Gmail cards that weren't open before. The syncing flag
 * and the reading progress are held from the start until finishReading clears both. The model, its
 * accounts and its cards can change at every co_await, so accounts are followed by their shared
 * authorisation and looked up again, and cards are compared by id.
 */
#include "triage/LookBack.h"

#include "data/Focus.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "google/GmailClient.h"
#include "google/GoogleAccounts.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/LookBackScan.h"
#include "model/Loop.h"
#include "model/MailScan.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "triage/InboxRead.h"
#include "triage/SentMailCheck.h"
#include "ui/Notifier.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

void showLookBackToast(AppModel& model, const QString& text) {
    Toast toast = Toast::plain(text, coreState(model).exactNow);
    toast.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    coreState(model).setToast(std::move(toast));
}

// The account connected under this authorisation, if one still is.
const GoogleAccount* connectedWith(const AppModel& model, const std::shared_ptr<GoogleAuth>& auth) {
    // The result points into the model's own account list, so it must not be used across a
    // co_await.
    const std::vector<GoogleAccount>& accounts = sourcesState(model).googleAccounts();
    const auto it = std::ranges::find(accounts, auth, &GoogleAccount::auth);
    return it == accounts.end() ? nullptr : &*it;
}

// Starts the progress again with both numbers at zero. Setting it anew before each inbox read also
// takes back the sent-mail mark left by the account before.
void setLookBackProgress(AppModel& model, bool checkingSent) {
    listState(model).setReadingProgress(ReadingProgress{ReadingProgress::Kind::lookBack, 0, 0, checkingSent});
}

} // namespace

// A count of zero is left out of the sentence: 3 and 0 with `readAll` false give "Couldn't read
// all of your mail. Found 3 to reply to from what it read."
QString google::lookBackSummary(qint64 replies, qint64 followUps, bool readAll) {
    QStringList parts;
    if (replies > 0)
        parts << QString::number(replies) + QStringLiteral(" to reply to");
    if (followUps > 0)
        parts << QString::number(followUps) + QStringLiteral(" to follow up on");
    if (!readAll) {
        if (parts.isEmpty())
            return QStringLiteral("Couldn't read all of your mail from the last week.");
        return QStringLiteral("Couldn't read all of your mail. Found ") + parts.join(QStringLiteral(" and ")) +
               QStringLiteral(" from what it read.");
    }
    if (parts.isEmpty())
        return QStringLiteral("Nothing you missed in the last week.");
    return QStringLiteral("Found ") + parts.join(QStringLiteral(" and ")) + QStringLiteral(" from the last week.");
}

// Both must be cleared: with progress left over, the next look-back would return silently, and
// with syncing left over it would only show the notice.
void google::finishReading(AppModel& model) {
    sourcesState(model).setSyncing(false);
    listState(model).setReadingProgress(std::nullopt);
}

QCoro::Task<void> google::lookBack(AppModel& model, qint64 days) {
    if (listState(model).readingProgress() || coreState(model).prefs().demoMode ||
        sourcesState(model).googleAccounts().empty())
        co_return;
    if (sourcesState(model).syncing()) {
        showLookBackToast(model, QStringLiteral("Brenvix is reading your mail right now. Try again in a moment."));
        co_return;
    }
    ModelPointer self(&model);
    sourcesState(model).setSyncing(true);
    setLookBackProgress(model, false);

    // Only open cards are remembered, so a card that was closed before and is open afterwards
    // counts as found.
    TextSet before;
    for (const Loop& card : coreState(model).loops())
        if (card.status == Loop::Status::open)
            before.insert(card.id);
    const MailScan scan = lookBackQuery(days);
    const QUrl base = envOf(model).endpoints.gmail;

    // Shared copies keep the authorisations alive while the account list changes during the
    // awaits. An account connected meanwhile is not read.
    std::vector<std::shared_ptr<GoogleAuth>> auths;
    for (const GoogleAccount& account : sourcesState(model).googleAccounts())
        auths.push_back(account.auth);
    bool readAll = true;
    for (const std::shared_ptr<GoogleAuth>& auth : auths) {
        const GoogleAccount* account = connectedWith(model, auth);
        // Disconnected since the start: skipped without counting as unread mail.
        if (!account)
            continue;
        // Both are taken before the await: `account` may dangle after it, and the failure check at
        // the end of the turn must cover the address request too.
        const std::optional<QString> stored = account->email;
        const Timestamp started = coreState(model).exactNow;
        auto address = co_await googleAccountEmail(model, auth, base);
        if (!self)
            co_return;
        if (!address) {
            readAll = false;
            // No problem is recorded for an account that was disconnected during the request,
            // though the summary still says that not all was read.
            if (connectedWith(model, auth))
                recordProblem(model, describe(address.error()),
                              stored ? ErrorSource::google(*stored)
                                     : ErrorSource{ErrorSource::Kind::googleSignIn, {}});
            continue;
        }
        setLookBackProgress(model, false);
        co_await readInbox(model, auth, base, *address, scan);
        if (!self)
            co_return;
        // Changes only the mark and keeps the numbers the inbox read has reached.
        if (const std::optional<ReadingProgress>& progress = listState(model).readingProgress()) {
            ReadingProgress sent = *progress;
            sent.checkingSent = true;
            listState(model).setReadingProgress(sent);
        }
        const GmailClient client(auth, base);
        QCoro::Task<void> sentCheck = checkSentMail(model, client, *address, scan.sentMax, scan.draftWithin);
        co_await std::move(sentCheck);
        if (!self)
            co_return;
        // The readers report their failures as problems of the account; any
        // reported during its turn means its mail was not all read.
        if (anySourceFailedSince(model, {ErrorSource::google(*address)}, started)) readAll = false;
    }

    // With no account left there is no notice, notification or save.
    if (sourcesState(model).googleAccounts().empty()) {
        finishReading(model);
        co_return;
    }
    std::vector<const Loop*> added;
    qint64 replies = 0;
    qint64 followUps = 0;
    for (const Loop& card : coreState(model).loops()) {
        if (card.status != Loop::Status::open || card.source != Loop::Source::gmail || before.contains(card.id))
            continue;
        // Cards of other kinds can still be focused below, but the summary doesn't count them.
        added.push_back(&card);
        if (card.kind == Loop::Kind::reply)
            ++replies;
        else if (card.kind == Loop::Kind::followUp)
            ++followUps;
    }
    const QString summary = lookBackSummary(replies, followUps, readAll);
    showLookBackToast(model, summary);
    if (const std::shared_ptr<Notifier>& notifier = listState(model).notifier)
        notifier->post(QStringLiteral("look-back"), {}, QStringLiteral("Looked back over the last week"), summary,
                       Notifier::Weight::needsYou, std::nullopt, std::nullopt);
    if (!added.empty()) {
        const Loop* top = added.front();
        // The strict comparison leaves the earlier card on top when ranks are equal.
        for (const Loop* card : added)
            if (card->rank > top->rank)
                top = card;
        const QString id = top->id;
        list::focusLoop(model, id);
    }
    scheduleSave(model);
    finishReading(model);
}

} // namespace brx
