// A judged mail's card: the card builder, where the card goes, and the
// record of what was decided.

#include "triage/MailCard.h"

#include "ai/AIPause.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/GoogleAccounts.h"
#include "google/MailReading.h"
#include "google/MessageDecoding.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DeadlinePhrases.h"
#include "model/records/EmailMessage.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Interaction.h"
#include "model/records/LeftOut.h"
#include "service/CrossMacSync.h"
#include "trackers/AutoFileReport.h"
#include "trackers/CustomerReportIntake.h"
#include "triage/AskCount.h"
#include "triage/InboxPredicates.h"
#include "triage/SameTask.h"
#include "triage/ThreadCards.h"
#include "triage/TodoLine.h"
#include "triage/Triage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

constexpr qsizetype kPreviewLength = 140;
// The length given to the interval of a proposed time, which itself brings only a start.
constexpr double kProposedLength = 1800;
constexpr qsizetype kMailJudgedLimit = 1000;

// The messages whose asks count for the card: the whole thread for the
// thread's plain card; for a per-sender card only the messages of the user
// and of this sender up to this message.
std::vector<EmailMessage> consideredMessages(const google::MailCardInputs& in, const QString& id, const TextSet& own) {
    if (id == QLatin1String(LoopIdPrefix::gmail) + in.message.threadId)
        return in.thread;
    // Lowercased like the addresses in `own`, so that both are compared in the same form.
    const QString sender = lowercased(in.message.from.email);
    std::vector<EmailMessage> out;
    for (const EmailMessage& m : in.thread)
        if (google::isOwnMessageUpTo(m, own, sender, in.message.date))
            out.push_back(m);
    return out;
}

// Null both when the inputs hold no draft and when the draft failed; buildMailCard looks at
// `in.draft` itself to tell the two apart. The pointer leads into `in` and is valid only as long
// as that is.
const Drafted* draftThatCameBack(const google::MailCardInputs& in) {
    return in.draft && in.draft->has_value() ? &**in.draft : nullptr;
}

// Starts from the reply reference of the message and adds what the inputs know. Empty lists are
// not assigned, so those fields stay as messageReplyRef left them.
GmailRef cardGmailRef(const AppModel& model, const google::MailCardInputs& in) {
    const EmailMessage& m = in.message;
    GmailRef ref = google::messageReplyRef(m);
    ref.replyTo = in.replyTo;
    ref.replyLabels = in.replyLabels;
    if (!in.alsoTo.empty())
        ref.alsoTo = in.alsoTo;
    if (!in.cc.empty())
        ref.cc = in.cc;
    if (!in.mailingLists.empty())
        ref.mailingLists = in.mailingLists;
    ref.account = in.account;
    ref.writeAs = aliasAddressed(m, in.account, google::googleAliases(model, in.account));
    ref.teamInbox = in.teamInbox;
    return ref;
}

// Takes out all three forms under which the mail may be held, the listed id, the message id and
// the starred form of the listed id, so that it no longer counts as processed.
void forgetProcessed(AppModel& model, const QString& listedId, const QString& messageId) {
    RecentIDs& processed = sourcesState(model).processedIDs;
    processed.remove(listedId);
    processed.remove(messageId);
    processed.remove(QLatin1String(LoopIdPrefix::star) + listedId);
}

// Mail that became a card is no longer brought in or left out.
void clearBroughtInAndLeftOut(AppModel& model, const QString& listedId, const QString& messageId) {
    // Both records are looked at first, so the mutators run only when there is something to
    // remove. Brought-in mail is found by its listed id alone, left-out mail by either id.
    if (sourcesState(model).broughtIn().contains(listedId))
        sourcesState(model).mutateBroughtIn([&](TextMap<LeftOut>& map) { map.erase(listedId); });
    const auto ofMessage = [&](const LeftOut& entry) { return entry.id == listedId || entry.id == messageId; };
    const std::vector<LeftOut>& leftOut = sourcesState(model).leftOut();
    if (std::any_of(leftOut.begin(), leftOut.end(), ofMessage))
        sourcesState(model).mutateLeftOut(
            [&](std::vector<LeftOut>& list) { std::erase_if(list, ofMessage); });
}

// The result is always false, so that placeMailCard can return it directly as "no card placed".
bool endsAtAccountGone(AppModel& model, const QString& listedId, bool isLookBack) {
    sourcesState(model).readingNow.erase(listedId);
    google::endReadingProgress(model, isLookBack);
    return false;
}

} // namespace

