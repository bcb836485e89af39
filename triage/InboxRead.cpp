#include "triage/InboxRead.h"

#include "ai/AIClients.h"
#include "context/ContextIndexing.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/AutomatedMail.h"
#include "google/GoogleAccounts.h"
#include "google/InboxRefs.h"
#include "google/MailReading.h"
#include "google/StarredMail.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/PersonStanding.h"
#include "model/FieldIds.h"
#include "model/Interactions.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailScan.h"
#include "model/ModelCollections.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelToasts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/EmailMessage.h"
#include "model/records/Interaction.h"
#include "model/records/LeftOut.h"
#include "model/records/NeedsYou.h"
#include "model/records/Person.h"
#include "service/GoogleAuth.h"
#include "triage/BringIn.h"
#include "triage/CircleBack.h"
#include "triage/InboxReadEnd.h"
#include "triage/LeftOutStore.h"
#include "triage/MailCard.h"
#include "triage/NeverFrom.h"
#include "triage/ThreadCards.h"
#include "triage/Triage.h"
#include "triage/TriageEngine.h"

#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

using Ref = GmailClient::MessageRef;

// Now on Google's clock: this computer's time less its measured lead.
Timestamp googleTime(const AppModel& model, const GoogleAuth& auth) {
    return Timestamp{coreState(model).exactNow.seconds - auth.macClockAhead.value_or(0)};
}

bool listHolds(const TextList& list, const QString& value) {
    return std::ranges::find(list, value) != list.end();
}

