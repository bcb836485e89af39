// The AI draft of a reply or follow-up card.

#include "sending/WriteDraft.h"

#include "model/AppModel.h"
#include "model/FieldIds.h"

#include "ai/Drafter.h"
#include "sending/DraftResult.h"

namespace brx {

namespace {

// What the request is for, by channel and kind.
AIFeature featureOf(const Loop& card) {
    const bool nudge = card.kind == LoopKind::followUp;
    if (card.slack)
        return nudge ? AIFeature::nudgeSlack : AIFeature::replySlack;
    return nudge ? AIFeature::nudge : AIFeature::reply;
}

} // namespace

// Still missing: the drafting prompts with the user's writing rules and
// about-me note, the thread read from Gmail or Slack, the gist, the stance of
// the draft and the times it offers. Until they exist the draft is asked for
// from the card's own text alone.
QCoro::Task<std::expected<std::optional<DraftResult>, RequestError>>
sending::writeDraft(AppModel& appModel, Loop card, Drafter drafter) {
    using Result = std::expected<std::optional<DraftResult>, RequestError>;
    const bool nudge = card.kind == LoopKind::followUp;
    const QString instructions =
        nudge ? QStringLiteral("Write a short, friendly follow-up that the user sends to ask again. "
                               "Answer with the message only.")
              : QStringLiteral("Write the user's reply to this message, short and plain. "
                               "Answer with the message only.");
    QString input = QStringLiteral("From: ") + card.counterpart + QStringLiteral("\nSubject: ") + card.title;
    if (const std::optional<QString> text = card.snippet())
        input += QStringLiteral("\n\n") + *text;
    HttpClient* http = appModel.env().http;
    const std::shared_ptr<const TextModel> model = drafter.model;
    const std::expected<QString, RequestError> text =
        co_await model->generate(*http, instructions, input, featureOf(card));
    if (!text)
        co_return Result(std::unexpected(text.error()));
    co_return Result(DraftResult{*text, std::nullopt, std::nullopt, {}});
}

} // namespace brx
