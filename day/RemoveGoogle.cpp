// Taking a Google account off this computer: its tokens, all the model read
// for its address, and (when the user removed it here) its access at Google,
// the other computers' copy and the service's reading of the mailbox.

#include "day/RemoveGoogle.h"
#include "ai/WritingMemoryActions.h"
#include "context/ContextIndexing.h"
#include "data/ActivityLog.h"
#include "day/CalendarDayRead.h"
#include "day/HeldTimes.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "google/MergedMeetings.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/GoogleTexts.h"
#include "service/GraphDevice.h"
#include "model/Loop.h"
#include "model/ModelCollections.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/OwnAddresses.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "model/records/BrenvixSession.h"
#include "model/records/GoogleAccount.h"
#include "model/records/ThreadBrief.h"
#include "platform/SecretStore.h"
#include "service/BrenvixServer.h"
#include "service/GoogleAuth.h"
#include "service/ServiceSession.h"
#include "triage/Invitations.h"
#include "triage/LeftOutStore.h"

#include <QDebug>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// Where the user removes an app's access by hand (host and path).
const QString kPermissionsPage = QStringLiteral("myaccount.google.com/permissions");

// Removes `item` on the keyring's worker; false (logged) when the keyring
// did not.
QCoro::Task<bool> removeItem(SecretStore& store, QString item) {
    QCoro::Task<SecretChange> asked = store.removeLater(item);
    const SecretChange removed = co_await std::move(asked);
    if (!removed)
        qWarning().noquote() << "Couldn't delete the keychain item" << item << "-" << removed.error();
    co_return removed.has_value();
}

} // namespace

QCoro::Task<void> google::removeGoogleAccount(AppModel& model, QString address, bool revoke) {
    ModelPointer self(&model);
    // Addresses are matched without regard to case: the caller's spelling
    // may differ from the connected account's. The account's own spelling is
    // the one its data is kept under.
    const auto it = std::ranges::find_if(sourcesState(model).googleAccounts(), [&](const GoogleAccount& a) {
        return a.email && a.email->compare(address, Qt::CaseInsensitive) == 0;
    });
    std::shared_ptr<GoogleAuth> auth;
    std::optional<QCoro::Task<bool>> removing;
    if (it != sourcesState(model).googleAccounts().end()) {
        auth = it->auth;
        address = *it->email;
    }
    if (auth) {
        if (revoke) {
            QCoro::Task<GoogleAuth::Revoked> revoking = auth->revoke();
            const GoogleAuth::Revoked revoked = co_await std::move(revoking);
            if (!self)
                co_return;
            if (revoked == GoogleAuth::Revoked::failed)
                recordProblem(model,
                              QStringLiteral("Brenvix couldn't reach Google to remove its access to ") +
                                  address + QStringLiteral(". You can remove Brenvix at ") +
                                  kPermissionsPage + u'.',
                              ErrorSource{ErrorSource::Kind::googleSignIn, {}});
            else if (revoked == GoogleAuth::Revoked::unanswered)
                recordProblem(model,
                              QStringLiteral("Google didn't answer whether it removed Brenvix's access to ") +
                                  address + QStringLiteral(". You can check, and remove Brenvix, at ") +
                                  kPermissionsPage + u'.',
                              ErrorSource{ErrorSource::Kind::googleSignIn, {}});
        }
        // The tokens go, and with them their keychain item, removed on the
        // keyring's worker (a later sign-in's write lands after it). The
        // item name stays on the authorisation; one that was never given a
        // name has its tokens under the address's usual item.
        const std::optional<QString> named = auth->secretKey();
        removing = auth->setTokens(std::nullopt);
        if (!named)
            if (SecretStore* store = envOf(model).secrets)
                removing = removeItem(*store, Keychain::googleTokensItem(address.toLower()));
    }
    google::forgetGoogleAccount(model, address);
    if (revoke) {
        noteConnectionRemoved(model, QStringLiteral("google"), address);
        QCoro::Task<void> stopping = google::stopServerReading(model, address);
        co_await std::move(stopping);
    }
    if (removing)
        co_await std::move(*removing);
}

QCoro::Task<void> google::stopServerReading(AppModel& model, QString address) {
    if (!BrenvixSession::Renewal::loadStored(model)) co_return; // not signed in to the service
    ModelPointer self(&model);
    co_await service::renewBrenvixSession(model);
    if (!self)
        co_return;
    // Arguments are named before the await: GCC 12 mishandles temporaries
    // of a conditional inside an awaited expression.
    const QString session = secret(model, QString(Keychain::brenvixSession)).value_or(QString());
    const BrenvixServer server = sourcesState(model).brenvixServer;
    BrenvixServer::Result<void> stopped =
        std::unexpected(RequestError(APIError::of(APIError::Kind::notConnected, QStringLiteral("Brenvix"))));
    if (!session.isEmpty()) {
        QCoro::Task<BrenvixServer::Result<void>> call =
            server.stopReading(*envOf(model).http, address, session);
        stopped = co_await std::move(call);
    }
    if (!self || stopped)
        co_return;
    if (isHttpError(stopped.error(), QStringLiteral("Brenvix"), 503))
        co_return;
    if (answerNeverCame(stopped.error())) {
        recordProblem(model,
                      QStringLiteral("Brenvix's server didn't answer whether it stopped reading ") + address +
                          QStringLiteral(". You can remove Brenvix's access at ") + kPermissionsPage + u'.',
                      ErrorSource{ErrorSource::Kind::googleSignIn, {}});
        co_return;
    }
    recordProblem(model,
                  QStringLiteral("Brenvix couldn't reach its server to stop it reading ") + address +
                      QStringLiteral(". You can remove Brenvix's access at ") + kPermissionsPage + u'.',
                  ErrorSource{ErrorSource::Kind::googleSignIn, {}});
}

