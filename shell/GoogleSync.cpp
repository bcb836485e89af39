// Google's part of the sync pass: the per-account read and the pass's end.

#include "shell/GoogleSync.h"

#include "day/CalendarDayRead.h"
#include "day/CalendarFacts.h"
#include "day/StuckHolds.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/CalendarClient.h"
#include "google/GoogleAccounts.h"
#include "google/InboxRefs.h"
#include "google/MailReads.h"
#include "google/PassThreads.h"
#include "google/Reread.h"
#include "meetings/RecapSentMail.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/MailScan.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "service/CrossMacSync.h"
#include "shell/Closing.h"
#include "slack/WaitingSummary.h"
#include "triage/AnsweredElsewhere.h"
#include "triage/CaptureToSelf.h"
#include "triage/InboxRead.h"
#include "triage/InvestorUpdates.h"
#include "triage/Invitations.h"
#include "triage/PaidAlready.h"
#include "triage/PromiseChecks.h"
#include "triage/RecapEmailRead.h"
#include "triage/Recheck.h"
#include "triage/SentMailCheck.h"
#include "triage/WrittenPromises.h"
#include "ui/Notifier.h"

#include <QPointer>
#include <QUrl>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

const GoogleAccount* accountOfAuth(const AppModel& model, const GoogleAuth* auth) {
    for (const GoogleAccount& account : sourcesState(model).googleAccounts())
        if (account.auth.get() == auth)
            return &account;
    return nullptr;
}

// A failure of the account with this authorisation, recorded when it is still
// connected: under its address, or under the sign-in without one.
void recordAccountFailure(AppModel& model, const GoogleAuth* auth, const RequestError& error) {
    const GoogleAccount* account = accountOfAuth(model, auth);
    if (!account)
        return;
    recordProblem(model, describe(error),
                  account->email ? ErrorSource::google(*account->email)
                                 : ErrorSource{ErrorSource::Kind::googleSignIn, {}});
}

// The notice that a newly connected account's inbox has been read.
void postFirstReadNotice(AppModel& model, const QString& address) {
    if (!coreState(model).prefs().firstReadDay) {
        const qint64 today = Calendar::current().dayNumber(coreState(model).exactNow);
        coreState(model).mutatePrefs([&](Preferences& p) { p.firstReadDay = today; });
        savePrefs(model);
    }
    const QString title = sourcesState(model).googleAccounts().size() < 2
                              ? QStringLiteral("Your inbox is read")
                              : address + QStringLiteral(" is read");
    QString body = list::needsYouSentence(qint64(needsYou(model).size()));
    if (const std::optional<QString> waiting = slack::waitingSummary(model))
        body += u' ' + *waiting;
    if (listState(model).notifier)
        listState(model).notifier->post(QStringLiteral("first-sync:") + address, {}, title, body,
                                        Notifier::Weight::needsYou, std::nullopt, std::nullopt);
}

} // namespace

