// Between the messages of an inbox read and after its last one.

#include "triage/InboxReadEnd.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "google/GoogleAccounts.h"
#include "google/MailReading.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SortOrders.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/EmailMessage.h"
#include "model/records/LeftOut.h"
#include "model/records/Person.h"
#include "triage/AsksSettled.h"
#include "triage/InboxPredicates.h"
#include "triage/LeftOutStore.h"
#include "triage/PromisesToYou.h"
#include "triage/TheyPromised.h"

#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// How many reads a message may fail in before it is set aside.
constexpr qint64 kFailuresBeforeSettingAside = 3;
// A catch-up of this many messages shows its progress.
constexpr qsizetype kCatchUpShownFrom = 20;

QString failureKey(const QString& listedId) { return QLatin1String(LoopIdPrefix::gmail) + listedId; }

std::vector<EmailMessage> oldestFirst(std::vector<EmailMessage> messages) {
    return sortedStably(std::move(messages), dateOrder);
}

// A failure of the message itself, which every later pass would meet
// again: the answer about it cannot be read, the model declines it, or the
// service refuses it (a 4xx other than a sign-in, a permission, a time-out
// or a slow-down). Anything else (a 5xx after the retries, a time-out, no
// connection, a missing key) is an outage and says nothing about the
// message.
bool isMessageFault(const RequestError& error) {
    const auto* api = std::get_if<APIError>(&error);
    if (!api)
        return false;
    switch (api->kind) {
    case APIError::Kind::badResponse:
    case APIError::Kind::refused:
        return true;
    case APIError::Kind::http:
        return api->status >= 400 && api->status <= 499 && api->status != 401 && api->status != 403 &&
               api->status != 408 && !isTemporaryFailure(error);
    default:
        return false;
    }
}

// A message that keeps failing costs only itself: it is marked handled so no
// later listing brings it back, and kept off the list as automated with the
// reason as its detail, where the user can bring it back. A message that
// could not even be fetched is kept under its listed id and thread, dated
// now.
void setAsideFailing(AppModel& model, const google::InboxRead& read, const RequestError& error,
                     const EmailMessage* message) {
    const GmailClient::MessageRef& ref = read.refs[size_t(read.position)];
    google::markMessageHandled(model, ref.id, read.account, false);
    EmailMessage unread;
    if (message && !message->id.isEmpty()) {
        google::markMessageHandled(model, message->id, read.account, false);
    } else {
        unread.id = ref.id;
        unread.threadId = ref.threadId;
        unread.subject = QStringLiteral("(couldn't be read)");
        unread.date = coreState(model).exactNow;
        message = &unread;
    }
    triage::leaveOut(model, *message, read.account, LeftOut::Reason::automated,
                     QStringLiteral("couldn't be read: ") + describe(error));
    if (google::hasGoogleAccount(model, read.account)) {
        QString reason = describe(error).trimmed();
        if (!reason.endsWith(u'.') && !reason.endsWith(u'?') && !reason.endsWith(u'!'))
            reason += u'.';
        recordProblem(
            model,
            QStringLiteral("Brenvix set aside a message it couldn't read after %1 tries: ")
                    .arg(kFailuresBeforeSettingAside) +
                reason + QStringLiteral(" It's with the mail Brenvix left out, where you can bring it back."),
            ErrorSource::google(read.account));
    }
}

} // namespace

QString google::InboxRead::currentId() const {
    return position >= 0 && position < qsizetype(refs.size()) ? refs[size_t(position)].id : QString();
}

void google::endReadingProgress(AppModel& model, bool isLookBack) {
    if (!isLookBack) listState(model).setReadingProgress(std::nullopt);
}

bool google::stopInboxRead(AppModel& model, const InboxRead& read) {
    sourcesState(model).readingNow.erase(read.currentId());
    endReadingProgress(model, read.scan.isLookBack);
    return false;
}

google::NextMessage google::nextMessage(AppModel& model, InboxRead& read) {
    sourcesState(model).readingNow.erase(read.currentId());
    if (read.position + 1 >= qsizetype(read.refs.size())) {
        read.position = qsizetype(read.refs.size());
        return NextMessage::finish;
    }
    ++read.position;
    if (listState(model).readingProgress())
        listState(model).mutateReadingProgress([](std::optional<ReadingProgress>& p) { ++p->done; });
    sourcesState(model).readingNow.insert(read.currentId());
    if (!hasGoogleAccount(model, read.account)) {
        stopInboxRead(model, read);
        return NextMessage::stop;
    }
    return NextMessage::read;
}

void google::messageFailed(AppModel& model, InboxRead& read, const RequestError& error, const EmailMessage* message) {
    const QString listedId = read.currentId();
    if (isMessageFault(error) &&
        ++syncState(model).mailReadFailures[failureKey(listedId)] >= kFailuresBeforeSettingAside) {
        syncState(model).mailReadFailures.erase(failureKey(listedId));
        setAsideFailing(model, read, error, message);
    } else {
        read.failedIds.insert(listedId);
        read.someFailed = true;
        if (hasGoogleAccount(model, read.account))
            recordProblem(model, describe(error), ErrorSource::google(read.account));
    }
    sourcesState(model).readingNow.erase(listedId);
}

void google::aliasListingFailed(AppModel& model, InboxRead& read, const RequestError& error) {
    if (hasGoogleAccount(model, read.account))
        recordProblem(model, describe(error), ErrorSource::google(read.account));
    read.aliasReread = false;
    read.aliasMail.clear();
    if (qsizetype(read.refs.size()) >= kCatchUpShownFrom)
        listState(model).setReadingProgress(
            ReadingProgress{ReadingProgress::Kind::catchUp, 0, qint64(read.refs.size()), false});
}

QCoro::Task<bool> google::finishInboxRead(AppModel& model, InboxRead& read) {
    const bool lookBack = read.scan.isLookBack;
    const auto gone = [&] {
        if (hasGoogleAccount(model, read.account))
            return false;
        endReadingProgress(model, lookBack);
        return true;
    };
    for (const EmailMessage& message : oldestFirst(read.settleList)) {
        if (gone())
            co_return false;
        co_await triage::checkAsksSettledByMail(model, message);
    }
    for (const EmailMessage& message : oldestFirst(read.fromPeople)) {
        if (gone())
            co_return false;
        Person writer{message.from.name.isEmpty() ? message.from.email : message.from.name,
                      lowercased(message.from.email), std::nullopt};
        QCoro::Task<void> delivered =
            triage::checkDelivery(model, std::move(writer), message.body.isEmpty() ? message.snippet : message.body,
                                  QStringLiteral("email"), message.date, message.id);
        co_await std::move(delivered);
        co_await triage::owedLoopFromEmail(model, message, read.account);
    }

    const bool connected = hasGoogleAccount(model, read.account);
    bool aliasFailed = false;
    if (read.aliasReread) {
        TextSet& reread = sourcesState(model).aliasMailReread[read.account];
        for (const QString& id : read.aliasMail) {
            if (read.failedIds.contains(id))
                aliasFailed = true;
            else
                reread.insert(id);
        }
    }
    const bool complete = read.listingComplete || read.refs.empty();
    if (complete && !read.someFailed && !lookBack && connected)
        moveReadMark(model, read.account, read.readStart);
    if (read.aliasReread && !aliasFailed && connected) {
        sourcesState(model).aliasesRechecked[read.account] = googleAliases(model, read.account);
        sourcesState(model).aliasMailReread.erase(read.account);
    }
    endReadingProgress(model, lookBack);
    co_return complete && !read.someFailed;
}

} // namespace brx
