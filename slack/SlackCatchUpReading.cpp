/*
 * Carries a saved Slack catch-up forward one request at a time. readCatchUpStep picks a history
 * page or a thread page through pageToRead, fetches it, moves the conversation's stored position
 * on, and passes the messages worth keeping to takeInCatchUpMessages. The position lives in the
 * SlackCatchUpWork the caller passes in, so a later step goes on where this one stopped. A step
 * suspends at its request, so model, connection and conversation are checked again before the
 * answer is used. A failure closes a thread, closes the conversation or goes back to the caller.
 */
#include "slack/SlackCatchUpReading.h"

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ProblemTexts.h"
#include "model/SourcesState.h"
#include "slack/SlackCatchUp.h"
#include "slack/SlackConnection.h"
#include "slack/SlackReplyMarks.h"
#include "slack/SlackText.h"

#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcCatchUpReading, "brenvix.slack.catchup")

bool isDirectType(const QString& channelType) { return channelType == u"im" || channelType == u"mpim"; }

// The failure sorted for one page: ended thread, unreadable conversation,
// or handed back to the pass.
enum class PageFailure { threadGone, unreadable, stop };

// Slack refused with a word of none of the lists: a refusal of this one
// conversation, not of the token and not for the moment.
bool isOtherRefusal(const RequestError& error) {
    const auto* api = std::get_if<APIError>(&error);
    // Thread-gone words are excluded, so `thread_not_found` on a history page falls through to
    // `stop` in sortFailure instead of making the conversation unreadable.
    return api && api->kind == APIError::Kind::http && api->service == u"Slack" && !isTemporaryFailure(error) &&
           !std::ranges::any_of(slack::slackAuthErrorWords, [&](const QString& w) { return api->body.contains(w); }) &&
           !slack::isSlackErrorAmong(error, slack::catchUpThreadGoneErrors);
}

// A conversation Slack keeps refusing would stop every pass at the same
// place, and the catch-up would give up on every conversation not read yet:
// a refusal of one conversation costs only that conversation. Failures for
// the moment, of the token, and a thread gone from a history page still stop
// the pass.
PageFailure sortFailure(const RequestError& error, bool threadPage) {
    if (threadPage && slack::isSlackErrorAmong(error, slack::catchUpThreadGoneErrors))
        return PageFailure::threadGone;
    if (slack::isSlackErrorAmong(error, slack::catchUpUnreadableErrors) || isOtherRefusal(error))
        return PageFailure::unreadable;
    return PageFailure::stop;
}

void markUnreadable(SlackCatchUpConversation& c) {
    c.unreadable = true;
    c.historyDone = true;
    for (SlackCatchUpThread& t : c.threads)
        t.done = true;
}

// The index of the thread a step reads, or none for the history; `nothing`
// is set when the conversation has nothing left to read.
std::optional<std::size_t> pageToRead(const SlackCatchUpConversation& c, bool& nothing) {
    nothing = false;
    // Waiting threads go first only once a history page has been read, which a stored cursor,
    // `latest` or `historyDone` stands for. With none of them set the step reads history; if that
    // page leaves a cursor, a waiting thread comes before history page two.
    if (c.historyDone || c.cursor || c.latest) {
        for (std::size_t i = 0; i < c.threads.size(); ++i)
            if (c.threads[i].waiting && !c.threads[i].done)
                return i;
    }
    if (c.historyDone) {
        const std::optional<std::size_t> next = c.nextThread();
        nothing = !next;
        return next;
    }
    return std::nullopt;
}

