// Follow-up nudges: a short mail or Slack message that brings an unanswered
// conversation back up. The answer is the model's text as it is. (The mail
// nudge's prompt is built beside the reply prompt, in ai/Drafter.cpp.)

#include "ai/Drafter.h"

#include "ai/DraftingBlocks.h"
#include "foundation/Text.h"

#include <QStringList>

namespace brx {

using namespace drafting;

QCoro::Task<Drafter::TextResult> Drafter::draftNudge(HttpClient& http, MailNudge nudge,
                                                     PromptSetting setting) const {
    // Awaited first because nudgePrompt takes the result as an argument. The nudge is held by
    // value and survives the wait; the HTTP client is only a reference, so it must outlive the
    // task.
    const std::optional<QString> fallback = co_await fallbackAbout();
    Prompt prompt = nudgePrompt(nudge, fallback, setting);
    co_return co_await generate(http, std::move(prompt.instructions), std::move(prompt.input), AIFeature::nudge);
}

Drafter::Prompt Drafter::slackNudgePrompt(const QString& message, const QString& recipient, const QString& userName,
                                          const std::optional<QString>& channel) const {
    QString input;
    // Rules come before everything else, set off by a blank line. With no block the input starts
    // at "The user".
    if (const std::optional<QString> block = rulesBlock(slackRules))
        input += *block + QStringLiteral("\n\n");
    input += QStringLiteral("The user");
    // The name is set between commas: "The user, Sam, asked Ana this in a Slack thread in #ops and
    // hasn't heard back:". Without a name both commas go too.
    if (!userName.isEmpty())
        input += QStringLiteral(", ") + userName + u',';
    input += QStringLiteral(" asked ") + recipient + QStringLiteral(" this ") +
             (channel ? QStringLiteral("in a Slack thread in ") + *channel
                      : QStringLiteral("in a Slack direct message")) +
             QStringLiteral(" and hasn't heard back:\n\n---\n") + cutText(message, kSlackCharacters) +
             QStringLiteral("\n---\n\n") +
             QStringLiteral("Write the user's short, friendly follow-up that brings it back up. Name the specific "
                            "thing they're waiting on. One sentence, no guilt.");
    // In a thread the message follows a mention of the recipient, so a name or greeting would
    // address them twice. In a direct message there is no mention and the model may greet them.
    if (channel)
        input += QStringLiteral(" It goes right after an @mention of them, so don't start with their name or a "
                                "greeting.");
    return {slackReplyRules(), input};
}

QCoro::Task<Drafter::TextResult> Drafter::draftSlackNudge(HttpClient& http, QString message, QString recipient,
                                                          QString userName, std::optional<QString> channel) const {
    // Needs no fallback text, so unlike draftNudge it builds the prompt at once. The strings are
    // taken by value, and the request runs under its own feature value.
    Prompt prompt = slackNudgePrompt(message, recipient, userName, channel);
    co_return co_await generate(http, std::move(prompt.instructions), std::move(prompt.input),
                                AIFeature::nudgeSlack);
}

} // namespace brx