bool google::loopBelongsToAccount(const AppModel& model, const Loop& loop, const QString& address) {
    if (loop.isDemo || loop.status == Loop::Status::done)
        return false;
    if (loop.promise && loop.promise->account == address)
        return true;
    if (loop.recap && loop.recap->account == address)
        return true;
    if (loop.source == Loop::Source::gmail && loop.gmail) {
        const GoogleAccount* account = googleAccountOf(sourcesState(model).googleAccounts(), loop);
        return account && account->email == address;
    }
    return false;
}

std::vector<Loop> google::accountLoops(const AppModel& model, const QString& address) {
    std::vector<Loop> out;
    for (const Loop& l : coreState(model).loops())
        if (google::loopBelongsToAccount(model, l, address))
            out.push_back(l);
    return out;
}

QString google::accountRemovalNote(const AppModel& model, const QString& address) {
    qint64 emails = 0, drafts = 0, meetingCards = 0;
    for (const Loop& l : google::accountLoops(model, address)) {
        const bool meetingCard = l.source != Loop::Source::gmail &&
                                 ((l.promise && l.promise->account == address) || (l.recap && l.recap->account == address));
        if (meetingCard) {
            ++meetingCards;
            continue;
        }
        ++emails;
        if (l.source == Loop::Source::gmail && l.draftEditedAt)
            ++drafts;
    }
    return accountRemovalText(emails, drafts, meetingCards);
}

void google::forgetGoogleAccount(AppModel& model, const QString& address) {
    const std::vector<Loop> gone = google::accountLoops(model, address);
    // The history too, while the account is listed: mail naming no account
    // is the first account's, and a closed card's entry made now (one closed
    // on another computer) names the account its mail belongs to. Once the
    // account is gone, such mail would be the next account's and keep its
    // copy.
    data::forgetAccountHistory(model, address, false);

    dayState(model).setLastEmails({});
    dayState(model).setSharedForMeeting({});
    sourcesState(model).mutateGoogleAccounts([&](std::vector<GoogleAccount>& all) {
        std::erase_if(all, [&](const GoogleAccount& a) { return a.email == address; });
    });
    if (std::ranges::find(coreState(model).prefs().googleAccounts, address) !=
        coreState(model).prefs().googleAccounts.end()) {
        coreState(model).mutatePrefs([&](Preferences& p) { std::erase(p.googleAccounts, address); });
        savePrefs(model);
    }

    sourcesState(model).savedReadThrough.erase(address);
    dayState(model).meetingsByAccount.erase(address);
    dayState(model).calendarDetailsByAccount.erase(address.toLower());
    coreState(model).setMeetings(
        google::mergedMeetings(dayState(model).meetingsByAccount, allOwnAddresses(model)));
    refreshPill(model);

    dayState(model).heldByAccount.erase(address);
    dayState(model).blocksByAccount.erase(address);
    dayState(model).setBusyBlocks(joinedByStart(dayState(model).blocksByAccount));
    day::rebuildHeldTimes(model);

    triage::forgetLeftOut(model, address, false);
    sourcesState(model).announceFirstRead.erase(address);
    sourcesState(model).gmailHistory.erase(address);
    sourcesState(model).fullReplyCheckAt.erase(address);
    sourcesState(model).recheckThreads.erase(address);

    syncState(model).followUpWaits = followUpWaitsWithout(model, address);
    sourcesState(model).voiceSamples = voiceSamplesWithout(model, address);

    service::forgetAccount(model, address);
    ai::forgetWritingEdits(model, address);
    triage::forgetInvitations(model, address);
    context::forgetGoogleAccountInContext(model, address);

    const auto forgetRead = [&model](const Loop& l) {
        if (!l.gmail)
            return;
        sourcesState(model).processedIDs.remove(l.kind == Loop::Kind::followUp
                                                    ? QStringLiteral("sent:") + l.gmail->messageId
                                                    : l.gmail->messageId);
    };
    TextSet ids;
    for (const Loop& l : gone) {
        ids.insert(l.id);
        std::optional<Loop> parked;
        if (const auto it = coreState(model).deferredIncoming().find(l.id);
            it != coreState(model).deferredIncoming().end()) {
            parked = it->second;
            coreState(model).mutateDeferredIncoming([&](TextMap<Loop>& all) { all.erase(l.id); });
        }
        forgetRead(l);
        if (parked)
            forgetRead(*parked);
    }
    if (std::ranges::any_of(coreState(model).loops(), [&](const Loop& l) { return ids.contains(l.id); }))
        coreState(model).mutateLoops([&](std::vector<Loop>& list) {
            std::erase_if(list, [&](const Loop& l) { return ids.contains(l.id); });
        });
    if (TextMap<ThreadBrief> kept = briefsWithout(model, ids);
        kept.size() != sourcesState(model).threadBriefs().briefs.size())
        sourcesState(model).mutateThreadBriefs([&](ThreadBriefs& t) { t.briefs = std::move(kept); });

    recordHealth(model, ErrorSource::google(address), kDistantFuture);
    scheduleSave(model);
}

} // namespace brx