// One page of a conversation's history: the messages, the thread parents
// newer than `oldest`, and where the next page starts.
QCoro::Task<std::expected<SlackHistoryPage, RequestError>> historyPage(const SlackClient& client,
                                                                       SlackClient::Parameters parameters,
                                                                       QString channel, QString channelType,
                                                                       QString me, double oldest) {
    const QString method = QStringLiteral("conversations.history");
    auto answer = co_await client.call(method, std::move(parameters));
    if (!answer)
        co_return std::unexpected(std::move(answer.error()));
    SlackHistoryPage page;
    const JSONValue* list = answer->find(QStringLiteral("messages"));
    // An answer without a message list gives an empty page, not an error; its cursor and has-more
    // flag are still read below.
    if (const std::vector<JSONValue>* messages = list ? list->asArray() : nullptr) {
        for (const JSONValue& m : *messages) {
            // A message can be both a thread parent and a message to take in. A parent counts by
            // its latest reply: with `oldest` at 100, one whose latest reply is at 150 is noted
            // and one at 100 is not.
            if (auto parent = SlackClient::SlackThreadParent::fromMessage(m, me, oldest))
                page.parents.push_back(std::move(*parent));
            if (auto event = SlackMessageEvent::fromHistoryMessage(m, channel, channelType))
                page.messages.push_back(std::move(*event));
        }
    }
    page.nextCursor = SlackClient::nextCursor(*answer);
    page.hasMore = SlackClient::hasMore(*answer);
    co_return page;
}

} // namespace

const TextList slack::catchUpThreadGoneErrors = {"thread_not_found", "message_not_found"};
const TextList slack::catchUpUnreadableErrors = {
    "channel_not_found",       "not_in_channel",     "is_archived", "missing_scope",
    "team_access_not_granted", "ekm_access_denied", "method_not_supported_for_channel_type"};
// Any of these anywhere in the answer keeps a refusal out of both isSlackErrorAmong and
// isOtherRefusal, so a dead token stops the pass instead of marking conversation after
// conversation unreadable.
const TextList slack::slackAuthErrorWords = {"invalid_auth",  "not_authed",       "token_revoked",
                                             "token_expired", "account_inactive", "not_allowed_token_type"};

bool slack::isSlackErrorAmong(const RequestError& error, std::span<const QString> codes) {
    if (isTemporaryFailure(error))
        return false;
    const auto* api = std::get_if<APIError>(&error);
    if (!api || api->kind != APIError::Kind::http || api->service != u"Slack")
        return false;
    // Token words are searched for inside the body, because SlackClient::call puts the whole
    // answer there when Slack names no error; the codes below must equal the body exactly.
    if (std::ranges::any_of(slackAuthErrorWords, [&](const QString& w) { return api->body.contains(w); }))
        return false;
    return std::ranges::find(codes, api->body) != codes.end();
}

// Fixed notation keeps an exponent out of the text: 1700000000.5 seconds becomes
// `1700000000.500000`.
QString slack::slackOldestText(Timestamp at) {
    // Qt writes numbers the same in every locale.
    return QString::number(at.unixSeconds(), 'f', 6);
}

TextSet slack::catchUpThreadsOfInterest(const AppModel& model, const QString& channel) {
    TextSet threads;
    // A question outside a thread counts as the start of its own: thread 100 with ts 150 gives
    // 100, while no thread with ts 150 gives 150.
    for (const auto& [_, question] : sourcesState(model).slackQuestions)
        if (question.channel == channel)
            threads.insert(question.thread.value_or(question.ts));
    for (const Loop& loop : coreState(model).loops()) {
        if (loop.source != Loop::Source::slack || loop.status != Loop::Status::open || !loop.slack ||
            loop.slack->channel != channel)
            continue;
        const QString thread = loop.slack->replyThread.value_or(loop.slack->ts);
        if (!thread.isEmpty())
            threads.insert(thread);
    }
    return threads;
}

