// Judged mail into the list: kept or left out, and what a kept mail's card
// is built from.

#include "triage/MailCard.h"

#include "ai/AIClients.h"
#include "ai/AIPause.h"
#include "ai/Decisions.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "google/AutomatedMail.h"
#include "google/GoogleAccounts.h"
#include "google/WritingSamples.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/PersonStanding.h"
#include "model/ListState.h"
#include "model/ModelCollections.h"
#include "model/ModelParts.h"
#include "model/RelationshipWeights.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/AddressList.h"
#include "model/records/EmailMessage.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Interaction.h"
#include "model/records/LeftOut.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "model/records/RuleJudged.h"
#include "model/records/TeamInbox.h"
#include "triage/InboxPredicates.h"
#include "triage/Intros.h"
#include "triage/IntrosOwed.h"
#include "triage/LeftOutStore.h"
#include "triage/MeetingTimes.h"
#include "triage/OpenTimes.h"
#include "triage/ReplyRecipients.h"
#include "triage/SenderTimeZone.h"
#include "triage/WrittenPromises.h"

#include <QLocale>
#include <QPointer>
#include <QTimeZone>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

constexpr double kBulkFrom = 0.3;
constexpr double kTodoFrom = 0.5;
// Under this, mail left out on a model's verdict joins the read's settle list; 0.05 itself does
// not.
constexpr double kSettlesBelow = 0.05;

// A sender without an address (a Slack person whose profile shows none) is
// known by name.
QString senderKey(const EmailAddress& sender) { return google::senderPerson(sender).key(); }

// Any one of three signs is enough: the address in the preferences, the sender's key there, which
// also covers senders without an address, or the list's own priority people.
bool isPrioritySender(const AppModel& model, const EmailAddress& sender) {
    const TextList& priority = coreState(model).prefs().priorityPeople;
    return isPriorityAddress(priority, sender.email) ||
           std::find(priority.begin(), priority.end(), senderKey(sender)) != priority.end() ||
           list::isPriorityPerson(model, sender.email);
}

// Null when nothing is recorded for the sender. The pointer leads into the model's table, so use
// it at once and do not hold it across a `co_await`.
const Relationship* relationshipOf(const AppModel& model, const EmailAddress& sender) {
    const TextMap<Relationship>& table = listState(model).relationships();
    const auto it = table.find(senderKey(sender));
    return it == table.end() ? nullptr : &it->second;
}

bool contains(const TextList& list, const QString& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The sender stands with the user: a priority person, or one the user and
// they have answered before.
bool senderStands(const AppModel& model, const EmailAddress& sender) {
    if (isPrioritySender(model, sender))
        return true;
    const Relationship* r = relationshipOf(model, sender);
    return r && r->answered + r->theyAnswered >= 1;
}

// ---- What a kept mail's card reads of its account and its thread.

// The user's own sent mail to the sender as writing samples, read through
// the reading account's authorisation; none when it was removed.
QCoro::Task<TextList> samplesFromAccount(AppModel& model, QString address, QString account) {
    // The account can be removed between the judging and this read; the draft then goes ahead
    // without samples. The address and the account are taken by value so that they last through
    // the wait.
    const GoogleAccount* connected = googleAccountNamed(sourcesState(model).googleAccounts(), account);
    if (!connected)
        co_return TextList{};
    const GmailClient gmail(connected->auth, envOf(model).endpoints.gmail);
    co_return co_await google::loadVoiceSamples(model, address, gmail, account);
}

// The team inbox the mail came through, seen from the reading account.
std::optional<QString> teamInboxOfMail(const AppModel& model, const EmailMessage& message, const TextSet& own,
                                       const QString& account) {
    // The reading account is added by hand, so it counts even when the model's list of accounts
    // lacks it.
    TextList accounts = lowercasedAddresses(accountEmails(model));
    accounts.push_back(lowercased(account));
    return triage::teamInbox(message, TextList(own.begin(), own.end()), accounts);
}

// `own` has to hold lower-cased addresses, as only the sender's side is lower-cased here.
bool wroteInThread(const std::vector<EmailMessage>& thread, const TextSet& own) {
    return std::any_of(thread.begin(), thread.end(),
                       [&](const EmailMessage& m) { return own.contains(lowercased(m.from.email)); });
}

// A reply target that leads nowhere: empty, or naming a no-reply address.
bool replyGoesNowhere(const QString& target) {
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty())
        return true;
    // The target may name several people, so it is tested address by address; text that cannot be
    // split is tested as a single address.
    if (const std::optional<TextList> list = splitAddressList(trimmed))
        return google::hasNoReplyAddress(*list);
    return isNoReplyAddress(trimmed);
}

} // namespace

