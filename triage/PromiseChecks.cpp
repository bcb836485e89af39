// The short e-mail of a promise card and the sent-mail search that closes
// the card once that e-mail went.

#include "triage/PromiseChecks.h"

#include "connectors/RecipeConnectors.h"
#include "foundation/APIError.h"
#include "foundation/Url.h"
#include "google/GmailQuery.h"
#include "google/GoogleAccounts.h"
#include "google/MailReads.h"
#include "google/PromiseAccount.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/EmailPromise.h"
#include "model/records/FirstName.h"
#include "model/records/GmailCompose.h"
#include "model/records/Interaction.h"
#include "trackers/FixCards.h"
#include "triage/AnsweredElsewhere.h"
#include "triage/OwnPromises.h"
#include "triage/PromiseDrafts.h"
#include "triage/PromiseKeeping.h"

#include <QPointer>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// A message sent this long before the writing mark still counts.
constexpr qint64 kSentBeforeMark = 60;

bool isCalendarFollowUp(const Loop& card) {
    return card.kind == Loop::Kind::followUp && card.source == Loop::Source::calendar;
}

// The cards whose e-mail this check writes: promises, and follow-ups that
// carry a promise or wait on a guest of the user's invitation.
bool isAboutPromise(const Loop& card) {
    return card.kind == Loop::Kind::promise ||
           (card.kind == Loop::Kind::followUp && (card.promise || card.source == Loop::Source::calendar));
}

bool hasAddress(const std::optional<QString>& address) { return address && !address->isEmpty(); }

bool anyAccountHasAddress(const AppModel& model) {
    for (const GoogleAccount& account : sourcesState(model).googleAccounts())
        if (hasAddress(account.email))
            return true;
    return false;
}

const Loop* findOpen(const AppModel& model, const QString& id) {
    const Loop* card = findLoop(model, id);
    return card && card->status == Loop::Status::open ? card : nullptr;
}

// Who the e-mail goes to, what it is about, and whether opening it marks
// the start of the user's writing.
struct Compose {
    QString to;
    QString subject;
    bool marksWriting = false;
};

Compose composeFor(const Loop& card) {
    const PromiseRef* promise = card.promise ? &*card.promise : nullptr;
    const QString& person = *card.counterpartEmail;
    if (promise && promise->introTo) {
        const IntroAsk& intro = *promise->introTo;
        // The first mail only asks whether the introduction is welcome.
        if (!intro.answeredAt)
            return {intro.email, QStringLiteral("Intro to ") + card.counterpart + u'?', false};
        const bool declined = intro.declined.value_or(false);
        const QString subject = promise->meeting && !promise->meeting->isEmpty() ? *promise->meeting : card.title;
        return {declined ? person : person + u',' + intro.email, subject, true};
    }
    return {person, followUpSubject(card), !trackers::isUnmergedFix(card)};
}

// The e-mail to the card's person was found in the sent mail: the card
// closes (unless something else closed it meanwhile) and its connector item
// is checked off.
void emailedPerson(AppModel& model, const Loop& atStart) {
    const QString text = QStringLiteral("Emailed ") + firstName(atStart.counterpart);
    google::closeOnItsOwn(model, atStart.id, text, std::nullopt, Interaction::Outcome::answered);
    if (atStart.connector && !atStart.isDemo) {
        connectors::checkOffConnectorItem(model, atStart.id);
    }
}

} // namespace

bool triage::promiseAccountGone(const AppModel& model, const Loop& card) {
    return card.promise && card.promise->account && !googleAccountForPromise(model, card) &&
           anyAccountHasAddress(model);
}

QCoro::Task<std::optional<QUrl>> triage::checkPromise(AppModel& model, QString id, bool mayDraft) {
    const Loop* found = findOpen(model, id);
    if (!found || !hasAddress(found->counterpartEmail) || !isAboutPromise(*found))
        co_return std::nullopt;
    if (listState(model).draftingLoopIDs().contains(id)) co_return std::nullopt;
    if (found->isDemo) {
        showToast(model,
                  Toast::plain(QStringLiteral("Sample only. Nothing opens."), coreState(model).exactNow));
        co_return std::nullopt;
    }
    if (!isCalendarFollowUp(*found) && promiseAccountGone(model, *found))
        co_return std::nullopt;

    std::optional<QString> body = found->draft;
    if (!body && mayDraft) {
        ModelPointer self(&model);
        body = co_await draftPromiseFollowUp(model, id);
        if (!self)
            co_return std::nullopt;
    }
    // The list may have changed while the draft was written.
    found = findOpen(model, id);
    if (!found || !hasAddress(found->counterpartEmail))
        co_return std::nullopt;
    const Loop card = *found;

    const Compose compose = composeFor(card);
    const std::optional<GoogleAccount> account = promiseCardAccount(model, card);
    const std::optional<Url> link = gmailComposeURL(compose.to, compose.subject, body.value_or(QString()),
                                                    account ? account->email : std::nullopt);
    const QUrl address = link ? QUrl(link->text, QUrl::StrictMode) : QUrl();
    // Nothing opens, so the user starts writing nothing.
    if (!address.isValid())
        co_return std::nullopt;
    if (compose.marksWriting)
        list::markWritingStarted(model, card.id);
    co_return address;
}

QCoro::Task<void> triage::checkPromisesByMail(AppModel& model, GmailClient client, QString account) {
    ModelPointer self(&model);
    std::vector<Loop> waiting;
    if (!coreState(model).prefs().demoMode)
        for (const Loop& card : coreState(model).loops())
            if (isWritingPromise(card) && !card.isDemo)
                waiting.push_back(card);

    for (const Loop& card : waiting) {
        if (card.promise->account) {
            const std::optional<GoogleAccount> named = googleAccountForPromise(model, card);
            if (!named || named->email != account)
                continue;
        }
        // An address that would change the search's meaning is never searched.
        const QString& person = *card.counterpartEmail;
        if (!google::isPlainAddress(person))
            continue;
        const qint64 after = google::wholeUnixSeconds(*card.promise->writingSince) - kSentBeforeMark;
        const QString query = QStringLiteral("in:sent to:") + person + QStringLiteral(" after:") + QString::number(after);
        const GmailClient::Result<std::vector<GmailClient::MessageRef>> sent = co_await client.listMessages(query, 1);
        if (!self || !google::hasGoogleAccount(model, account))
            co_return;
        if (!sent || sent->empty())
            continue;
        emailedPerson(model, card);
    }

    QCoro::Task<void> kept = checkKeptByMail(model, client, account);
    co_await std::move(kept);
    if (!self || !google::hasGoogleAccount(model, account))
        co_return;
    QCoro::Task<void> todos = checkOwnTodosByMail(model, std::move(client), std::move(account));
    co_await std::move(todos);
}

} // namespace brx