void slack::applyCatchUpHistoryPage(const AppModel& model, SlackCatchUpConversation& conversation,
                                    const SlackHistoryPage& page) {
    const TextSet ofInterest = catchUpThreadsOfInterest(model, conversation.id);
    for (const SlackClient::SlackThreadParent& parent : page.parents) {
        const bool interesting = ofInterest.contains(parent.ts);
        if (parent.involvesUser || conversation.isDirect || interesting)
            conversation.noteThread(parent.ts, interesting);
    }
    if (page.hasMore) {
        // A cursor equal to the one just used would fetch the same page again, so it counts as no
        // cursor.
        if (page.nextCursor && page.nextCursor != conversation.cursor) {
            conversation.cursor = page.nextCursor;
            conversation.latest.reset();
            return;
        }
        // No usable cursor: go on below the page's oldest message.
        const SlackMessageEvent* oldest = nullptr;
        // Found by time, not by position in the page. With messages at 300, 200 and 100, `latest`
        // becomes 100 and the next request asks for what is older.
        for (const SlackMessageEvent& m : page.messages)
            if (!oldest || slackTimeValue(m.ts) < slackTimeValue(oldest->ts))
                oldest = &m;
        if (!oldest || conversation.latest == oldest->ts)
            return;
        conversation.latest = oldest->ts;
        // readCatchUpStep sends `latest` only when there is no cursor, so the old cursor has to
        // go.
        conversation.cursor.reset();
        return;
    }
    conversation.cursor.reset();
    conversation.latest.reset();
    // The read that just ended covered only the newer stretch down to `headOldest`. The parked
    // position of the older stretch is taken back, and with `headOldest` cleared the next request
    // reaches down to the work's `since` again.
    if (conversation.backlogPending) {
        conversation.cursor = std::exchange(conversation.backlogCursor, std::nullopt);
        conversation.latest = std::exchange(conversation.backlogLatest, std::nullopt);
        conversation.backlogPending = false;
        conversation.headOldest.reset();
        conversation.historyDone = false;
        return;
    }
    conversation.historyDone = true;
    conversation.headOldest.reset();
}

bool slack::catchUpKeepsMessage(const SlackMessageEvent& message, const SlackCatchUpConversation& conversation,
                                const QString& me, const QString& team) {
    if (message.user == me)
        return true;
    // The closing bracket is part of the search, so for `U1` a mention of `U12` doesn't match.
    if (message.text.contains(QStringLiteral("<@") + me + u'>'))
        return true;
    return conversation.extShared && message.userTeam && *message.userTeam != team &&
           !isDirectType(message.channelType) && slackTextWithoutLinks(message.text, {}).contains(u'?');
}

bool slack::catchUpCardCovers(const AppModel& model, const SlackMessageEvent& message) {
    const QString key = slackConversationKey(message);
    const auto& loops = coreState(model).loops();
    const auto it = std::ranges::find(loops, key, &Loop::id);
    if (it == loops.end())
        return false;
    const Timestamp at = Timestamp::fromUnixSeconds(slackTimeValue(message.ts));
    // The card's status plays no part. For a card received at 100 and closed at 200, messages at
    // 90, 150 and 200 are covered and one at 250 is not.
    return it->receivedAt >= at || (it->closedAt && *it->closedAt >= at);
}

QCoro::Task<> slack::takeInCatchUpMessages(AppModel& model, std::vector<SlackMessageEvent> messages, QString me,
                                           QString team, SlackMessageHandler hand) {
    const ModelPointer self(&model);
    // All own replies are noted before the first message is handed on, so a question's handling
    // starts with a reply from later in the batch already noted.
    for (const SlackMessageEvent& m : messages) {
        if (m.user == me && (!m.subtype || slackKeptSubtypes().contains(*m.subtype)))
            noteSlackReply(model, m);
    }
    // Messages with equal times keep their page order. The sort covers this batch alone, not one
    // page against another.
    std::ranges::stable_sort(messages, {}, [](const SlackMessageEvent& m) { return slackTimeValue(m.ts); });
    for (SlackMessageEvent& m : messages) {
        if (m.user != me && catchUpCardCovers(model, m))
            continue;
        // Checked before each message, since the connected account can change while the one before
        // is being handled.
        const auto& identity = sourcesState(model).slackIdentity;
        if (!identity || identity->teamId != team || identity->userId != me)
            co_return;
        if (hand)
            co_await hand(model, std::move(m));
        else
            co_await takeSlackEvent(model, std::move(m));
        // `model` is a plain reference, so the loop must not touch it again once the model is
        // gone.
        if (!self)
            co_return;
    }
}

