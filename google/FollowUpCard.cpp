/*
 * Turns a sent message that is due a nudge into a card in the user's list. The coroutine starts
 * from a fixed bump text, replaces it with an AI draft when one may be written and succeeds, then
 * builds the card and adds the deadline the user named. Both steps before the card can suspend, so
 * the model and the connected account are checked again before anything is placed. The drafting
 * state is shared by the cards of one run and carries the count of AI drafts from one to the next.
 */
#include "google/FollowUpCard.h"
#include "model/OwnAddresses.h"

#include "ai/AIPause.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "google/GoogleAccounts.h"
#include "google/MailReading.h"
#include "google/WritingSamples.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SyncState.h"
#include "model/records/DeadlinePhrases.h"
#include "model/records/EmailMessage.h"
#include "model/records/FirstName.h"

#include <QLocale>
#include <QPointer>
#include <QTimeZone>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// Leaves the optional unset for an empty list, so a reference without Cc or Bcc people carries no
// value instead of an empty one.
template <class T> std::optional<T> unlessEmpty(const T& value) {
    return value.empty() ? std::nullopt : std::optional<T>(value);
}

// The message the user's earlier card of this thread, closed as "Stopped
// waiting", was about.
std::optional<QString> stoppedWaitingMessage(const AppModel& model, const QString& id) {
    const Loop* earlier = findLoop(model, id);
    if (!earlier || earlier->status != Loop::Status::done || earlier->resolution != QStringLiteral("Stopped waiting") ||
        !earlier->gmail)
        return std::nullopt;
    return earlier->gmail->messageId;
}

// Only successful drafts raise the count, so a failed attempt uses up none of the five.
bool mayDraftNow(const AppModel& model, const google::FollowUpDrafting& drafting) {
    return drafting.drafter && envOf(model).http &&
           !ai::isStillPaused(model, syncState(model).draftsPausedUntil) &&
           drafting.written < google::kFollowUpDraftsPerRun;
}

} // namespace

// The id depends on the thread alone, which is how a new card finds the thread's earlier one.
QString google::followUpCardID(const QString& threadId) { return QStringLiteral("followup:") + threadId; }

QString google::repliedNoAnswerLine(const EmailAddress& sender) {
    return firstName(sender.name, sender.email) + QStringLiteral(" replied · no answer yet");
}

Loop google::followUpCard(const FollowUpInputs& in) {
    const EmailMessage& sent = in.candidate.message;
    const EmailAddress& recipient = in.candidate.recipients.front();
    Loop card;
    card.id = followUpCardID(sent.threadId);
    card.source = Loop::Source::gmail;
    card.kind = Loop::Kind::followUp;
    card.status = Loop::Status::open;
    card.title = sent.subject;
    card.message = promptText(sent);
    card.counterpart = recipient.name.isEmpty() ? recipient.email : recipient.name;
    card.counterpartEmail = recipient.email;
    card.why = in.replyLine ? *in.replyLine : FollowUps::askedLine(sent.date, in.now);
    card.draft = in.draft;
    card.rank = 0;
    card.receivedAt = sent.date;
    card.isDemo = false;

    GmailRef ref = messageReplyRef(sent);
    QStringList to;
    for (const EmailAddress& r : in.candidate.recipients)
        to << r.email;
    ref.replyTo = to.join(QStringLiteral(", "));
    ref.copied = unlessEmpty(in.candidate.copied);
    ref.blindCopied = unlessEmpty(in.candidate.blindCopied);
    ref.account = in.account;
    const QString from = lowercased(sent.from.email);
    // The sender is lowercased before the comparison, so only an alias held in lowercase can
    // match; otherwise writeAs stays unset.
    if (std::ranges::find(in.aliases, from) != in.aliases.end())
        ref.writeAs = from;
    card.gmail = std::move(ref);
    return card;
}

// The model and the drafting state are held by reference across the waits, so the drafting state
// must outlive the task; the other arguments are kept by value.
QCoro::Task<bool> google::raiseFollowUpCard(AppModel& model, GmailClient client, QString account,
                                            FollowUps::Candidate candidate, std::vector<EmailMessage> thread,
                                            std::optional<QString> replyLine, FollowUpDrafting& drafting) {
    const ModelPointer alive(&model);
    const EmailAddress recipient = candidate.recipients.front();
    const QString userName = coreState(model).prefs().firstName;
    QString draft = FollowUps::bumpDraft(recipient.name, recipient.email, userName);

    if (mayDraftNow(model, drafting)) {
        const TextList samples = co_await loadVoiceSamples(model, recipient.email, client, account);
        if (!alive)
            co_return false;
        Drafter::MailNudge nudge;
        // Copied, not moved, because the deadline search below still needs the thread.
        nudge.thread = thread;
        nudge.userEmail = account;
        nudge.aliases = otherOwnAddresses(model, account);
        nudge.userName = userName;
        nudge.samples = samples;
        const PromptSetting setting{coreState(model).exactNow, QTimeZone::systemTimeZone(), QLocale()};
        const Drafter drafter = *drafting.drafter;
        Drafter::TextResult written =
            co_await drafter.draftNudge(*envOf(model).http, std::move(nudge), setting);
        if (!alive)
            co_return false;
        if (written) {
            draft = std::move(*written);
            ++drafting.written;
        } else {
            ai::aiErrorNote(model, written.error());
        }
    }
    // The account may have been disconnected during the waits. Nothing suspends after this check,
    // so its answer holds until the card is placed.
    if (!hasGoogleAccount(model, account))
        co_return false;

    FollowUpInputs in;
    in.account = account;
    in.candidate = std::move(candidate);
    in.thread = std::move(thread);
    in.replyLine = std::move(replyLine);
    in.draft = std::move(draft);
    in.aliases = googleAliases(model, account);
    for (const QString& a : allOwnAddresses(model))
        in.ownAddresses.insert(lowercased(a));
    in.now = coreState(model).exactNow;
    Loop card = followUpCard(in);
    // The walk starts at the thread's last message, so a thread ending in someone else's reply
    // gives no deadline. It also stops at the message of a card closed as "Stopped waiting", which
    // keeps that old deadline off the new card.
    if (const std::optional<Deadline> deadline = FollowUps::closingRunDeadline(
            in.thread, account, in.ownAddresses, /*fromLastOwn=*/false, stoppedWaitingMessage(model, card.id))) {
        card.askedByWords = deadline->words;
        card.askedBy = deadline->due;
    }
    takeIncomingLoop(model, std::move(card));
    co_return true;
}

} // namespace brx