// The ids of mail that already has a card or an entry in the history.
TextSet messagesOnCardsOrHistory(const AppModel& model) {
    TextSet ids;
    for (TextList found : {listedMessageIDs(model), loggedMessageIDs(model)})
        ids.insert(std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return ids;
}

// The user's addresses as the thread tests take them: every own address and
// the account, lowercased.
TextSet ownWithAccount(const AppModel& model, const QString& account) {
    TextList lowered = lowercasedAddresses(google::ownAddresses(model));
    TextSet own(std::make_move_iterator(lowered.begin()), std::make_move_iterator(lowered.end()));
    own.insert(lowercased(account));
    return own;
}

// The same mail is on a card that belongs to another account (or to none).
bool onCardElsewhere(const AppModel& model, const EmailMessage& message, const QString& account) {
    return message.rfcMessageId && isHeldByOtherAccount(model, *message.rfcMessageId, account);
}

// One message's road, from its fetch to the card step or a set-aside.
enum class Road { next, stop };

struct InboxReader {
    AppModel& model;
    ModelPointer self;
    GmailClient gmail;
    google::InboxRead& read;
    TextSet forced;
    std::shared_ptr<google::PassThreads> threads;
    // The threads more than one listed message of this read belongs to.
    TextSet sharedThreads;

    // After a wait: the model or the account went away.
    bool gone() const { return !self || !google::hasGoogleAccount(model, read.account); }

    // Records a set-aside message: its judgment under the listed id and the
    // judged message's id, the listed id handled, and a left-out entry when
    // the case keeps one.
    void setAside(const Ref& ref, const EmailMessage& message, MailJudged judged, const google::SetAside& why) {
        judged.outcome = why.outcome;
        judged.rule = why.rule;
        google::shareMailJudgment(model, judged, ref.id == message.id ? TextList{ref.id} : TextList{ref.id, message.id});
        google::markMessageHandled(model, ref.id, read.account, judged.starred);
        if (why.leftOut)
            triage::leaveOut(model, message, read.account, *why.leftOut, why.detail);
    }

    // The message as this pass's read of its thread holds it, if it does.
    std::optional<EmailMessage> fromThreadRead(const Ref& ref) const {
        const auto known = threads->full.find(ref.threadId);
        if (ref.threadId.isEmpty() || known == threads->full.end())
            return std::nullopt;
        const auto it = std::ranges::find_if(known->second, [&](const EmailMessage& m) { return m.id == ref.id; });
        if (it == known->second.end())
            return std::nullopt;
        return *it;
    }

    // The thread, read once a pass; a failed read is not kept.
    QCoro::Task<GmailClient::Result<std::vector<EmailMessage>>> readThread(QString threadId) {
        // A copy named as the task's own type: QCoro moves from anything else
        // handed to co_return, which would empty the kept read.
        if (const auto known = threads->full.find(threadId); !threadId.isEmpty() && known != threads->full.end())
            co_return GmailClient::Result<std::vector<EmailMessage>>(known->second);
        GmailClient::Result<std::vector<EmailMessage>> fetched = co_await gmail.thread(threadId);
        if (fetched && self && !threadId.isEmpty())
            threads->full.insert_or_assign(threadId, *fetched);
        co_return fetched;
    }

    QCoro::Task<Road> readOne(const Ref& ref) {
        const QString& account = read.account;
        // A thread several listed messages share is read first, and its
        // messages are taken from that read; a failed read is this
        // message's thread read, and the message is fetched on its own.
        std::optional<GmailClient::Result<std::vector<EmailMessage>>> threadFirst;
        if (sharedThreads.contains(ref.threadId) && !threads->full.contains(ref.threadId)) {
            threadFirst = co_await readThread(ref.threadId);
            if (gone())
                co_return Road::stop;
        }
        GmailClient::Result<EmailMessage> fetched;
        if (std::optional<EmailMessage> known = fromThreadRead(ref))
            fetched = std::move(*known);
        else
            fetched = co_await gmail.message(ref.id);
        if (gone())
            co_return Road::stop;
        if (!fetched) {
            // A message the user brought back that Gmail no longer has ends
            // its bring-in with a notice; it is not a failed read.
            if (isHttpError(fetched.error(), QStringLiteral("Google"), 404) &&
                triage::broughtInMailGone(model, ref.id, account))
                co_return Road::next;
            google::messageFailed(model, read, fetched.error());
            co_return Road::next;
        }
        EmailMessage message = std::move(*fetched);
        context::indexMailForContext(model, message, account);

        const bool starred = forced.contains(ref.id) || listHolds(message.labelIds, QStringLiteral("STARRED"));
        MailJudged judged{MailJudged::Outcome::card, {}, {}, {}, {}, {}, starred};
        const QString sender = lowercased(message.from.email);
        const bool knows = google::isKnownSender(model, message.from);

        if (!starred) {
            // A company rule does not mute someone the user deals with closely.
            if (const std::optional<QString> entry = triage::neverFromMatch(model, sender);
                entry && (*entry == sender || !triage::personMatters(model, google::senderPerson(message.from)))) {
                setAside(ref, message, judged,
                         {MailJudged::Outcome::muted, QStringLiteral("never from"), LeftOut::Reason::muted,
                          QStringLiteral("never from ") + *entry});
                co_return Road::next;
            }
        }
        // A priority person by their address, or by their company.
        const bool priority =
            isPriorityAddress(coreState(model).prefs().priorityPeople, sender) || list::isPriorityPerson(model, sender);
        const AutomatedVerdict verdict = automatedVerdict(
            message, ownWithAccount(model, account), coreState(model).prefs().firstName, knows, priority);
        if (!verdict.keep && !starred) {
            setAside(ref, message, judged, google::filteredBy(verdict.reason));
            co_return Road::next;
        }
        const Person writer{message.from.name.isEmpty() ? message.from.email : message.from.name, sender, std::nullopt};
        if (const auto& wrote = appWiring().personWrote)
            wrote(model, writer, QStringLiteral("email"), message.date);

        const bool updates = listHolds(message.labelIds, QStringLiteral("CATEGORY_UPDATES"));
        const bool forums = !updates && listHolds(message.labelIds, QStringLiteral("CATEGORY_FORUMS"));
        if (!(updates || forums) || knows)
            read.fromPeople.push_back(message);
        const bool plain = !updates && !forums;

        if (onCardElsewhere(model, message, account)) {
            setAside(ref, message, judged, {MailJudged::Outcome::elsewhere, {}, {}, {}});
            co_return Road::next;
        }

        GmailClient::Result<std::vector<EmailMessage>> thread;
        if (threadFirst && !*threadFirst)
            thread = std::move(*threadFirst);
        else
            thread = co_await readThread(ref.threadId);
        if (gone())
            co_return Road::stop;
        if (!thread) {
            google::messageFailed(model, read, thread.error(), &message);
            co_return Road::next;
        }

        const TextSet own = ownWithAccount(model, account);
        if (starred && !thread->empty() && thread->back().id != message.id &&
            !own.contains(lowercased(thread->back().from.email)))
            message = thread->back();
        // A request to come back later raises its snoozed card, for mail from
        // someone the user knows or outside Gmail's update and forum tabs.
        if (knows || plain)
            triage::checkCircleBack(model, message, account);

        if (!triage::stillStands(message, *thread, own)) {
            // The user's answer later in the thread is a reply time.
            list::learnReplyFromThread(model, message, *thread, account, own);
            setAside(ref, message, judged,
                     {MailJudged::Outcome::answered, QStringLiteral("taken up later in its thread"), {}, {}});
            co_return Road::next;
        }

        const Triage triage = ai::makeTriage(model);
        HttpClient& http = envOf(model).http ? *envOf(model).http : HttpClient::shared();
        auto sorted = co_await triage.sortEmail(http, message, *thread, account,
                                                google::otherOwnAddresses(model, account),
                                                coreState(model).prefs().firstName);
        if (gone())
            co_return Road::stop;
        if (!sorted) {
            google::messageFailed(model, read, sorted.error(), &message);
            co_return Road::next;
        }

        google::JudgedMail mail;
        mail.listedId = ref.id;
        mail.message = std::move(message);
        mail.thread = std::move(*thread);
        mail.verdict = *sorted;
        mail.judged = judged;
        mail.starred = starred;
        mail.knowsSender = knows;
        mail.priority = priority;
        mail.plain = plain;
        mail.mayDraft = read.scan.draftWithin.has_value();
        const bool goesOn = co_await google::takeJudgedMail(model, read, std::move(mail));
        if (!self || !goesOn)
            co_return Road::stop;
        co_return Road::next;
    }
};

} // namespace