// The pass, in order: the calendar holds still waiting to come off, the
// aliases, the day's calendar (whose read moves the holds that clash with the
// day's meetings; a failed read skips the invitations and the calendar
// details), the invitations of the next two weeks, the calendar details
// shared with the service, and then the mail: the inbox, the sent mail, the
// recheck of the open mail cards, the re-read of card texts, the promises
// kept by mail, the bills paid already, the investor updates due, the notes
// mailed to oneself, the answers to Slack cards, the next steps in meeting
// tools' recap e-mails, the recaps the user sent from Gmail and the promises
// written in sent mail.
QCoro::Task<void> google::syncGoogleAccount(AppModel& model, std::shared_ptr<GoogleAuth> auth) {
    ModelPointer self(&model);
    const GoogleAccount* found = accountOfAuth(model, auth.get());
    if (!found)
        co_return;
    const std::optional<QString> knownAddress = found->email;

    // Tokens that the keychain could not give yet are no reason to sign in
    // again: the item is read afresh at the first request.
    const bool noTokens = auth->tokenState() == GoogleAuth::TokenState::none ||
                          (auth->tokens() && auth->tokens()->refreshToken && auth->refusedRefreshToken &&
                           *auth->tokens()->refreshToken == *auth->refusedRefreshToken);
    if (noTokens) {
        if (knownAddress)
            recordProblem(model,
                          QStringLiteral("Google sign-in needs renewing. Reconnect in Settings → Accounts."),
                          ErrorSource::google(*knownAddress));
        co_return;
    }

    const Timestamp now = coreState(model).exactNow;
    const QUrl base = envOf(model).endpoints.gmail;

    // Holds that could not be taken off are tried again on every computer,
    // first of all.
    if (knownAddress) {
        co_await day::retryHoldsStillOut(self, *knownAddress);
        if (!self)
            co_return;
    }
    auto address = co_await googleAccountEmail(model, auth, base);
    if (!self)
        co_return;
    if (!address) {
        recordAccountFailure(model, auth.get(), address.error());
        co_return;
    }
    co_await refreshGoogleAliases(model, *address, base);
    if (!self)
        co_return;

    const ErrorSource source = ErrorSource::google(*address);
    const bool readsHere = service::mayReadSource(model, QStringLiteral("google:") + address->toLower());
    if (const GoogleAccount* account = accountOfAuth(model, auth.get())) {
        const std::shared_ptr<CalendarClient> calendar = calendarClient(model, *account);
        const bool dayRead = co_await readCalendarDay(model, calendar, *address);
        if (!self)
            co_return;
        if (dayRead && hasGoogleAccount(model, *address)) {
            co_await triage::checkInvitations(model, calendar, *address, readsHere);
            if (!self || !hasGoogleAccount(model, *address))
                co_return;
            co_await day::readCalendarDetails(model, calendar, *address);
            if (!self || !hasGoogleAccount(model, *address))
                co_return;
        }
    }
    if (!readsHere) {
        co_await rereadCardMessages(model, auth, base, *address);
        if (!self)
            co_return;
        recordHealth(model, source, now);
        sourcesState(model).announceFirstRead.erase(*address);
        co_return;
    }

    const std::optional<Timestamp> readThrough = googleReadThrough(model, *address);
    const Timestamp googleNow =
        Timestamp{coreState(model).exactNow.seconds - auth->macClockAhead.value_or(0)};
    const MailScan scan = mailScan(readThrough, googleNow);
    const auto threads = std::make_shared<PassThreads>();
    const bool complete = co_await readInbox(model, auth, base, *address, scan, threads);
    if (!self)
        co_return;

    if (!hasGoogleAccount(model, *address))
        co_return;
    const GmailClient gmail(auth, base);
    co_await checkSentMail(model, gmail, *address, scan.sentMax, scan.draftWithin);
    if (!self || !hasGoogleAccount(model, *address))
        co_return;
    co_await recheckOpenMailCards(model, gmail, *address, threads);
    if (!self || !hasGoogleAccount(model, *address))
        co_return;
    co_await rereadCardMessages(model, auth, base, *address);
    if (!self || !hasGoogleAccount(model, *address))
        co_return;
    // Promises kept by mail, then, with no check between, the bills paid
    // already and the investor updates due.
    QCoro::Task<void> promises = triage::checkPromisesByMail(model, gmail, *address);
    co_await std::move(promises);
    if (!self)
        co_return;
    co_await triage::checkPaidAlready(model, gmail, *address);
    if (!self)
        co_return;
    QCoro::Task<void> updates = triage::checkInvestorUpdates(model, gmail, *address);
    co_await std::move(updates);
    if (!self || !hasGoogleAccount(model, *address))
        co_return;
    QCoro::Task<void> notes = triage::readCaptureMail(model, gmail, *address);
    co_await std::move(notes);
    if (!self || !hasGoogleAccount(model, *address))
        co_return;
    QCoro::Task<void> answers = checkSentMailAnswers(model, gmail, *address);
    co_await std::move(answers);
    if (!self || !hasGoogleAccount(model, *address))
        co_return;
    co_await triage::nextStepsFromRecapEmails(model, gmail, *address);
    if (!self || !hasGoogleAccount(model, *address))
        co_return;
    co_await meetings::closeRecapsSentFromGmail(model, gmail, *address);
    if (!self || !hasGoogleAccount(model, *address))
        co_return;
    QCoro::Task<void> written = triage::readWrittenPromises(model, gmail, *address);
    co_await std::move(written);
    if (!self || !hasGoogleAccount(model, *address))
        co_return;

    if (!anySourceFailedSince(model, {source}, now)) {
        sourcesState(model).setLastSync(envOf(model).clock->now());
        stampGoogleSyncedAt(model, *address);
    }
    recordHealth(model, source, now);
    if (sourcesState(model).announceFirstRead.contains(*address) && complete &&
        !anySourceFailedSince(model, {source, ErrorSource{ErrorSource::Kind::ai, {}}}, now)) {
        sourcesState(model).announceFirstRead.erase(*address);
        postFirstReadNotice(model, *address);
    }
}

void google::endSyncPass(AppModel& model) {
    sourcesState(model).setSyncing(false);
    sourcesState(model).setReadingFirstInbox(false);
}

} // namespace brx
