/*
 * Keeps a Slack connection going and routes the message events it brings in. runSlackConnection
 * learns who the user is, settles the lease, then runs the socket, whose notices come back to the
 * model through socketNotices. An event passes takeSlackEvent, which drops repeats, then
 * handleSlackEvent, which picks the handlers, and the result goes on to the retry queue. The two
 * halves meet in sourcesState: until slackIdentity is set there, events are dropped. The model can
 * go away while a coroutine waits, so a ModelPointer is tested before the model is touched again.
 */
#include "slack/SlackConnection.h"

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/PersonStanding.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/TickGate.h"
#include "model/records/Moment.h"
#include "slack/AgentRelayReplies.h"
#include "slack/OwnSlackReply.h"
#include "slack/SlackCatchUp.h"
#include "slack/SlackCatchUpReading.h"
#include "slack/SlackClient.h"
#include "slack/SlackEdits.h"
#include "slack/SlackLease.h"
#include "slack/SlackOwnMessages.h"
#include "slack/SlackQuestions.h"
#include "slack/SlackReplyMarks.h"
#include "slack/SlackSocket.h"
#include "slack/SlackText.h"
#include "slack/SlackThreadReplies.h"
#include "slack/SlackWorkspace.h"

#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

Q_LOGGING_CATEGORY(lcSlackConnection, "brenvix.slack.connection")

namespace {

constexpr double kFirstIdentityWait = 5;   // seconds
constexpr double kLongestIdentityWait = 300; // seconds
// The reconnect that is reported as a problem.
constexpr qint64 kReportedFailure = 3;
// This computer's clock counts as ahead of Slack's only beyond this.
constexpr double kClockSlack = 60; // seconds

// Slack refused the user token itself: trying again cannot help.
bool isTokenRefusal(const RequestError& error) {
    // An error of another kind than APIError gives null here, so it counts as worth another try.
    const auto* api = std::get_if<APIError>(&error);
    return api && api->kind == APIError::Kind::http && api->service == u"Slack" &&
           std::ranges::any_of(slack::slackAuthErrorWords, [&](const QString& w) { return api->body.contains(w); });
}

// An empty stored token counts as none, so callers have one case to test.
std::optional<QString> userToken(const AppModel& model) {
    std::optional<QString> token = list::slackUserToken(model);
    if (token && token->isEmpty())
        return std::nullopt;
    return token;
}

// The four reports of the socket, each of which does nothing once the model
// is gone.
SlackSocket::Notices socketNotices(AppModel& model) {
    // The notices copy this pointer, not the reference, as they are called long after this
    // function has returned.
    const ModelPointer self(&model);
    SlackSocket::Notices notices;
    notices.onStatus = [self](std::optional<QString> reason) {
        if (self)
            slack::slackSocketStatus(*self, std::move(reason));
    };
    notices.onAlive = [self] {
        if (self)
            slack::noteSlackHeardIfIdle(*self);
    };
    notices.onClock = [self](Timestamp slackTime, Timestamp here) {
        if (self)
            slack::noteSlackClock(*self, slackTime, here);
    };
    notices.onEvent = [self](const SlackMessageEvent& event) {
        if (!self)
            return;
        // Each event in a task of its own: the socket reads on meanwhile.
        handOff(
            [](ModelPointer m, SlackMessageEvent e) -> QCoro::Task<> {
                // The pointer and the event come in as parameters, which a coroutine keeps in its
                // own frame. Captures would belong to the temporary closure and be gone once the
                // task is suspended.
                if (m)
                    co_await slack::takeSlackEvent(*m, std::move(e));
            }(self, event),
            "Slack event");
    };
    return notices;
}

// The handlers of the areas above Slack, as the composition set them.
slack::SlackHandlers& handlersAbove() {
    // A function-local static is built at its first use, so the handlers can be set while the
    // program is still loading, whatever the order in which its files are initialised.
    static slack::SlackHandlers handlers;
    return handlers;
}

// The handlers with the real one in every empty place.
slack::SlackHandlers completed(slack::SlackHandlers h) {
    const slack::SlackHandlers& above = handlersAbove();
    if (!h.isOpenReply)
        h.isOpenReply = slack::isOpenSlackReply;
    if (!h.messageDeleted)
        h.messageDeleted = slack::slackMessageDeleted;
    if (!h.messageEdited)
        h.messageEdited = slack::slackMessageEdited;
    if (!h.noteAnswer)
        h.noteAnswer = slack::noteSlackAnswer;
    // The token is read at each call, not when the handlers are completed, so a token changed in
    // between is picked up.
    if (!h.mentionContext)
        h.mentionContext = [](AppModel& m, SlackMessageEvent e, QString me) {
            return slack::slackMentionContext(m, std::move(e), std::move(me),
                                              SlackClient::of(m, userToken(m).value_or(QString())));
        };
    // The places taken from `above` stay empty until setSlackHandlersAbove has run, and calling an
    // empty std::function throws.
    if (!h.handleMessage)
        h.handleMessage = above.handleMessage;
    if (!h.takeAgentRelayAnswer)
        h.takeAgentRelayAnswer = [](AppModel& m, SlackMessageEvent e) -> QCoro::Task<bool> {
            co_return slack::handleRelayReply(m, e);
        };
    if (!h.handlePlanReply)
        h.handlePlanReply = above.handlePlanReply;
    if (!h.dmIsWith)
        h.dmIsWith = [](AppModel& m, QString channel, QString user) {
            return slack::slackDMIsWith(m, std::move(channel), std::move(user),
                                        SlackClient::of(m, userToken(m).value_or(QString())));
        };
    if (!h.isCaptureText)
        h.isCaptureText = above.isCaptureText;
    if (!h.takeCapture)
        h.takeCapture = above.takeCapture;
    if (!h.noteQuestion)
        h.noteQuestion = slack::noteSlackQuestion;
    if (!h.noteOwnReply)
        h.noteOwnReply = sending::closeAnsweredInSlack;
    if (!h.afterOwnMessage)
        h.afterOwnMessage = above.afterOwnMessage;
    return h;
}

// An ordinary message carries no subtype, so none counts as kept.
bool isKeptSubtype(const std::optional<QString>& subtype) {
    return !subtype || slackKeptSubtypes().contains(*subtype);
}

} // namespace

