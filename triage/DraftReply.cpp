// The AI draft of a reply or follow-up card.

#include "triage/DraftReply.h"
#include "model/ModelCollections.h"

#include "ai/Drafter.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/GoogleAccounts.h"
#include "google/WritingSamples.h"
#include "meetings/MeetingBackground.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/DraftResult.h"
#include "model/records/EmailMessage.h"
#include "model/records/FirstName.h"
#include "model/records/GoogleAccount.h"
#include "slack/SlackPartner.h"
#include "triage/Intros.h"
#include "triage/MeetingTimes.h"
#include "triage/OpenTimes.h"
#include "triage/ReplyRecipients.h"
#include "triage/SenderTimeZone.h"

#include <QLocale>
#include <QPointer>
#include <QTimeZone>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

using DraftOutcome = std::expected<std::optional<DraftResult>, RequestError>;

// A failed draft drops the offered times and passes on the error alone.
DraftOutcome draftedResult(const std::expected<Drafted, RequestError>& drafted, std::vector<DateInterval> offered) {
    if (!drafted)
        return std::unexpected(drafted.error());
    return DraftResult{drafted->text, drafted->gist, drafted->stance, std::move(offered)};
}

// The gist, stance and offered times stay empty, as a nudge has none.
DraftOutcome nudgeResult(const Drafter::TextResult& text) {
    if (!text)
        return std::unexpected(text.error());
    return DraftResult{*text, std::nullopt, std::nullopt, {}};
}

// The card's judgment, when it has one.
std::optional<Judgment> judgmentOf(const Loop& card) {
    return card.judgment ? std::optional<Judgment>(*card.judgment) : std::nullopt;
}

// The card is taken by value so that it lives in the coroutine across the waits. The model is only
// a reference, so it must be tested after a wait before it is used again.
QCoro::Task<DraftOutcome> draftSlack(AppModel& model, Loop card, Drafter drafter, std::optional<QString> background) {
    // The message as kept on the card (its whole text, else its preview),
    // else the title.
    const QString text = card.snippet().value_or(card.title);
    // A follow-up leaves before any zone or calendar read, and its nudge uses neither the
    // background nor the judgment.
    if (card.kind == LoopKind::followUp)
        co_return nudgeResult(co_await drafter.draftSlackNudge(
            *envOf(model).http, text, card.counterpart, coreState(model).prefs().firstName, std::nullopt));

    // Each read may outlive the model: then nothing is drafted.
    const ModelPointer alive(&model);
    // An unknown zone does not stop the draft; it is passed on as empty. The card's Slack part can
    // be read freely because draftReply comes here only when it is set.
    const std::optional<QTimeZone> theirZone = co_await slack::slackTimeZone(model, card.slack->sender);
    if (!alive)
        co_return std::nullopt;
    // The user's name, open times and proposed time are left out here because
    // draftSlackMessageReply fills them in.
    Drafter::SlackReply reply;
    reply.text = text;
    reply.sender = card.counterpart;
    reply.place = card.slack->place;
    reply.context = std::move(background);
    std::optional<std::expected<sending::SlackReplyDraft, RequestError>> written = co_await sending::draftSlackMessageReply(
        model, std::move(drafter), std::move(reply), judgmentOf(card), card.receivedAt, theirZone);
    // Two layers are unpacked: an empty outer value means the model went away and gives no draft,
    // while an error inside is the drafter's and is passed on.
    if (!written)
        co_return std::nullopt;
    if (!*written)
        co_return std::unexpected(written->error());
    co_return draftedResult((*written)->drafted, std::move((*written)->offered));
}