Person google::senderPerson(const EmailAddress& sender) {
    // An empty address becomes none rather than an empty text, so that the key can fall back on
    // the name.
    const std::optional<QString> email =
        sender.email.isEmpty() ? std::nullopt : std::optional<QString>(lowercased(sender.email));
    return Person{sender.name.trimmed(), email, std::nullopt};
}

// Wider than `senderStands`: a sender listed in `broughtInFrom` is known too, even with no answers
// on either side.
bool google::isKnownSender(const AppModel& model, const EmailAddress& sender) {
    if (isPrioritySender(model, sender) ||
        contains(coreState(model).prefs().broughtInFrom, senderKey(sender)))
        return true;
    const Relationship* r = relationshipOf(model, sender);
    return r && r->answered + r->theyAnswered > 0;
}

bool google::keepsMail(bool starred, bool bulk, double needsReply, double bar, bool todo) {
    return starred || (!bulk && needsReply >= bar) || (!bulk && todo);
}

bool google::isBulkMail(const EmailMessage& message, const Judgment& verdict, bool knowsSender, bool priority) {
    // A verdict without a bulk value never makes mail bulk, and neither does any value when the
    // sender is known or has priority, or when the message is a reply or forward. For the rest,
    // 0.3 is already enough.
    return !knowsSender && !priority && !isReplyOrForward(message) && verdict.bulkMail &&
           *verdict.bulkMail >= kBulkFrom;
}

