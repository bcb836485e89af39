// A hand-off as a Slack direct message: finding where it goes, and posting
// it with the user's own token.

#include "sending/HandOffChannels.h"
#include "sending/HandOffs.h"

#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "google/FollowUps.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/Interaction.h"
#include "model/records/Person.h"
#include "sending/SlackPostOnce.h"
#include "slack/SlackClient.h"
#include "slack/SlackText.h"
#include "trackers/FixNoteProblem.h"
#include "model/ProblemTexts.h"

#include <QDebug>
#include <QPointer>
#include <QRegularExpression>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

using Outcome = sending::HandOffDelivery::Outcome;

ErrorSource slackProblem() { return ErrorSource{ErrorSource::Kind::slack, QString()}; }

void couldntReachSlack(AppModel& model, const RequestError& error) {
    recordProblem(model, QStringLiteral("Couldn't reach Slack: ") + tryAgainByHand(describe(error)), slackProblem());
}

// The error's body must be exactly the code, such as "missing_scope"; a longer text that merely
// contains it does not match.
bool isSlackError(const RequestError& error, QLatin1String code) {
    const APIError* api = std::get_if<APIError>(&error);
    return api && api->service == QLatin1String("Slack") && api->body == code;
}

// An empty stored token counts as none, so callers need to test only whether there is one.
std::optional<QString> slackToken(const AppModel& model) {
    std::optional<QString> token = secret(model, QString(Keychain::slackUserToken));
    if (token && token->isEmpty())
        token.reset();
    return token;
}

// The link the note still holds: its first https address.
std::optional<QString> linkIn(const QString& note) {
    // The address runs up to the first white space or angle bracket, so a punctuation mark typed
    // directly after it belongs to the match. The pattern is built once and kept.
    static const QRegularExpression pattern(QStringLiteral("https://[^\\s<>]+"));
    const QRegularExpressionMatch match = pattern.match(note);
    return match.hasMatch() ? std::optional<QString>(match.captured()) : std::nullopt;
}

// The last field is true on this road, which lets settleHandOff word an unsure outcome for Slack.
sending::HandOffDelivery failedWith(const QString& detail) {
    return sending::HandOffDelivery{Outcome::failed, detail, true};
}

} // namespace

// The note is escaped first, so the link has to be looked for in its escaped form. The angle
// brackets go on after that, or they would be escaped as well. A link that is no longer in the
// note changes nothing.
QString sending::slackHandOffText(const QString& note, const std::optional<QString>& link) {
    QString text = slack::slackEscaped(note);
    if (link && !link->isEmpty()) {
        const QString escaped = slack::slackEscaped(*link);
        text.replace(escaped, QLatin1Char('<') + escaped + QLatin1Char('>'));
    }
    return text;
}

