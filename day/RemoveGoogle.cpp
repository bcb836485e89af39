// Taking a Google account off this computer: its tokens, all the model read
// for its address, and (when the user removed it here) its access at Google,
// the other computers' copy and the service's reading of the mailbox.

#include "day/RemoveGoogle.h"
#include "ai/WritingMemoryActions.h"
#include "context/ContextIndexing.h"
#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "model/records/GoogleAccount.h"
#include "day/CalendarDayRead.h"
#include "day/HeldTimes.h"
#include "service/GoogleAuth.h"
#include "google/MergedMeetings.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/GoogleTexts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "platform/SecretStore.h"
#include "service/BrenvixServer.h"
#include "model/records/BrenvixSession.h"
#include "service/ServiceSession.h"
#include "triage/Invitations.h"
#include "triage/LeftOutStore.h"
#include "model/OwnAddresses.h"
#include "model/Interactions.h"
#include "data/ActivityLog.h"

#include <QDebug>
#include <QPointer>
#include <algorithm>

namespace brx {

namespace {

// Where the user removes an app's access by hand (host and path).
const QString kPermissionsPage = QStringLiteral("myaccount.google.com/permissions");

} // namespace

QCoro::Task<void> google::removeGoogleAccount(AppModel& model, QString address, bool revoke) {
    QPointer<AppModel> self(&model);
    // Addresses are matched without regard to case: the caller's spelling
    // may differ from the connected account's. The account's own spelling is
    // the one its data is kept under.
    const auto it = std::ranges::find_if(model.sources().googleAccounts(), [&](const GoogleAccount& a) {
        return a.email && a.email->compare(address, Qt::CaseInsensitive) == 0;
    });
    std::shared_ptr<GoogleAuth> auth;
    if (it != model.sources().googleAccounts().end()) {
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
                model.recordProblem(QStringLiteral("Brenvix couldn't reach Google to remove its access to ") + address +
                                  QStringLiteral(". You can remove Brenvix at ") + kPermissionsPage + u'.',
                              ErrorSource{ErrorSource::Kind::googleSignIn, {}});
            else if (revoked == GoogleAuth::Revoked::unanswered)
                model.recordProblem(QStringLiteral("Google didn't answer whether it removed Brenvix's access to ") +
                                  address + QStringLiteral(". You can check, and remove Brenvix, at ") +
                                  kPermissionsPage + u'.',
                              ErrorSource{ErrorSource::Kind::googleSignIn, {}});
        }
        // The tokens go, and with them their keychain item. The item name
        // stays on the authorisation; one that was never given a name has
        // its tokens under the address's usual item.
        auth->setTokens(std::nullopt);
        if (SecretStore* store = model.env().secrets) {
            const QString item = auth->secretKey().value_or(Keychain::googleTokensItem(address.toLower()));
            QString error;
            if (!store->remove(item, &error))
                qWarning().noquote() << "Couldn't delete the keychain item" << item << "-" << error;
        }
    }
    google::forgetGoogleAccount(model, address);
    if (revoke) {
        model.noteConnectionRemoved(QStringLiteral("google"), address);
        QCoro::Task<void> stopping = google::stopServerReading(model, address);
        co_await std::move(stopping);
    }
}

QCoro::Task<void> google::stopServerReading(AppModel& model, QString address) {
    if (!BrenvixSession::Renewal::loadStored(model.env().secrets))
        co_return; // not signed in to the service
    QPointer<AppModel> self(&model);
    co_await service::renewBrenvixSession(model);
    if (!self)
        co_return;
    // Arguments are named before the await: GCC 12 mishandles temporaries
    // of a conditional inside an awaited expression.
    const QString session = model.secret(QString(Keychain::brenvixSession)).value_or(QString());
    const BrenvixServer server = model.sources().brenvixServer;
    BrenvixServer::Result<void> stopped =
        std::unexpected(RequestError(APIError::of(APIError::Kind::notConnected, QStringLiteral("Brenvix"))));
    if (!session.isEmpty()) {
        QCoro::Task<BrenvixServer::Result<void>> call = server.stopReading(*model.env().http, address, session);
        stopped = co_await std::move(call);
    }
    if (!self || stopped)
        co_return;
    if (isHttpError(stopped.error(), QStringLiteral("Brenvix"), 503))
        co_return;
    if (answerNeverCame(stopped.error())) {
        model.recordProblem(QStringLiteral("Brenvix's server didn't answer whether it stopped reading ") + address +
                          QStringLiteral(". You can remove Brenvix's access at ") + kPermissionsPage + u'.',
                      ErrorSource{ErrorSource::Kind::googleSignIn, {}});
        co_return;
    }
    model.recordProblem(QStringLiteral("Brenvix couldn't reach its server to stop it reading ") + address +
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
        const GoogleAccount* account = googleAccountOf(model.sources().googleAccounts(), loop);
        return account && account->email == address;
    }
    return false;
}