QCoro::Task<> slack::runSlackConnection(AppModel& model, QString userToken, QString appToken, bool alreadyLeased,
                                        CancelToken stop) {
    if (stop.isCancelled())
        co_return;
    const ModelPointer self(&model);
    double wait = kFirstIdentityWait;
    SlackIdentity identity;
    for (;;) {
        const SlackClient client = SlackClient::of(model, userToken, stop);
        QCoro::Task<std::expected<SlackIdentity, RequestError>> asking = client.identity();
        const std::expected<SlackIdentity, RequestError> answer = co_await std::move(asking);
        // `self` comes first: once the model is gone, the reference `model` must not be used, not
        // even to set a status.
        if (!self || stop.isCancelled())
            co_return;
        if (answer) {
            identity = *answer;
            break;
        }
        const QString why = describe(answer.error());
        sourcesState(model).setSlackStatus(QStringLiteral("Couldn't connect: ") + why);
        recordProblem(model, QStringLiteral("Slack: ") + why, ErrorSource{ErrorSource::Kind::slack, {}});
        qCInfo(lcSlackConnection).noquote() << "couldn't check the Slack identity:" << describeForLog(answer.error());
        // A token Slack refuses ends the task; the tokens stay as they are.
        if (isTokenRefusal(answer.error()))
            co_return;
        QCoro::Task<bool> sleeping = sleepFor(*envOf(model).clock, wait, stop);
        // A sleep that reports false ends the task, just as a cancelled `stop` does.
        const bool slept = co_await std::move(sleeping);
        if (!slept || !self || stop.isCancelled())
            co_return;
        // With failures in a row the waits are 5, 10, 20, 40, 80 and 160 seconds; the next
        // doubling, 320, is cut to 300 and stays there.
        wait = std::min(wait * 2, kLongestIdentityWait);
    }

    // Set before the lease is asked, and it stays set when the lease is held elsewhere. From here
    // on takeSlackEvent lets events through, given a user token.
    sourcesState(model).slackIdentity = identity;
    noteSlackWorkspace(model, identity.userId, identity.teamId);
    bool held = true;
    if (!alreadyLeased) {
        QCoro::Task<bool> asking = holdsSlackLease(model, identity.teamId);
        held = co_await std::move(asking);
        if (!self)
            co_return;
    }
    // Tested on both paths, leased before or just now, so that a stopped connection neither
    // changes the status nor claims to hold Slack.
    if (stop.isCancelled())
        co_return;
    // Without the lease no socket is opened and the task ends; it does not ask again by itself.
    if (!held) {
        sourcesState(model).setSlackStatus(slackHeldElsewhereStatus(model));
        noteSlackHeard(model, std::nullopt, false);
        co_return;
    }
    sourcesState(model).slackHolding = true;
    // The socket lives in this coroutine's frame, so it lasts exactly as long as the run awaited
    // below.
    SlackSocket socket = SlackSocket::of(model, std::move(appToken));
    QCoro::Task<> running = socket.run(socketNotices(model), stop);
    co_await std::move(running);
}

