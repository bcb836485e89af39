/*
 * Sets up a wait for somebody's answer to an email the user sent them. startWait searches each
 * connected Gmail account for recent sent mail to that person, keeps the newest of the user's own
 * messages, and stops if the person has replied since. Otherwise it puts the wait on the thread's
 * open card, or on a new one. Each outcome is returned as a sentence for the user, or as an empty
 * string when the model went away during a read.
 */
#include "triage/StartWait.h"
#include "model/OwnAddresses.h"

#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/FollowUpCard.h"
#include "google/FollowUps.h"
#include "google/GmailQuery.h"
#include "google/GoogleAccounts.h"
#include "google/PromiseAccount.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/DeadlinePhrases.h"
#include "model/records/EmailMessage.h"
#include "model/records/Person.h"
#include "model/records/RecipientName.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::triage {

namespace {

// The user's newest own message in one account's thread, with the thread
// and the account it was found in.
struct SentCandidate {
    EmailMessage message;
    std::vector<EmailMessage> thread;
    QString account;
};

// Walks from the back, so it counts on the thread being in date order, oldest first. `own` must
// hold lowercased addresses.
std::optional<EmailMessage> newestOwn(const std::vector<EmailMessage>& thread, const TextSet& own) {
    for (auto it = thread.rbegin(); it != thread.rend(); ++it)
        if (own.contains(lowercased(it->from.email)))
            return *it;
    return std::nullopt;
}

// Only a real reply counts: automatic answers and delivery failures are passed over, as is
// anything no newer than the user's message. `address` must already be lowercase.
bool answeredSince(const SentCandidate& best, const QString& address) {
    for (const EmailMessage& m : best.thread)
        if (m.date > best.message.date && lowercased(m.from.email) == address && !m.isAutoReply() &&
            !m.isDeliveryFailure())
            return true;
    return false;
}

Loop newWaitCard(const AppModel& model, const SentCandidate& best, const Person& person, const QString& address) {
    google::FollowUpInputs in;
    in.account = best.account;
    in.candidate.message = best.message;
    // The awaited person is the card's only recipient, even when the email went to several people.
    in.candidate.recipients = {EmailAddress{person.name, address}};
    in.thread = best.thread;
    in.draft = FollowUps::bumpDraft(person.name, address, coreState(model).prefs().firstName);
    for (const QString& alias : google::googleAliases(model, best.account))
        in.aliases.push_back(lowercased(alias));
    in.now = coreState(model).exactNow;
    return google::followUpCard(in);
}

} // namespace

// Replaces any earlier wait on the card: deadline, its words and return time are overwritten
// together, and the set-aside mark is cleared.
void applyWait(Loop& card, const WaitFor& wait, Timestamp nudge) {
    card.askedBy = wait.by;
    card.askedByWords = wait.words;
    card.snoozedUntil = nudge;
    card.setAsideForThem = std::nullopt;
}

QCoro::Task<QString> startWait(AppModel& model, WaitFor wait) {
    if (coreState(model).prefs().demoMode)
        co_return QStringLiteral("With sample data on, there's no real email to wait on.");
    const std::vector<GoogleAccount> accounts = sourcesState(model).googleAccounts();
    if (accounts.empty())
        co_return QStringLiteral("Connect Gmail to wait on an email.");
    // An address that is not one plain search term (it could widen the
    // search to mail that never went to the person) counts as none.
    if (!wait.person.email || !google::isPlainAddress(*wait.person.email))
        co_return QStringLiteral("Brenvix doesn't have an email address for ") + wait.person.name + u'.';

    const QString address = lowercased(*wait.person.email);
    const QString shortName = calledName(wait.person);
    const ModelPointer alive(&model);
    std::optional<SentCandidate> best;
    bool failed = false;
    for (const GoogleAccount& account : accounts) {
        if (!account.email)
            continue;
        const QString accountAddress = *account.email;
        const std::optional<GmailClient> client = gmailClient(model, accountAddress);
        if (!client)
            continue;
        // One result is enough because Gmail lists the newest first. It serves only to find the
        // thread, whose newest own message is picked further down.
        auto found = co_await client->listMessages(
            QStringLiteral("in:sent to:") + address + QStringLiteral(" newer_than:14d"), 1);
        if (!alive)
            co_return QString();
        // A failure in one account does not stop the search in the others. It shows in the answer
        // only if no account yields a message.
        if (!found) {
            failed = true;
            continue;
        }
        if (found->empty())
            continue;
        auto thread = co_await client->thread(found->front().threadId);
        if (!alive)
            co_return QString();
        if (!thread) {
            failed = true;
            continue;
        }
        TextSet own;
        for (const QString& a : allOwnAddresses(model))
            own.insert(lowercased(a));
        // The searched account's address is added explicitly, so its mail counts as the user's
        // even if the general list lacks it.
        own.insert(lowercased(accountAddress));
        std::optional<EmailMessage> mine = newestOwn(*thread, own);
        // Across accounts the newest message wins, and its thread and account move along with it,
        // so all three stay consistent.
        if (mine && (!best || mine->date > best->message.date))
            best = SentCandidate{std::move(*mine), std::move(*thread), accountAddress};
    }

    if (!best)
        co_return failed ? QStringLiteral("Couldn't reach Gmail just now. Try again in a moment.")
                         : QStringLiteral("No email to ") + shortName + QStringLiteral(" in the last two weeks to wait on.");
    if (answeredSince(*best, address))
        co_return shortName + QStringLiteral(" already answered.");

    // Tested again because the account may have been disconnected while Gmail was being read.
    if (google::hasGoogleAccount(model, best->account))
        sourcesState(model).processedIDs.insert(QStringLiteral("sent:") + best->message.id);
    const Timestamp nudge = nextMorningAtNine(wait.by, Calendar::current());
    const QString id = google::followUpCardID(best->message.threadId);
    // The card id comes from the thread, so a second wait on the same thread updates the open
    // card. A finished card is not changed in place; a new one is built for it.
    const Loop* existing = findLoop(model, id);
    if (existing && existing->status != Loop::Status::done) {
        changeLoop(model, id, [&](Loop& card) { applyWait(card, wait, nudge); });
    } else {
        Loop card = newWaitCard(model, *best, wait.person, address);
        // The wait goes on before the card is handed over, so the model takes it in already put
        // off.
        applyWait(card, wait, nudge);
        takeIncomingLoop(model, std::move(card));
    }
    scheduleSave(model);
    co_return QStringLiteral("Waiting on ") + shortName + QStringLiteral(" until ") + wait.words;
}

} // namespace brx::triage
