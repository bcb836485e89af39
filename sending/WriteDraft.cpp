// The AI draft of a reply or follow-up card.

#include "sending/WriteDraft.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/SourcesState.h"

#include "ai/Drafter.h"
#include "google/GoogleAccount.h"
#include "sending/DraftResult.h"

#include <QLocale>
#include <QTimeZone>

namespace brx {

namespace {

using Result = std::expected<std::optional<DraftResult>, RequestError>;

Result fromDrafted(const std::expected<Drafted, RequestError>& drafted) {
    if (!drafted)
        return std::unexpected(drafted.error());
    return DraftResult{drafted->text, drafted->gist, drafted->stance, {}};
}

Result fromText(const Drafter::TextResult& text) {
    if (!text)
        return std::unexpected(text.error());
    return DraftResult{*text, std::nullopt, std::nullopt, {}};
}

} // namespace

// Still missing: the thread read from Gmail or Slack, the user's recent sent
// mail as writing samples, the context about the person, the open times and
// the proposed time, and the times the draft offers. Until they exist the
// drafter is given the card's own message as a thread of one.
QCoro::Task<Result> sending::writeDraft(AppModel& appModel, Loop card, Drafter drafter) {
    HttpClient& http = *appModel.env().http;
    const PromptSetting setting{appModel.core().exactNow, QTimeZone::systemTimeZone(), QLocale()};
    const QString userName = appModel.core().prefs().firstName;
    const QString text = card.snippet().value_or(card.title);
    const bool nudge = card.kind == LoopKind::followUp;

    if (card.slack) {
        if (nudge) {
            // A place that is a channel is a thread there; else a direct
            // message.
            const QString& place = card.slack->place;
            const std::optional<QString> channel = place.startsWith(u'#') ? std::optional<QString>(place) : std::nullopt;
            co_return fromText(co_await drafter.draftSlackNudge(http, text, card.counterpart, userName, channel));
        }
        Drafter::SlackReply reply;
        reply.text = text;
        reply.sender = card.slack->sender.value_or(card.counterpart);
        reply.place = card.slack->place;
        reply.userName = userName;
        co_return fromDrafted(co_await drafter.draftSlackReply(http, std::move(reply), setting));
    }

    const GoogleAccount* account = googleAccountOf(appModel.sources().googleAccounts(), card);
    const QString userEmail = account && account->email ? *account->email : QString();
    EmailMessage message;
    message.from = nudge ? EmailAddress{userName, userEmail}
                         : EmailAddress{card.counterpart,
                                        card.counterpartEmail.value_or(card.gmail ? card.gmail->replyTo : QString())};
    message.date = card.receivedAt;
    message.subject = card.title;
    message.body = text;
    if (nudge) {
        Drafter::MailNudge mail;
        mail.thread = {message};
        mail.userEmail = userEmail;
        mail.userName = userName;
        co_return fromText(co_await drafter.draftNudge(http, std::move(mail), setting));
    }
    Drafter::MailReply reply;
    reply.thread = {message};
    reply.userEmail = userEmail;
    reply.userName = userName;
    co_return fromDrafted(co_await drafter.draftReply(http, std::move(reply), setting));
}

} // namespace brx
