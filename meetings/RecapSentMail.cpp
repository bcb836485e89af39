/*
 * Looks for the recaps of an account's open cards in its Gmail sent mail and closes the cards it
 * finds a match for. The qualifying cards are copied first, then each is searched for in turn: one
 * listing by date range, then message headers fetched one by one until a match. The sync state
 * carries what lasts between runs: when each account was last looked at, and which message ids
 * need no fetch. Because each request suspends the coroutine, the model, the account and the card
 * are tested again afterwards.
 */
#include "meetings/RecapSentMail.h"

#include "data/ActivityLog.h"
#include "data/MailAndClosing.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/GoogleAccounts.h"
#include "meetings/RecapMail.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SyncState.h"

#include <QPointer>
#include <cmath>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// Serves both as the age at which a card stops counting and as the width of the search after the
// meeting's end.
constexpr double kSentWithin = 172800;
constexpr double kRunEvery = 900;
constexpr qint64 kListed = 20;

const QString kSentFromGmail = QStringLiteral("Recap sent from Gmail");

// Whole seconds since 1970, digits only, for a search.
QString unixDigits(Timestamp t) { return QString::number(qint64(std::floor(t.unixSeconds()))); }

// Looks the card up by id in the current model, since the copies held by the coroutine keep the
// status they had at the start.
bool stillOpen(const AppModel& model, const QString& id) {
    const Loop* card = findLoop(model, id);
    return card && card->status == LoopStatus::open;
}

} // namespace

bool meetings::isRecentOpenRecap(const AppModel& model, const Loop& card, const QString& account) {
    // A meeting still to end gives a negative difference and passes; at exactly 172800 s the card
    // no longer counts.
    return card.kind == LoopKind::recap && card.status == LoopStatus::open && card.recap &&
           card.recap->account == account && coreState(model).exactNow - card.recap->meetingEnd < kSentWithin;
}

QCoro::Task<> meetings::closeRecapsSentFromGmail(AppModel& model, GmailClient gmail, QString account) {
    const ModelPointer self(&model);
    // Copies, so that changes to the model's loops during a wait cannot invalidate what is being
    // iterated.
    std::vector<Loop> cards;
    for (const Loop& l : coreState(model).loops())
        if (isRecentOpenRecap(model, l, account))
            cards.push_back(l);
    // Leaves before the time is noted, so an account with no waiting card does not use up its 900
    // s.
    if (cards.empty())
        co_return;
    TextMap<Timestamp>& checkedAt = syncState(model).sentRecapsCheckedAt;
    const Timestamp now = coreState(model).exactNow;
    if (const auto last = checkedAt.find(account); last != checkedAt.end() && now - last->second < kRunEvery)
        co_return;
    // Noted before the first request, so a run whose requests fail also holds the next one back.
    checkedAt[account] = now;

    for (const Loop& card : cards) {
        const RecapRef& recap = *card.recap;
        const QString query = QStringLiteral("in:sent after:") + unixDigits(recap.meetingEnd) +
                              QStringLiteral(" before:") + unixDigits(recap.meetingEnd + kSentWithin);
        const auto listed = co_await gmail.listMessages(query, kListed);
        if (!self)
            co_return;
        if (!listed)
            continue;
        for (const GmailClient::MessageRef& ref : *listed) {
            if (syncState(model).sentByBrenvix.contains(ref.id) ||
                syncState(model).recapSentChecked.contains(ref.id))
                continue;
            // An earlier fetch may have given time for the account to go or the card to close; the
            // remaining messages are then not fetched for this card.
            if (!google::hasGoogleAccount(model, account) || !stillOpen(model, card.id))
                break;
            const auto message = co_await gmail.sentHeaders(ref.id);
            if (!self)
                co_return;
            if (!message)
                continue;
            // Marked only once the headers have arrived, so a failed fetch leaves the message to a
            // later run.
            syncState(model).recapSentChecked.insert(ref.id);
            if (!isSentRecap(*message, recap))
                continue;
            if (google::mayCloseOnItsOwn(model, card.id, message->date) && stillOpen(model, card.id)) {
                closeLoop(model, card.id, kSentFromGmail, false, true);
                if (!card.isFromCodingAgent())
                    (void)data::recordActivity(model, Activity::Kind::closedOnItsOwn, card, kSentFromGmail);
            }
            // One matching message settles the card, even when it was not allowed to close.
            break;
        }
    }
}

} // namespace brx
