#include "model/records/SlackMessageEvent.h"

#include "foundation/CodecImpl.h"
#include "model/records/SlackJson.h"

#include <charconv>
#include <cmath>

namespace brx {

BRX_RECORD_IMPL(SlackMessageEvent, BRX_SLACKMESSAGEEVENT_FIELDS)

namespace {

namespace sj = slackjson;

const QString kText = QStringLiteral("text");
const QString kTs = QStringLiteral("ts");
const QString kSubtype = QStringLiteral("subtype");

// The event's member `key` when it is a text, else the inner message's when
// there is one to fall back on.
std::optional<QString> textOrInner(const JSONValue& event, const JSONValue* inner, const QString& key) {
    if (std::optional<QString> own = sj::text(event, key))
        return own;
    return sj::text(inner, key);
}

} // namespace

std::optional<SlackMessageEvent> SlackMessageEvent::parse(const JSONValue& payload) {
    const JSONValue* event = payload.find(QStringLiteral("event"));
    if (!event || sj::text(*event, QStringLiteral("type")) != QStringLiteral("message"))
        return std::nullopt;
    const std::optional<QString> channel = sj::text(*event, QStringLiteral("channel"));
    const std::optional<QString> ts = sj::text(*event, kTs);
    if (!channel || !ts)
        return std::nullopt;

    const std::optional<QString> subtype = sj::text(*event, kSubtype);
    const JSONValue* inner = event->find(QStringLiteral("message"));
    const bool changed = subtype == QStringLiteral("message_changed") && inner;
    const bool tombstone = changed && sj::text(*inner, kSubtype) == QStringLiteral("tombstone");
    const bool edit = changed && !tombstone;
    // Only an edit falls back on its inner message; a tombstone gives its text.
    const JSONValue* fallback = edit ? inner : nullptr;

    SlackMessageEvent e;
    e.channel = *channel;
    e.channelType = sj::text(*event, QStringLiteral("channel_type")).value_or(QStringLiteral("channel"));
    e.user = textOrInner(*event, fallback, QStringLiteral("user"));
    std::optional<QString> body = changed ? sj::text(*inner, kText) : std::nullopt;
    if (!body)
        body = sj::text(*event, kText);
    e.text = body.value_or(QString());
    e.ts = *ts;
    e.threadTs = textOrInner(*event, fallback, QStringLiteral("thread_ts"));
    e.subtype = tombstone ? std::optional<QString>(QStringLiteral("message_deleted")) : subtype;
    e.botId = textOrInner(*event, fallback, QStringLiteral("bot_id"));
    e.deletedTs = tombstone ? sj::text(*inner, kTs) : sj::text(*event, QStringLiteral("deleted_ts"));
    if (edit) {
        e.editedTs = sj::text(*inner, kTs);
        e.previousText = sj::text(event->find(QStringLiteral("previous_message")), kText);
    }
    e.userTeam = textOrInner(*event, fallback, QStringLiteral("user_team"));
    e.parentUserId = textOrInner(*event, fallback, QStringLiteral("parent_user_id"));
    return e;
}

std::optional<SlackMessageEvent> SlackMessageEvent::fromHistoryMessage(const JSONValue& message,
                                                                       const QString& channel,
                                                                       const QString& channelType) {
    const std::optional<QString> ts = sj::text(message, kTs);
    if (!ts)
        return std::nullopt;
    SlackMessageEvent e;
    e.channel = channel;
    e.channelType = channelType;
    e.user = sj::text(message, QStringLiteral("user"));
    e.text = sj::text(message, kText).value_or(QString());
    e.ts = *ts;
    // A thread's parent carries its own ts as "thread_ts".
    if (std::optional<QString> thread = sj::text(message, QStringLiteral("thread_ts")); thread != ts)
        e.threadTs = thread;
    e.subtype = sj::text(message, kSubtype);
    e.botId = sj::text(message, QStringLiteral("bot_id"));
    e.userTeam = sj::text(message, QStringLiteral("user_team"));
    return e;
}

std::optional<QString> SlackMessageEvent::threadRoot() const {
    if (threadTs)
        return threadTs;
    if (isDirect())
        return std::nullopt;
    return ts;
}

bool SlackMessageEvent::isDirect() const { return channelType == u"im" || channelType == u"mpim"; }

const QSet<QString>& slackKeptSubtypes() {
    static const QSet<QString> kept{QStringLiteral("file_share"), QStringLiteral("thread_broadcast")};
    return kept;
}

SocketMessage SocketMessage::parse(QByteArrayView bytes) {
    SocketMessage m;
    const std::expected<JSONValue, DecodeError> frame = JSONValue::parse(bytes);
    if (!frame)
        return m;
    const std::optional<QString> type = sj::text(*frame, QStringLiteral("type"));
    const std::optional<QString> envelope = sj::text(*frame, QStringLiteral("envelope_id"));
    if (type == QStringLiteral("hello")) {
        m.kind = Case::hello;
    } else if (type == QStringLiteral("disconnect")) {
        m.kind = Case::disconnect;
        m.reason = sj::text(*frame, QStringLiteral("reason")).value_or(QString());
    } else if (envelope) {
        m.kind = Case::event;
        m.envelopeId = *envelope;
        if (type == QStringLiteral("events_api"))
            if (const JSONValue* payload = frame->find(QStringLiteral("payload")))
                m.message = SlackMessageEvent::parse(*payload);
    }
    return m;
}

std::optional<double> slackDecimal(QStringView text) {
    // Long enough for any time stamp or header; longer texts are no number
    // this system reads.
    constexpr qsizetype kMostCharacters = 64;
    if (text.isEmpty() || text.size() > kMostCharacters)
        return std::nullopt;
    char ascii[kMostCharacters];
    qsizetype i = 0, digits = 0, fraction = -1;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            ++digits;
        } else if (u == u'-' && i == 0) {
        } else if (u == u'.' && fraction < 0 && digits > 0) {
            fraction = digits;
        } else {
            return std::nullopt;
        }
        ascii[i++] = char(u);
    }
    // Digits before the point, and after it when there is one.
    if (digits == 0 || (fraction >= 0 && digits == fraction))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(ascii, ascii + i, value, std::chars_format::fixed);
    if (error != std::errc() || end != ascii + i || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double slackTimeValue(QStringView ts) { return slackDecimal(ts).value_or(0); }

} // namespace brx