// Finds the person's Slack user, then a conversation with them, then the link of the original
// message. Any step that fails ends in no place at all, so beginHandOff writes no note; a Slack
// error has been reported by then, while a missing token, address or user ends it silently.
QCoro::Task<std::optional<sending::SlackHandOffPlace>> sending::findSlackHandOffPlace(AppModel& model, Loop card,
                                                                                       Person person) {
    const ModelPointer self(&model);
    const std::optional<QString> token = slackToken(model);
    if (!token || !person.email || !card.slack)
        co_return std::nullopt;
    // Both sides are lowercased, since the addresses Slack gave and the person's own may differ in
    // letter case.
    const QString address = lowercased(*person.email);
    std::optional<QString> user;
    for (const auto& [id, email] : sourcesState(model).slackEmails)
        if (lowercased(email) == address) {
            user = id;
            break;
        }
    if (!user)
        co_return std::nullopt;

    std::optional<QString> channel;
    // A conversation already known saves both requests below.
    for (const auto& [conversation, partner] : sourcesState(model).slackDMPartners)
        if (partner == *user) {
            channel = conversation;
            break;
        }
    const SlackClient client = SlackClient::of(model, *token);
    // Asking for an existing conversation comes before opening one. An answer without a channel is
    // not an error here; it leads on to openDirectMessage.
    if (!channel) {
        QCoro::Task<std::expected<std::optional<QString>, RequestError>> listing = client.directChannel(*user);
        const auto listed = co_await std::move(listing);
        if (!self)
            co_return std::nullopt;
        if (!listed) {
            couldntReachSlack(model, listed.error());
            co_return std::nullopt;
        }
        channel = *listed;
    }
    if (!channel) {
        QCoro::Task<std::expected<std::optional<QString>, RequestError>> opening = client.openDirectMessage(*user);
        const auto opened = co_await std::move(opening);
        if (!self)
            co_return std::nullopt;
        if (!opened) {
            // This one refusal is something the user can mend in the settings, so it gets a toast
            // with the steps. Other errors are recorded as Slack not being reached.
            if (isSlackError(opened.error(), QLatin1String("missing_scope"))) {
                Toast toast = Toast::plain(
                    QStringLiteral("To start a message with ") + sending::handOffReceiverName(person) +
                        QStringLiteral(", Brenvix needs one more Slack permission. Update "
                                       "the Slack app from Settings → Accounts → Slack → "
                                       "Change…, then reinstall it."),
                    coreState(model).exactNow);
                toast.needsAttention = true;
                coreState(model).setToast(toast);
            } else {
                couldntReachSlack(model, opened.error());
            }
            co_return std::nullopt;
        }
        if (!*opened)
            co_return std::nullopt;
        channel = *opened;
    }
    // Remembered before the link is asked for, so that if that request fails, the next try still
    // finds the conversation without asking Slack.
    sourcesState(model).slackDMPartners[*channel] = *user;

    QCoro::Task<std::expected<std::optional<QString>, RequestError>> linking =
        client.permalink(card.slack->channel, card.slack->ts);
    const auto link = co_await std::move(linking);
    if (!self)
        co_return std::nullopt;
    if (!link) {
        couldntReachSlack(model, link.error());
        co_return std::nullopt;
    }
    co_return SlackHandOffPlace{SlackHandOff{*user, *channel}, *link};
}

// Posts the note and turns the outcome of the post into a delivery. It needs the target that
// beginHandOff stored in the note, and does not search for the person again.
QCoro::Task<sending::HandOffDelivery> sending::postSlackHandOff(AppModel& model, Loop card, HandOffNote note) {
    const ModelPointer self(&model);
    const std::optional<QString> token = slackToken(model);
    if (!token || !note.slack)
        co_return failedWith(trackers::describe(trackers::FixNoteProblem::noSlack) + QLatin1Char('.'));
    const SlackHandOff target = *note.slack;
    // The link is read from the note as it now stands, because the user may have changed or
    // removed it since the note was begun.
    const QString text = slackHandOffText(note.text, linkIn(note.text));
    // Made before the wait: GCC destroys a temporary inside a co_await twice.
    const sending::SlackPost post{card.id, sending::handOffSendKey(note.person), *token, target.channel, std::nullopt,
                                  text};
    const sending::SlackPostOutcome posted = co_await sending::postToSlackOnce(model, post);
    if (!self)
        co_return failedWith(QString());
    using Kind = sending::SlackPostOutcome::Kind;
    switch (posted.kind) {
    case Kind::posted:
        break;
    // This case relies on a refused post always carrying its error, which is read here without a
    // check.
    case Kind::refused:
        qWarning().noquote() << "Brenvix: hand-off to Slack failed:" << describeForLog(*posted.error);
        co_return failedWith(describe(*posted.error));
    // Unlike the Gmail road, which has an outcome of its own for this, Slack reports it as a
    // failure with the reason spelled out, so the item is released and the problem recorded.
    case Kind::cantCheck:
        co_return failedWith(QStringLiteral("It may have been posted already, and Slack couldn't be read to "
                                            "check."));
    case Kind::unsure:
        qWarning().noquote() << "Brenvix: hand-off to Slack went unanswered";
        co_return HandOffDelivery{Outcome::unsure, std::nullopt, true};
    }
    // Without a timestamp there is nothing to tie a question to, so none is stored, but the post
    // still counts as handed over.
    if (const std::optional<QString>& ts = posted.ts; ts) {
        if (FollowUps::expectsReply(note.text)) {
            SlackQuestion question;
            question.channel = target.channel;
            question.ts = *ts;
            // The question keeps the note as the user wrote it, not the escaped text that was
            // posted.
            question.text = note.text;
            question.askedAt = coreState(model).exactNow;
            question.partner = target.user;
            question.place = QStringLiteral("Direct message");
            sourcesState(model).slackQuestions[question.key()] = question;
        }
    }
    co_return HandOffDelivery{Outcome::handed, std::nullopt, true};
}

} // namespace brx