QCoro::Task<DraftOutcome> draftMail(AppModel& model, Loop card, Drafter drafter, std::optional<QString> background) {
    const GoogleAccount* found = googleAccountOf(sourcesState(model).googleAccounts(), card);
    if (!found || !found->email || found->email->isEmpty())
        co_return std::nullopt;
    // Copied because the pointer leads into the model's account list, which may change or vanish
    // during the waits below.
    const GoogleAccount account = *found;
    const QString accountAddress = *account.email;
    const ModelPointer alive(&model);

    const GmailClient gmail(account.auth, envOf(model).endpoints.gmail);
    GmailClient::Result<std::vector<EmailMessage>> read = co_await gmail.thread(card.gmail->threadId);
    // A read error is returned before the model is tested, which is fine because returning it does
    // not touch the model.
    if (!read)
        co_return std::unexpected(read.error());
    if (!alive)
        co_return std::nullopt;
    std::vector<EmailMessage> thread = std::move(*read);

    // Stays empty when the card has no counterpart address. An empty list also counts towards
    // first contact further down.
    TextList samples;
    if (card.counterpartEmail)
        samples = co_await google::loadVoiceSamples(model, *card.counterpartEmail, gmail, accountAddress);
    if (!alive)
        co_return std::nullopt;

    HttpClient& http = *envOf(model).http;
    const PromptSetting setting{coreState(model).exactNow, QTimeZone::systemTimeZone(), QLocale()};
    Drafter::MailReply reply;
    reply.thread = std::move(thread);
    reply.userEmail = accountAddress;
    reply.aliases = google::otherOwnAddresses(model, accountAddress);
    reply.userName = coreState(model).prefs().firstName;
    reply.samples = std::move(samples);
    reply.context = std::move(background);
    // Follow-ups end here, before the introduction, open-time and proposed-time lookups that only
    // a reply uses.
    if (card.kind == LoopKind::followUp)
        co_return nudgeResult(co_await drafter.draftNudge(http, Drafter::MailNudge(std::move(reply)), setting));

    const std::optional<triage::IntroductionContext> intro = triage::introductionContext(card, model);
    const bool userWrote = hasMessageFromOwnAddress(model, reply.thread, accountAddress);
    // Every sign must agree: a card marked new still gets an ordinary reply if there is one
    // writing sample, an introduction, or a message from the user in the thread.
    const bool firstContact = card.newToYou == true && reply.samples.empty() && !intro && !userWrote;

    std::vector<DateInterval> open;
    std::optional<QTimeZone> theirZone;
    std::optional<Drafter::ProposedTime> proposed;
    // For a first contact these lookups are skipped, so the draft offers no times and the result
    // lists none.
    if (!firstContact) {
        open = co_await day::openTimes(model, judgmentOf(card), intro.has_value());
        if (!alive)
            co_return std::nullopt;
        std::optional<QTimeZone> threadZone;
        const EmailMessage* latest = nullptr;
        if (card.counterpartEmail) {
            const QString address = lowercased(trimmedText(*card.counterpartEmail));
            threadZone = day::senderTimeZone(reply.thread, address);
            // Walks from the back of the thread and stops at the first message from the
            // counterpart, ignoring case and outer spaces in the address. The pointer leads into
            // reply.thread, so the thread must not be changed or moved while it is in use.
            for (auto it = reply.thread.rbegin(); it != reply.thread.rend() && !latest; ++it)
                if (lowercased(trimmedText(it->from.email)) == address)
                    latest = &*it;
        }
        // For an introduction the open times are worded without the sender's zone, yet a time the
        // sender proposed is still read in that zone below.
        if (!intro)
            theirZone = threadZone;
        // The preview stands in for an empty body. With no message from the counterpart, no
        // proposed time is looked for.
        if (latest)
            proposed = co_await triage::proposedTimesNote(
                model, latest->body.isEmpty() ? latest->snippet : latest->body, latest->date, threadZone,
                judgmentOf(card));
        if (!alive)
            co_return std::nullopt;
    }
    // The words are made from the same intervals that are returned with the draft, so this must
    // come before the list is moved away below.
    reply.openTimes = triage::openTimeWords(open, theirZone);
    if (intro) {
        reply.introducer = intro->introducer;
        reply.introduced = intro->introduced;
        reply.moveIntroducerToBcc = intro->movesIntroducerToBcc;
    }
    reply.proposedTime = proposed;
    reply.neverWritten = firstContact;
    // After this wait only local values are used, so the model needs no further test.
    co_return draftedResult(co_await drafter.draftReply(http, std::move(reply), setting), std::move(open));
}

} // namespace

QCoro::Task<std::optional<std::expected<sending::SlackReplyDraft, RequestError>>>
sending::draftSlackMessageReply(AppModel& model, Drafter drafter, Drafter::SlackReply reply,
                                std::optional<Judgment> judgment, Timestamp sent, std::optional<QTimeZone> theirZone) {
    const ModelPointer alive(&model);
    // The last argument tells whether the card is an introduction; draftMail passes its own
    // finding, and a Slack message is never treated as one.
    std::vector<DateInterval> open = co_await day::openTimes(model, judgment, false);
    if (!alive)
        co_return std::nullopt;
    // Reads the text and must run before the reply is moved into the drafter.
    reply.proposedTime = co_await triage::proposedTimesNote(model, reply.text, sent, theirZone, judgment);
    if (!alive)
        co_return std::nullopt;
    reply.userName = coreState(model).prefs().firstName;
    reply.openTimes = triage::openTimeWords(open, theirZone);
    const PromptSetting setting{coreState(model).exactNow, QTimeZone::systemTimeZone(), QLocale()};
    std::expected<Drafted, RequestError> drafted =
        co_await drafter.draftSlackReply(*envOf(model).http, std::move(reply), setting);
    // No model test is needed after the drafter's wait, since what follows uses only the draft and
    // the local list of times.
    if (!drafted)
        co_return std::unexpected(drafted.error());
    co_return SlackReplyDraft{std::move(*drafted), std::move(open)};
}

QCoro::Task<DraftOutcome> sending::draftReply(AppModel& model, Loop card, Drafter drafter) {
    // Past this test at least one of the two parts is set, which draftSlack and draftMail rely on
    // when they read it without checking.
    if (card.repliesToNoReply() || (!card.slack && !card.gmail))
        co_return std::nullopt;
    const ModelPointer alive(&model);
    // Fetched once for both routes, while the card is still whole; it is moved away only in the
    // calls below.
    std::optional<QString> background = co_await meetings::draftBackground(model, card);
    if (!alive)
        co_return std::nullopt;
    // A card that has both parts is answered on Slack.
    if (card.slack)
        co_return co_await draftSlack(model, std::move(card), std::move(drafter), std::move(background));
    co_return co_await draftMail(model, std::move(card), std::move(drafter), std::move(background));
}

} // namespace brx