// Takes one judged mail to its end: marks it processed, lets an introduction or a written promise
// claim it, then leaves it out or gathers the inputs for its card. False means the account or the
// model went away, true that the mail was set aside; for a kept mail the result is that of
// `finishMailCard`. `read` is held by reference across the waits and has to outlive the task,
// while `mail` is the task's own.
QCoro::Task<bool> google::takeJudgedMail(AppModel& model, InboxRead& read, JudgedMail mail) {
    const QString& account = read.account;
    const EmailMessage& message = mail.message;
    const Judgment& verdict = mail.verdict;
    // The account may have been removed while the mail was being judged. The reading mark and the
    // progress are cleared, but the mail is not marked processed.
    if (!hasGoogleAccount(model, account)) {
        sourcesState(model).readingNow.erase(mail.listedId);
        endReadingProgress(model, read.scan.isLookBack);
        co_return false;
    }

    // The id from the listing and the id of the message can differ, so both are recorded. A
    // starred mail gets a further entry under its own prefix, which keeps it apart from the same
    // mail processed without a star.
    RecentIDs& processed = sourcesState(model).processedIDs;
    processed.insert(mail.listedId);
    processed.insert(message.id);
    if (mail.starred)
        processed.insert(QLatin1String(LoopIdPrefix::star) + mail.listedId);
    syncState(model).mailReadFailures.erase(QLatin1String(LoopIdPrefix::gmail) + mail.listedId);

    // Noted only when rules stood in for a model that is paused but set up, and never for a look
    // back.
    if (verdict.byRules.value_or(false) && ai::isStillPaused(model, syncState(model).modelPausedUntil) &&
        ai::decisionsClient(model) && !read.scan.isLookBack)
        sourcesState(model).ruleJudged[mail.listedId] = RuleJudged{mail.listedId, account, message.date};

    const Preferences& prefs = coreState(model).prefs();
    const bool bulk = isBulkMail(message, verdict, mail.knowsSender, mail.priority);
    const double bar = list::triageThreshold(model, senderPerson(message.from));
    const bool todo = prefs.todoMode && !bulk && verdict.todo && *verdict.todo >= kTodoFrom;
    const bool keep = keepsMail(mail.starred, bulk, verdict.needsReply, bar, todo);
    MailJudged judged = mail.judged;
    judged.needsReply = verdict.needsReply;
    judged.bar = bar;
    judged.byRules = verdict.byRules;
    judged.bulk = bulk;
    const TextList ids{mail.listedId, message.id};
    // The common end for mail that gets no card: the judgment is shared under both ids and the
    // reading mark is cleared. It touches the model, so after a wait it may run only once the
    // model is known to be alive.
    const auto setAside = [&](MailJudged::Outcome outcome, std::optional<QString> rule) {
        judged.outcome = outcome;
        judged.rule = std::move(rule);
        shareMailJudgment(model, judged, ids);
        sourcesState(model).readingNow.erase(mail.listedId);
    };

    // A starred mail skips both checks, so neither can keep it from getting a card. For other mail
    // they run before `keep` is looked at: a mail that passed the bar can still be taken by an
    // introduction or a promise, and one below it can too.
    if (!mail.starred) {
        ModelPointer self(&model);
        const bool introAnswer = co_await triage::noteIntroAnswer(model, message);
        if (!self)
            co_return false;
        if (introAnswer) {
            setAside(MailJudged::Outcome::answered, QStringLiteral("an introduction's answer"));
            co_return true;
        }
        QCoro::Task<bool> promised = triage::checkReplyToWrittenPromise(model, message, /*quiet=*/false);
        const bool taken = co_await std::move(promised);
        if (!self)
            co_return false;
        if (taken) {
            setAside(MailJudged::Outcome::answered, QStringLiteral("with your promise"));
            co_return true;
        }
    }
    if (!keep) {
        setAside(bulk ? MailJudged::Outcome::bulk : MailJudged::Outcome::noReply, std::nullopt);
        triage::leaveOut(model, message, account, bulk ? LeftOut::Reason::bulk : LeftOut::Reason::noReply);
        // Only a model's own verdict counts here, not one by rules: 0.04 joins the list, 0.05 does
        // not.
        if (!bulk && !verdict.byRules.value_or(false) && verdict.needsReply < kSettlesBelow)
            read.settleList.push_back(message);
        // The message may already stand among the mail from people; once judged bulk it is taken
        // out by its id.
        if (bulk)
            std::erase_if(read.fromPeople, [&](const EmailMessage& m) { return m.id == message.id; });
        co_return true;
    }

    if (!mail.plain && !mail.knowsSender)
        read.fromPeople.push_back(message);
    // Lower-cased throughout, as the thread test compares against it that way. The reading account
    // is added in case the model's own addresses lack it.
    TextSet own;
    for (const QString& address : ownAddresses(model))
        own.insert(lowercased(address));
    own.insert(lowercased(account));
    // Mail from someone who stands with the user is never put down to a team inbox. When one is
    // found, it rules out an introduction, the new-sender mark and an immediate draft below.
    const std::optional<QString> teamInbox =
        senderStands(model, message.from) ? std::nullopt : teamInboxOfMail(model, message, own, account);
    // The target comes first because the other recipients are worked out from it.
    const ReplyTargets target = replyTargets(message.header(QStringLiteral("reply-to")), message.from.email, own);
    const bool nowhere = replyGoesNowhere(target.text);
    const ReplyRecipients recipients =
        replyAllRecipients(message, target.text, TextList(own.begin(), own.end()), teamInbox, mail.thread);
    const bool introduction =
        !teamInbox &&
        triage::isIntroduction(model, message, mail.thread, own, coreState(model).prefs().firstName,
                               recipients.to, recipients.cc, recipients.lists);
    // Rests on the stored history and this thread alone; writing samples found further down can
    // still overturn it.
    const bool newSender =
        !teamInbox && !introduction && !senderStands(model, message.from) && !wroteInThread(mail.thread, own);

    MailCardInputs in;
    in.account = account;
    in.listedId = mail.listedId;
    in.message = message;
    in.thread = mail.thread;
    in.verdict = verdict;
    in.wanted = mail.starred;
    in.todo = todo;
    in.introduction = introduction;
    in.newToYou = newSender;
    in.replyTo = target.text;
    in.replyLabels = target.names;
    in.alsoTo = recipients.to;
    in.cc = recipients.cc;
    in.mailingLists = TextList(recipients.lists.begin(), recipients.lists.end());
    in.teamInbox = teamInbox;
    in.judged = judged;
    in.isLookBack = read.scan.isLookBack;
    in.calendar = read.calendar;

    const std::optional<Drafter> drafter = mail.mayDraft ? ai::drafter(model) : std::nullopt;
    const double age = envOf(model).clock->now() - message.date;
    // Every condition has to hold, and otherwise the card is built without a draft. The age limit
    // is strict: with `draftWithin` at 3600, mail 50 minutes old is drafted and mail exactly an
    // hour old is not.
    const bool draftNow = !teamInbox && !nowhere && drafter && envOf(model).http &&
                          !ai::isStillPaused(model, syncState(model).draftsPausedUntil) &&
                          read.scan.draftWithin && *read.scan.draftWithin > age;
    if (draftNow) {
        const TextList samples = co_await samplesFromAccount(model, message.from.email, account);
        Drafter::MailReply reply;
        reply.thread = mail.thread;
        reply.userEmail = account;
        reply.aliases = otherOwnAddresses(model, account);
        reply.userName = coreState(model).prefs().firstName;
        reply.samples = samples;
        // No samples alone does not make a first contact, since they may also be missing because
        // the account was removed; the sender has to be new as well.
        reply.neverWritten = samples.empty() && newSender;
        reply.wantTodo = todo;
        // The drafter is told who introduced whom, and whether the introducer should move to bcc,
        // so that the reply can address the right person.
        if (introduction) {
            const triage::IntroductionContext intro =
                triage::introductionContext(message.from.name, message.from.email, recipients.to, recipients.cc, true);
            reply.introducer = intro.introducer;
            reply.introduced = intro.introduced;
            reply.moveIntroducerToBcc = intro.movesIntroducerToBcc;
        }
        // A first contact is offered no times; the others the open times and
        // the time the message proposes, worded in the sender's zone too
        // (never for an introduction, which goes to several people).
        const ModelPointer alive(&model);
        if (!reply.neverWritten) {
            const std::optional<QTimeZone> senderZone =
                day::senderTimeZone(mail.thread, lowercased(trimmedText(message.from.email)));
            // The same slots go on the card and, as words, to the drafter, so the times offered in
            // the text match those the card holds.
            in.offeredSlots = co_await day::openTimes(model, verdict, introduction);
            if (!alive)
                co_return false;
            // The snippet stands in when the message has no body. The message's own date goes
            // along, because words such as "tomorrow" count from when it was written.
            reply.proposedTime = co_await triage::proposedTimesNote(
                model, message.body.isEmpty() ? message.snippet : message.body, message.date, senderZone, verdict);
            if (!alive)
                co_return false;
            reply.openTimes = triage::openTimeWords(in.offeredSlots, introduction ? std::nullopt : senderZone);
            in.proposedTime = reply.proposedTime;
        }
        // Samples show that the user has written to this address before, so they take back the
        // new-sender mark set above.
        in.newToYou = newSender && samples.empty();
        const PromptSetting setting{coreState(model).exactNow, read.calendar->timeZone, QLocale()};
        // `reply` is given away here; the proposed time that the card needs as well was copied to
        // `in` beforehand.
        in.draft = co_await drafter->draftReply(*envOf(model).http, std::move(reply), setting);
    }
    // Reached with or without a draft; the card is built from `in` alone, so anything it should
    // show has to be set by now.
    co_return co_await finishMailCard(model, std::move(in));
}

} // namespace brx
