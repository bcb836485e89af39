/*
 * Wraps another chat process and reports the agent session ids that pass through it. Ids in the
 * launch arguments are noted before the inner process starts; after that a coroutine moves each
 * output from the inner queue to a new outer one, noting ids found in the lines. The caller reads
 * only the outer queue, and cancelling goes to the inner process, whose ending then arrives
 * through the relay.
 */
#include "chat/RecordingChatProcess.h"

#include "chat/AgentStream.h"

#include <qcoro/qcorotask.h>

namespace brx::chat {

namespace {

// Relays the inner stream into the outer one while someone reads the outer.
QCoro::Task<> relay(ChatOutput inner, std::weak_ptr<ChatOutputQueue> outer, RecordingChatProcess::Note note) {
    for (;;) {
        ChatOutputQueue::Next next = inner->next();
        std::optional<ChatProcessOutput> out = co_await next;
        const ChatOutput reader = outer.lock();
        // The weak pointer lets the relay end once the reader has dropped its queue. That is
        // noticed when the next output arrives, not before.
        if (!reader) co_return;
        if (!out) {
            reader->finish();
            co_return;
        }
        // The id is noted before the line is passed on, so whoever reads the line finds it already
        // recorded.
        if (out->kind == ChatProcessOutput::Kind::line)
            if (const std::optional<QString> id = agentSessionID(out->line)) note(*id);
        reader->put(std::move(*out));
    }
}

// Takes the first occurrence of the name only; a name that is the last argument has no value and
// notes nothing.
void noteAfter(const QStringList& arguments, const QString& name, const RecordingChatProcess::Note& note) {
    const qsizetype at = arguments.indexOf(name);
    if (at >= 0 && at + 1 < arguments.size()) note(arguments[at + 1]);
}

} // namespace

RecordingChatProcess::RecordingChatProcess(std::shared_ptr<ChatProcess> inner, Note note)
    : inner_(std::move(inner)), note_(std::move(note)) {}

std::expected<ChatOutput, ChatStartError> RecordingChatProcess::start(const ChatLaunch& launch) {
    noteAfter(launch.arguments, QStringLiteral("--session-id"), note_);
    noteAfter(launch.arguments, QStringLiteral("--resume"), note_);
    std::expected<ChatOutput, ChatStartError> started = inner_->start(launch);
    if (!started) return started;
    auto outer = std::make_shared<ChatOutputQueue>();
    // A QCoro task starts at once and runs on after its Task object is destroyed. The relay has
    // its own copy of the note, so it does not depend on this object.
    QCoro::Task<> relaying = relay(*started, outer, note_);
    return outer;
}

// The text search spares most lines the JSON parsing. The type is still checked afterwards,
// because the same words can stand elsewhere in a line.
std::optional<QString> agentSessionID(const QString& line) {
    if (!line.contains(QLatin1String("\"thread.started\"")) && !line.contains(QLatin1String("\"init\"")))
        return std::nullopt;
    const std::optional<QJsonObject> object = parseJSONObjectLine(line.toUtf8());
    if (!object) return std::nullopt;
    const QString type = object->value(QLatin1String("type")).toString();
    QJsonValue id;
    if (type == u"thread.started") id = object->value(QLatin1String("thread_id"));
    else if (type == u"system" && object->value(QLatin1String("subtype")).toString() == u"init")
        id = object->value(QLatin1String("session_id"));
    if (!id.isString()) return std::nullopt;
    return id.toString();
}

} // namespace brx::chat