void slack::slackSocketStatus(AppModel& model, std::optional<QString> reason) {
    auto& sources = sourcesState(model);
    if (!reason) {
        sources.setSlackStatus(QStringLiteral("Connected"));
        // Back to zero at each connect, which is what makes the count one of losses in a row.
        sources.slackSocketFailures = 0;
        recordHealth(model, ErrorSource{ErrorSource::Kind::slack, {}}, kDistantFuture);
        // Runs at each connect, not just the first, since messages may have been posted while the
        // socket was down.
        startSlackCatchUp(model, false, false);
        return;
    }
    sources.setSlackStatus(QStringLiteral("Reconnecting (") + *reason + u')');
    // Equality, not "at least", reports a run of losses once: the first two change only the
    // status, the third is reported, and the fourth and later ones are silent until a connect
    // resets the count.
    if (++sources.slackSocketFailures == kReportedFailure)
        recordProblem(model,
                      QStringLiteral("Slack: can't stay connected (") + *reason +
                          QStringLiteral("). Brenvix keeps trying."),
                      ErrorSource{ErrorSource::Kind::slack, {}});
}

void slack::noteSlackClock(AppModel& model, Timestamp slackTime, Timestamp here) {
    // Positive when this computer is ahead. With Slack at 12:00:00 and 12:01:30 here, 90 is kept;
    // exactly 60, or a clock that runs behind, clears the value.
    const double ahead = here - slackTime;
    sourcesState(model).slackMacAhead = ahead > kClockSlack ? std::optional<double>(ahead) : std::nullopt;
}

QCoro::Task<void> slack::takeSlackEvent(AppModel& model, SlackMessageEvent event, SlackRetryHandler hand) {
    // Tested before the key is kept, so an event dropped here is not marked as seen and can still
    // be taken when it is delivered again.
    if (!sourcesState(model).slackIdentity || !userToken(model)) co_return;
    // Kept before anything waits, so that one message is never handled twice
    // at once, whoever delivers it again.
    const QString key = event.channel + u':' + event.ts;
    RecentIDs& seen = sourcesState(model).slackSeen;
    if (seen.contains(key))
        co_return;
    seen.insert(key);
    const ModelPointer self(&model);
    // The handling consumes `event`, and the retry queue needs it whole afterwards.
    const SlackMessageEvent taken = event;
    QCoro::Task<SlackHandling> handling = hand ? hand(model, std::move(event)) : handleSlackEvent(model, std::move(event));
    const SlackHandling result = co_await std::move(handling);
    if (!self)
        co_return;
    queueSlackRetry(model, taken, result);
}

// Replaces the whole set. A dispatch already under way goes on with the copies it took in
// completed().
void slack::setSlackHandlersAbove(SlackHandlers handlers) { handlersAbove() = std::move(handlers); }

QCoro::Task<SlackHandling> slack::handleSlackEvent(AppModel& model, SlackMessageEvent event) {
    return handleSlackEvent(model, std::move(event), SlackHandlers{});
}