std::optional<QString> google::aliasMailQuery(TextList aliases) {
    std::ranges::sort(aliases);
    const TextList terms = aliasSearchTerms(aliases);
    if (terms.empty())
        return std::nullopt;
    return QStringLiteral("in:inbox -from:me newer_than:14d {") + QStringList(terms.begin(), terms.end()).join(u' ') +
           u'}';
}

google::SetAside google::filteredBy(const QString& reason) {
    SetAside why{MailJudged::Outcome::filtered, reason, {}, reason};
    static const TextSet unlisted{QStringLiteral("from you"), QStringLiteral("Gmail category"),
                                  QStringLiteral("calendar invitation")};
    if (!unlisted.contains(reason))
        why.leftOut = reason == QStringLiteral("unsubscribe footer") ? LeftOut::Reason::bulk
                                                                     : LeftOut::Reason::automated;
    return why;
}

QCoro::Task<bool> google::readInbox(AppModel& model, std::shared_ptr<GoogleAuth> auth, QUrl base, QString account,
                                    MailScan scan, std::shared_ptr<PassThreads> threads) {
    ModelPointer self(&model);
    if (!threads)
        threads = std::make_shared<PassThreads>();
    const GmailClient gmail(auth, std::move(base));
    const Timestamp firstStart = googleTime(model, *auth);

    // Named, not a temporary of the awaited call: the compiler destroys such
    // temporaries twice.
    const std::function<bool(const QString&)> processed = [self](const QString& id) {
        return self && sourcesState(*self).processedIDs.contains(id);
    };
    auto listed = co_await gmail.collectMessageRefs(scan.inboxQuery, scan.inboxMax, kInboxScanLimit, processed);
    if (!self)
        co_return false;
    if (!listed) {
        if (hasGoogleAccount(model, account))
            recordProblem(model, describe(listed.error()), ErrorSource::google(account));
        co_return false;
    }

    InboxRead read;
    read.account = account;
    read.scan = scan;
    read.readStart = Timestamp{std::min(firstStart.seconds, googleTime(model, *auth).seconds)};
    read.listingComplete = listed->complete || listed->refs.empty();
    read.refs = triage::groupedByThread(list::unprocessedMessageRefs(model, listed->refs));

    // Starred and brought-back mail, read as if starred.
    TextSet inList;
    for (const Ref& ref : read.refs)
        inList.insert(ref.id);
    std::vector<Ref> wanted = co_await starredToRead(model, gmail, account);
    if (!self)
        co_return false;
    for (const LeftOut& entry : list::broughtInMail(model, account))
        wanted.push_back(Ref{entry.id, entry.threadId});
    TextSet forced;
    for (const Ref& ref : wanted)
        forced.insert(ref.id);
    // A message both starred and brought back is read once.
    for (const Ref& ref : list::messageRefsOutside(wanted, inList))
        if (inList.insert(ref.id).second)
            read.refs.push_back(ref);

    // Recent mail to aliases not looked at yet (regular reads only).
    TextList newAliases;
    if (!scan.isLookBack) {
        const auto done = sourcesState(model).aliasesRechecked.find(account);
        for (const QString& alias : googleAliases(model, account))
            if (done == sourcesState(model).aliasesRechecked.end() || !listHolds(done->second, alias))
                newAliases.push_back(alias);
    }
    bool aliasListingFailed = false;
    if (const std::optional<QString> aliasQuery = aliasMailQuery(newAliases)) {
        auto aliasRefs = co_await gmail.listMessages(*aliasQuery, kAliasMailLimit);
        if (!self)
            co_return false;
        if (!aliasRefs) {
            aliasListingFailed = true;
            google::aliasListingFailed(model, read, aliasRefs.error());
        } else {
            TextSet skip = messagesOnCardsOrHistory(model);
            if (const auto reread = sourcesState(model).aliasMailReread.find(account);
                reread != sourcesState(model).aliasMailReread.end())
                skip.insert(reread->second.begin(), reread->second.end());
            read.aliasReread = true;
            for (const Ref& ref : *aliasRefs) {
                if (skip.contains(ref.id))
                    continue;
                read.aliasMail.insert(ref.id);
                if (!inList.contains(ref.id)) {
                    inList.insert(ref.id);
                    read.refs.push_back(ref);
                }
            }
        }
    }

    if (!scan.isLookBack) {
        if (!aliasListingFailed && qsizetype(read.refs.size()) >= kProgressFrom)
            listState(model).setReadingProgress(
                ReadingProgress{ReadingProgress::Kind::catchUp, 0, qint64(read.refs.size()), false});
    } else if (std::optional<ReadingProgress> progress = listState(model).readingProgress()) {
        progress->total = qint64(read.refs.size());
        listState(model).setReadingProgress(progress);
    }

    if (!read.refs.empty()) {
        TextSet seenThreads, sharedThreads;
        for (const Ref& ref : read.refs)
            if (!ref.threadId.isEmpty() && !seenThreads.insert(ref.threadId).second)
                sharedThreads.insert(ref.threadId);
        InboxReader reader{model, self, gmail, read, std::move(forced), threads, std::move(sharedThreads)};
        // The first message is in hand; nextMessage enters each later one.
        if (std::optional<ReadingProgress> progress = listState(model).readingProgress()) {
            ++progress->done;
            listState(model).setReadingProgress(progress);
        }
        sourcesState(model).readingNow.insert(read.refs.front().id);
        for (;;) {
            if (!hasGoogleAccount(model, account))
                co_return stopInboxRead(model, read);
            const Road road = co_await reader.readOne(read.refs[std::size_t(read.position)]);
            if (!self)
                co_return false;
            if (road == Road::stop) {
                if (hasGoogleAccount(model, account))
                    co_return false; // the card step ended the read
                co_return stopInboxRead(model, read);
            }
            const NextMessage next = nextMessage(model, read);
            if (next == NextMessage::stop)
                co_return false;
            if (next == NextMessage::finish)
                break;
        }
    }
    co_return co_await finishInboxRead(model, read);
}

} // namespace brx