// The added 1 lets mail with urgency 0 still rank by its need for a reply. With needsReply 0.8,
// urgency 2, effort 0.3 and an age of 5 days the rank is 0.8 * 3 * 1.2 + 0.1 * 3 = 3.18. The age
// bonus stops growing at three days, and mail dated in the future gets none.
double google::mailCardRank(const Judgment& verdict, Timestamp received, Timestamp now) {
    const double weight = verdict.effort < 0.5 ? 1.2 : 1.0; // a NaN effort compares false
    const double ageDays = (now - received) / Timestamp::kDaySeconds;
    const double ageBonus = ageDays >= 0 ? 0.1 * std::min(ageDays, 3.0) : 0.0;
    return verdict.needsReply * (verdict.urgency + 1) * weight + ageBonus;
}

std::optional<QString> google::mailPreview(const QString& snippet) {
    if (snippet.isEmpty())
        return std::nullopt;
    return cutText(snippet, kPreviewLength);
}

// Fills the whole card without waiting and changes neither the inputs nor the model. Draft text,
// offered slots and the proposed time go on the card only when a draft came back.
Loop google::mailCardFields(const AppModel& model, const MailCardInputs& in, const QString& id,
                            const std::optional<QString>& todoTitle) {
    const EmailMessage& m = in.message;
    const Drafted* drafted = draftThatCameBack(in);
    Loop card;
    card.id = id;
    card.source = Loop::Source::gmail;
    card.kind = Loop::Kind::reply;
    card.status = Loop::Status::open;
    card.title = m.subject;
    card.preview = mailPreview(m.snippet);
    card.message = promptText(m);
    card.counterpart = m.from.name.isEmpty() ? m.from.email : m.from.name;
    card.counterpartEmail = m.from.email;
    card.why = Triage::whyLine(in.verdict, m, in.account, otherOwnAddresses(model, in.account));
    if (drafted) {
        card.draft = drafted->text;
        card.gist = drafted->gist;
        card.stance = drafted->stance;
    }
    if (in.introduction)
        card.bccSender = true;
    card.rank = mailCardRank(in.verdict, m.date, coreState(model).exactNow);
    card.receivedAt = m.date;

    TextSet own;
    for (const QString& address : ownAddresses(model))
        own.insert(lowercased(address));
    // The reading account is added explicitly, so it counts as the user's own even if ownAddresses
    // doesn't list it; a repeat changes nothing in a set.
    own.insert(lowercased(in.account));
    const std::vector<EmailMessage> considered = consideredMessages(in, id, own);
    // A done card with the same id marks an earlier round of this thread. Its message is handed to
    // threadDeadline as the point where that round ended.
    std::optional<QString> lastRoundEnd;
    const std::vector<Loop>& loops = coreState(model).loops();
    const auto done = std::find_if(loops.begin(), loops.end(), [&](const Loop& l) { return isDoneCardWithId(l, id); });
    if (done != loops.end() && done->gmail)
        lastRoundEnd = done->gmail->messageId;
    if (const std::optional<Deadline> deadline =
            threadDeadline(considered, own, lastRoundEnd, in.calendar ? *in.calendar : Calendar::current())) {
        card.askedByWords = deadline->words;
        card.askedBy = deadline->due;
    }
    card.timesAsked = triage::threadAskCount(considered, own);

    // Wanted mail is either starred or brought in by the user; only mail without a brought-in
    // entry gets the star.
    if (in.wanted && !sourcesState(model).broughtIn().contains(in.listedId)) card.starred = true;
    if (in.newToYou)
        card.newToYou = true;
    if (isSenderAuthenticated(m.from.email, m.authenticationResults))
        card.senderConfirmed = true;
    card.gmail = cardGmailRef(model, in);
    card.judgment = in.verdict;
    card.isDemo = false;
    if (drafted && !in.offeredSlots.empty()) {
        // Keeps the start of the last slot in the list, next to the slots themselves.
        card.timesOffered = in.offeredSlots.back().start;
        card.offeredSlots = in.offeredSlots;
    }
    if (drafted && in.proposedTime && in.proposedTime->free)
        card.proposedFree = DateInterval{in.proposedTime->at, kProposedLength};
    card.todo = in.verdict.todo;
    card.todoTitle = todoTitle;
    return card;
}