std::vector<Loop> google::accountLoops(const AppModel& model, const QString& address) {
    std::vector<Loop> out;
    for (const Loop& l : model.core().loops())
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

    model.day().setLastEmails({});
    model.day().setSharedForMeeting({});
    model.sources().mutateGoogleAccounts([&](std::vector<GoogleAccount>& all) {
        std::erase_if(all, [&](const GoogleAccount& a) { return a.email == address; });
    });
    if (std::ranges::find(model.core().prefs().googleAccounts, address) != model.core().prefs().googleAccounts.end()) {
        model.core().mutatePrefs([&](Preferences& p) { std::erase(p.googleAccounts, address); });
        model.savePrefs();
    }

    model.sources().savedReadThrough.erase(address);
    model.day().meetingsByAccount.erase(address);
    model.day().calendarDetailsByAccount.erase(address.toLower());
    model.core().setMeetings(google::mergedMeetings(model.day().meetingsByAccount, allOwnAddresses(model)));
    model.refreshPill();

    model.day().heldByAccount.erase(address);
    model.day().blocksByAccount.erase(address);
    model.day().setBusyBlocks(joinedByStart(model.day().blocksByAccount));
    day::rebuildHeldTimes(model);

    triage::forgetLeftOut(model, address, false);
    model.sources().announceFirstRead.erase(address);
    model.sources().gmailHistory.erase(address);
    model.sources().fullReplyCheckAt.erase(address);
    model.sources().recheckThreads.erase(address);

    std::erase_if(model.sync().followUpWaits, [&](const auto& entry) { return entry.second.account == address; });
    const QString samplePrefix = address + u'|';
    std::erase_if(model.sources().voiceSamples,
                  [&](const auto& entry) { return entry.first.startsWith(samplePrefix); });

    list::forgetAccountInteractions(model, address);
    data::forgetAccountHistory(model, address, false);
    ai::forgetWritingEdits(model, address);
    triage::forgetInvitations(model, address);
    context::forgetGoogleAccountInContext(model, address);

    const auto forgetRead = [&model](const Loop& l) {
        if (!l.gmail)
            return;
        model.sources().processedIDs.remove(l.kind == Loop::Kind::followUp
                                          ? QStringLiteral("sent:") + l.gmail->messageId
                                          : l.gmail->messageId);
    };
    TextSet ids;
    for (const Loop& l : gone) {
        ids.insert(l.id);
        std::optional<Loop> parked;
        if (const auto it = model.core().deferredIncoming().find(l.id); it != model.core().deferredIncoming().end()) {
            parked = it->second;
            model.core().mutateDeferredIncoming([&](TextMap<Loop>& all) { all.erase(l.id); });
        }
        forgetRead(l);
        if (parked)
            forgetRead(*parked);
    }
    if (std::ranges::any_of(model.core().loops(), [&](const Loop& l) { return ids.contains(l.id); }))
        model.core().mutateLoops([&](std::vector<Loop>& list) {
            std::erase_if(list, [&](const Loop& l) { return ids.contains(l.id); });
        });
    if (std::ranges::any_of(model.sources().threadBriefs().briefs,
                            [&](const auto& e) { return ids.contains(e.first); }))
        model.sources().mutateThreadBriefs([&](ThreadBriefs& t) {
            std::erase_if(t.briefs, [&](const auto& e) { return ids.contains(e.first); });
        });

    model.recordHealth(ErrorSource::google(address), kDistantFuture);
    model.scheduleSave();
}

} // namespace brx