QCoro::Task<std::expected<void, RequestError>> slack::readCatchUpStep(AppModel& model, SlackCatchUpWork& work,
                                                                      QString id, QString token, QString me,
                                                                      QString team, int& budget,
                                                                      CancelToken cancel) {
    const ModelPointer self(&model);
    SlackCatchUpConversation* conversation = work.conversation(id);
    if (!conversation || conversation->unreadable)
        co_return {};
    for (const QString& ts : catchUpThreadsOfInterest(model, id))
        conversation->noteThread(ts, true);
    bool nothing = false;
    const std::optional<std::size_t> threadIndex = pageToRead(*conversation, nothing);
    if (nothing)
        co_return {};

    const SlackClient client = SlackClient::of(model, token, cancel);
    const bool direct = conversation->isDirect;
    const QString channelType = direct ? QStringLiteral("im") : QStringLiteral("channel");
    std::vector<SlackMessageEvent> kept;
    // Spent before the request goes out, so a failed or abandoned request costs a unit too, while
    // the returns above cost nothing.
    --budget;
    if (threadIndex) {
        // A copy, because the conversation and its thread list can move or change while the
        // request is under way.
        const SlackCatchUpThread thread = conversation->threads[*threadIndex];
        const QString oldest = slackOldestText(thread.after.value_or(work.since));
        auto page = co_await client.repliesPage(id, thread.ts, channelType, oldest, thread.cursor, 200);
        // Nothing is taken from a page that came for a connection that is gone.
        if (!self || !stillReading(model, cancel, team, me))
            co_return {};
        // The work may have moved while the page came: find the conversation again.
        conversation = work.conversation(id);
        if (!conversation)
            co_return {};
        if (!page) {
            switch (sortFailure(page.error(), true)) {
            case PageFailure::threadGone:
                conversation->threads[*threadIndex].done = true;
                co_return {};
            case PageFailure::unreadable:
                qCInfo(lcCatchUpReading).noquote() << "Slack catch-up: a conversation can't be read:"
                                                   << describe(page.error());
                markUnreadable(*conversation);
                co_return {};
            case PageFailure::stop:
                co_return std::unexpected(page.error());
            }
        }
        const double after = slackTimeValue(oldest);
        for (SlackMessageEvent& m : page->messages) {
            // Slack puts the thread's parent on the page whatever its age, and it isn't a reply.
            // The bound is exclusive: with `after` at 100, a reply at 100 is dropped and one at
            // 100.000001 can be kept.
            if (m.ts == thread.ts || slackTimeValue(m.ts) <= after)
                continue;
            if (direct || thread.waiting || catchUpKeepsMessage(m, *conversation, me, team))
                kept.push_back(std::move(m));
        }
        conversation->applyThreadPage(*threadIndex, page->nextCursor, page->hasMore);
    } else {
        // While `headOldest` is set, the read reaches down to it instead of to `since`; what is
        // older is left to the parked backlog.
        const QString oldest = slackOldestText(conversation->headOldest.value_or(work.since));
        SlackClient::Parameters parameters{{QStringLiteral("channel"), id},
                                           {QStringLiteral("oldest"), oldest},
                                           {QStringLiteral("limit"), QStringLiteral("200")}};
        // The cursor wins over `latest`. An empty cursor sends neither, so the request asks for
        // the newest page.
        if (conversation->cursor && !conversation->cursor->isEmpty())
            parameters.append({QStringLiteral("cursor"), *conversation->cursor});
        else if (!conversation->cursor && conversation->latest && !conversation->latest->isEmpty())
            parameters.append({QStringLiteral("latest"), *conversation->latest});
        auto answer = co_await historyPage(client, std::move(parameters), id, channelType, me, slackTimeValue(oldest));
        if (!self || !stillReading(model, cancel, team, me))
            co_return {};
        conversation = work.conversation(id);
        if (!conversation)
            co_return {};
        if (!answer) {
            if (sortFailure(answer.error(), false) == PageFailure::stop)
                co_return std::unexpected(answer.error());
            qCInfo(lcCatchUpReading).noquote() << "Slack catch-up: a conversation can't be read:"
                                               << describe(answer.error());
            markUnreadable(*conversation);
            co_return {};
        }
        // The position moves on before the messages are handed over, and `conversation` isn't used
        // after the await below, during which the work may change.
        applyCatchUpHistoryPage(model, *conversation, *answer);
        for (SlackMessageEvent& m : answer->messages)
            if (direct || catchUpKeepsMessage(m, *conversation, me, team))
                kept.push_back(std::move(m));
    }
    co_await takeInCatchUpMessages(model, std::move(kept), me, team);
    co_return {};
}

} // namespace brx