QCoro::Task<SlackHandling> slack::handleSlackEvent(AppModel& model, SlackMessageEvent event, SlackHandlers given) {
    // Held by value, so the handlers outlast every wait below.
    const SlackHandlers h = completed(std::move(given));
    if (!sourcesState(model).slackIdentity || !userToken(model)) co_return SlackHandling::done();
    const ModelPointer self(&model);
    const QString me = sourcesState(model).slackIdentity->userId;
    const std::optional<QString> team = sourcesState(model).slackIdentity->teamId;

    // The event has a `ts` of its own; the message meant is the one at `deletedTs`.
    if (event.subtype == QStringLiteral("message_deleted") && event.deletedTs) {
        h.messageDeleted(model, event.channel, *event.deletedTs);
        co_return SlackHandling::done();
    }

    if (event.subtype == QStringLiteral("message_changed") && event.editedTs) {
        const QString editedTs = *event.editedTs;
        // Asked before the edit is handed on, as the handler may change the cards. A message that
        // had an open card is not judged a second time.
        const bool hadCard = std::ranges::any_of(coreState(model).loops(), [&](const Loop& loop) {
            return h.isOpenReply(loop, event.channel, editedTs);
        });
        QCoro::Task<void> editing = h.messageEdited(model, event.channel, editedTs, event.text);
        co_await std::move(editing);
        if (!self || hadCard || !event.previousText)
            co_return SlackHandling::done();
        // The edit may have made a message that did not speak to the user
        // into one that does: both versions are judged as messages of their
        // own, at the edited message's time.
        SlackMessageEvent now = event;
        now.subtype.reset();
        now.ts = editedTs;
        SlackMessageEvent before = now;
        before.text = *event.previousText;
        QCoro::Task<SlackMentionContext> nowContext = h.mentionContext(model, now, me);
        const SlackMentionContext nowWords = co_await std::move(nowContext);
        if (!self)
            co_return SlackHandling::done();
        QCoro::Task<SlackMentionContext> beforeContext = h.mentionContext(model, before, me);
        const SlackMentionContext beforeWords = co_await std::move(beforeContext);
        if (!self)
            co_return SlackHandling::done();
        std::optional<SlackMessageEvent> asNew = newlyAddressedEdit(event, me, team, nowWords.names, nowWords.inThread,
                                                                    beforeWords.names, beforeWords.inThread);
        if (!asNew)
            co_return SlackHandling::done();
        // `h` is already complete, so the same handlers serve the second pass. It skips
        // takeSlackEvent, and its result becomes the result of the edit event, which is what a
        // retry would queue.
        QCoro::Task<SlackHandling> again = handleSlackEvent(model, std::move(*asNew), h);
        co_return co_await std::move(again);
    }

    // An event without a user counts as someone else's.
    if (!event.user || *event.user != me) {
        h.noteAnswer(model, event);
        QCoro::Task<SlackMentionContext> context = h.mentionContext(model, event, me);
        const SlackMentionContext words = co_await std::move(context);
        if (!self)
            co_return SlackHandling::done();
        QCoro::Task<SlackHandling> handling = h.handleMessage(model, std::move(event), words);
        co_return co_await std::move(handling);
    }

    // The user's own message from here on.
    if (event.text.endsWith(slack::kSlackSignature))
        co_return SlackHandling::done();

    // The order matters: a message taken as a relay answer or a plan reply ends here and is not
    // also noted as a question or as the user's own reply.
    QCoro::Task<bool> relay = h.takeAgentRelayAnswer(model, event);
    const bool relayAnswer = co_await std::move(relay);
    if (!self || relayAnswer)
        co_return SlackHandling::done();
    if (h.handlePlanReply(model, event))
        co_return SlackHandling::done();

    const bool kept = isKeptSubtype(event.subtype);
    if (event.channelType == QStringLiteral("im") && kept) {
        QCoro::Task<bool> asking = h.dmIsWith(model, event.channel, me);
        const bool toSelf = co_await std::move(asking);
        if (!self)
            co_return SlackHandling::done();
        // A note to self ends here whether or not it is a capture, so it never counts as a
        // question or a reply.
        if (toSelf) {
            const QString plain =
                strippingInvisibles(slackPlainText(event.text, sourcesState(model).slackNames));
            if (h.isCaptureText(model, plain)) {
                QCoro::Task<void> taking = h.takeCapture(model, plain);
                co_await std::move(taking);
            }
            co_return SlackHandling::done();
        }
    }

    h.noteQuestion(model, event);
    const bool direct = event.channelType == QStringLiteral("im") || event.channelType == QStringLiteral("mpim");
    // A thread's first message can carry its own `ts` as `threadTs`, and posting it is not
    // joining. A reply in C1 with ts 20.2 and threadTs 10.1 stores "C1:10.1".
    if (!direct && event.threadTs && *event.threadTs != event.ts && kept)
        syncState(model).slackThreadsJoined.insert(event.channel + u':' + *event.threadTs);
    h.noteOwnReply(model, event);
    // The checks run in a task of their own, so the event counts as done without them and their
    // outcome cannot queue it again.
    handOff(h.afterOwnMessage(model, std::move(event)), "after the user's Slack message");
    co_return SlackHandling::done();
}

} // namespace brx
