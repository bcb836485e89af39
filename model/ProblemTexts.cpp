/*
 * Turns failures into sentences for the user, and reads such sentences back by fixed phrases to
 * choose the setup sheet or settings tab that fixes them. The retry helpers work on a sentence's
 * ending, and describeGoogleError uses them after its own special cases. The remaining functions
 * build text keys for sends and Slack conversations. Nothing here keeps state.
 */
#include "model/ProblemTexts.h"

#include "foundation/OfflineText.h"
#include "foundation/Text.h"

#include "model/records/SlackMessageEvent.h"

#include <algorithm>

namespace brx {

namespace {

// settingsTabForProblem and isGoogleSignInProblem both match phrases inside this sentence, so a
// rewording must keep those phrases or change them there too.
const QString kSendNotTicked = QStringLiteral(
    "Brenvix can't send from your Gmail. That permission wasn't ticked when you connected Google. "
    "Reconnect in Settings \u2192 Accounts and tick it.");

bool isDirectChannel(const QString& channelType) {
    return channelType == u"im" || channelType == u"mpim";
}

} // namespace

bool isOfflineText(const QString& text) {
    return isOfflineProblem(text);
}

bool lacksGooglePermission(const RequestError& error) {
    const auto* api = std::get_if<APIError>(&error);
    return api && api->kind == APIError::Kind::http && api->status == 403 &&
           (api->body.contains(u"ACCESS_TOKEN_SCOPE_INSUFFICIENT") || api->body.contains(u"insufficientPermissions"));
}

bool promisesRetry(const QString& text) {
    return text.endsWith(u"try again shortly.") || text.endsWith(u" will try again.");
}

QString withoutRetryPromise(const QString& text) {
    if (!promisesRetry(text))
        return text;
    // The closing full stop has no space after it, so this finds the end of the sentence before:
    // "Slack is down. It will try again." becomes "Slack is down."
    const qsizetype stop = text.lastIndexOf(u". ");
    return stop >= 0 ? text.left(stop) + u'.' : text;
}

QString tryAgainByHand(const QString& text, const QString& howTo) {
    const QString kept = withoutRetryPromise(text);
    // Removing a promise always shortens the text, so equal sizes mean nothing was removed. A text
    // that is only the promise therefore comes back without `howTo`.
    return kept.size() == text.size() ? text : kept + u' ' + howTo;
}

std::optional<QString> describeGoogleError(const RequestError& error) {
    // Tested before the error is put into words, so a missing permission gets the sentence that
    // says how to grant it.
    if (lacksGooglePermission(error))
        return kSendNotTicked;
    const QString text = describe(error).trimmed();
    // Here a dropped network shows as a lost connection rather than in the
    // error's words.
    const auto* http = std::get_if<HttpError>(&error);
    if (isOfflineText(text) || (http && http->kind == HttpError::Kind::connectionLost))
        return QStringLiteral("You're offline.");
    if (text.isEmpty())
        return std::nullopt;
    return withoutRetryPromise(text);
}

std::optional<SetupSheet> problemSource(const QString& text) {
    struct Mark {
        const char16_t* phrase;
        SetupSheet sheet;
    };
    static constexpr Mark marks[] = {
        {u"Lost connection to Slack", SetupSheet::slack}, {u"Accounts \u2192 Slack", SetupSheet::slack},
        {u"GitHub didn't accept", SetupSheet::github},    {u"Accounts \u2192 GitHub", SetupSheet::github},
        {u"Linear didn't accept", SetupSheet::linear},    {u"Accounts \u2192 Linear", SetupSheet::linear},
    };
    // The first phrase found wins, so a text naming both Slack and GitHub opens the Slack sheet.
    for (const Mark& m : marks)
        if (text.contains(QStringView(m.phrase)))
            return m.sheet;
    return std::nullopt;
}

QString settingsTabForProblem(const QString& text) {
    // Accounts is tested first and wins over the other tabs when a text names several.
    if (problemSource(text) || text.contains(u"Settings \u2192 Accounts"))
        return QStringLiteral("accounts");
    if (text.contains(u"Settings \u2192 Advanced"))
        return QStringLiteral("advanced");
    if (text.contains(u"Settings \u2192 Agents"))
        return QStringLiteral("agents");
    return QStringLiteral("general");
}

bool isGoogleSignInProblem(const QString& text) {
    return text.contains(u"Google sign-in needs renewing") || text.contains(u"wasn't ticked when you connected Google");
}

QString unsureSendKey(const QString& prefix, const QStringList& addressees) {
    QStringList lowered;
    lowered.reserve(addressees.size());
    for (const QString& a : addressees)
        lowered.append(lowercased(a));
    // Sorting after lowercasing makes the key independent of order and case: prefix "mail" with
    // "Bo" and "al" gives "mail:al,bo". Repeated addressees stay in the key.
    std::sort(lowered.begin(), lowered.end());
    return prefix + u':' + lowered.join(u',');
}

QString slackConversationKey(const SlackMessageEvent& event) {
    // A message outside any thread uses its own timestamp, which is the one its later replies
    // carry as their thread, so both get the same key. In a direct channel the key ends with a
    // bare colon.
    const QString thread = isDirectChannel(event.channelType) ? QString() : event.threadTs.value_or(event.ts);
    return QStringLiteral("slack:") + event.channel + u':' + thread;
}

QString slackReplyKey(const SlackMessageEvent& event) {
    // The thread is looked at before the channel type, so a threaded direct message keeps its
    // thread here, while slackConversationKey drops it.
    const QString thread = event.threadTs ? *event.threadTs : isDirectChannel(event.channelType) ? QString() : event.ts;
    return QStringLiteral("slack:") + event.channel + u':' + thread;
}

} // namespace brx