// `in` is taken by value so that it lives in this coroutine while the title is awaited. Gives none
// only when the account is gone by then.
QCoro::Task<std::optional<Loop>> google::buildMailCard(AppModel& model, MailCardInputs in) {
    const Drafted* drafted = draftThatCameBack(in);
    // A failed draft is noted but doesn't stop the card, which is then built without draft text or
    // proposed time.
    if (in.draft && !drafted) {
        ai::aiErrorNote(model, in.draft->error());
        in.proposedTime.reset();
    }
    std::optional<QString> todoTitle = drafted ? drafted->todoTitle : std::nullopt;
    // A separate title request is made only when the mail is a to-do and the draft brought no
    // title.
    if (in.todo && !todoTitle) {
        const QString messageId = in.message.id;
        std::function<bool(const Loop&)> matches = [messageId](const Loop& l) {
            return google::isCardOfMessage(l, messageId);
        };
        // Refers to `in` in this coroutine's frame, so it must not be called after the co_await
        // below has ended.
        std::function<QString()> input = [&model, &in] {
            return google::mailPromptText(model, in.message, in.thread, in.account,
                                          google::googleAliases(model, in.account));
        };
        todoTitle = co_await list::todoTitleForMail(model, triage::gmailCardID(model, in.message), std::move(matches),
                                                    std::move(input));
    }

    // The account may have been disconnected during the wait. The mail is then forgotten as
    // processed, so that a later read can take it up again.
    if (!hasGoogleAccount(model, in.account)) {
        forgetProcessed(model, in.listedId, in.message.id);
        endsAtAccountGone(model, in.listedId, in.isLookBack);
        co_return std::nullopt;
    }
    Loop card = mailCardFields(model, in, triage::gmailCardID(model, in.message), todoTitle);
    // Must come after mailCardFields, which reads the brought-in entry: cleared earlier, wanted
    // mail the user brought in would be marked as starred.
    clearBroughtInAndLeftOut(model, in.listedId, in.message.id);
    co_return card;
}

// Looks for a card of the same task, then tries to join the mail to a fix's card, and only then
// adds it to the list. True also when it was joined and got no card of its own; false only when
// the account is gone.
QCoro::Task<bool> google::placeMailCard(AppModel& model, Loop card, bool wanted, MailJudged judged, QString listedId,
                                        QString account, bool isLookBack) {
    QCoro::Task<std::optional<QString>> finding = people::findSameTask(model, card);
    // A `sameAs` already set on the card wins over the one found here.
    if (std::optional<QString> same = co_await std::move(finding); same && !card.sameAs)
        card.sameAs = std::move(same);
    // Read before the card is moved away below. It is empty for a card without a Gmail reference,
    // and shareMailJudgment skips empty ids.
    const QString messageId = card.gmail ? card.gmail->messageId : QString();
    const TextList ids{listedId, messageId};
    judged.outcome = MailJudged::Outcome::card;
    judged.rule.reset();
    // Wanted mail is never joined to a fix, so it keeps a card of its own.
    if (!wanted && co_await trackers::joinReportToFix(model, card)) {
        judged.rule = QStringLiteral("on a fix's card");
        shareMailJudgment(model, judged, ids);
        sourcesState(model).readingNow.erase(listedId);
        co_return true;
    }
    // Checked after the last wait before the card goes in, so that no card is added for an account
    // disconnected meanwhile.
    if (!hasGoogleAccount(model, account))
        co_return endsAtAccountGone(model, listedId, isLookBack);
    // The id is copied because the card is moved into the list; autoFileReport then finds it there
    // by id, so it has to run afterwards.
    const QString id = card.id;
    takeIncomingLoop(model, std::move(card));
    shareMailJudgment(model, judged, ids);
    if (!wanted)
        co_await trackers::autoFileReport(model, id);
    sourcesState(model).readingNow.erase(listedId);
    co_return true;
}

QCoro::Task<bool> google::finishMailCard(AppModel& model, MailCardInputs inputs) {
    // Copied first, since `inputs` is moved into buildMailCard and can't be read afterwards.
    const bool wanted = inputs.wanted;
    const MailJudged judged = inputs.judged;
    const QString listedId = inputs.listedId;
    const QString account = inputs.account;
    const bool isLookBack = inputs.isLookBack;
    std::optional<Loop> card = co_await buildMailCard(model, std::move(inputs));
    // buildMailCard has already ended the reading state here, so nothing is left to clean up.
    if (!card)
        co_return false;
    co_return co_await placeMailCard(model, std::move(*card), wanted, judged, listedId, account, isLookBack);
}

// Stores the same judgment under each id given, so it can be found by the listed id or the message
// id. Keeps nothing unless the list is shared with the service.
void google::shareMailJudgment(AppModel& model, const MailJudged& judged, const TextList& ids) {
    if (!service::sharesListWithService(model))
        return;
    TextMap<MailJudged>& held = sourcesState(model).mailJudged;
    for (const QString& id : ids) {
        if (id.isEmpty())
            continue;
        // At the limit, ids already held are still updated while new ones are dropped; no older
        // entry is removed to make room.
        if (auto it = held.find(id); it != held.end())
            it->second = judged;
        else if (qsizetype(held.size()) < kMailJudgedLimit)
            held.emplace(id, judged);
    }
}

} // namespace brx
