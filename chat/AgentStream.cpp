/*
 * Turns the raw output lines of an agent's command-line tool into chat events. A parser chosen by
 * agent receives the lines in order. The Claude and Codex parsers treat a line as one whole JSON
 * object and dispatch on its "type", while the snapshot parser gathers lines until the braces
 * balance and then makes the whole turn's events at once. Input that is not a usable JSON object
 * mostly yields an empty list, so stray log text does not end a turn, whereas an over-long line
 * becomes a failure. Codex tool ids and the snapshot's buffer carry over between calls, so a
 * parser must not be shared between turns.
 */
#include "chat/AgentStream.h"

#include "foundation/Text.h"
#include "foundation/TextCharacters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cmath>

namespace brx::chat {

namespace {

// A missing member and one of another type both give nullopt, which keeps "absent" apart from an
// empty string. Callers compare the result directly with a string, and nullopt then equals none.
std::optional<QString> stringMember(const QJsonObject& object, const char* name) {
    const QJsonValue value = object.value(QLatin1String(name));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// A token count: a finite number within range, its fraction dropped.
std::optional<qint64> count(const QJsonObject& object, const char* name) {
    const QJsonValue value = object.value(QLatin1String(name));
    if (!value.isDouble())
        return std::nullopt;
    const double n = value.toDouble();
    // NaN, infinity and anything outside the range of qint64 must be refused before the cast,
    // which would otherwise be undefined. The bound sits just under the qint64 maximum of about
    // 9.22e18; 12.7 passes and becomes 12.
    if (!std::isfinite(n) || std::fabs(n) >= 9.0e18)
        return std::nullopt;
    return qint64(n);
}

bool isBoolTrue(const QJsonValue& value) { return value.isBool() && value.toBool(); }

// A UTF-16 unit takes at most 3 bytes in UTF-8, so a line of up to a third of the limit (2,796,202
// units) cannot exceed it. Only longer lines pay for the conversion that gives the exact size.
bool tooLong(const QString& line) { return line.size() > kLongestAgentLine / 3 && line.toUtf8().size() > kLongestAgentLine; }

std::vector<ChatEvent> failed(ChatFailure failure) { return {ChatEvent::failed(std::move(failure))}; }

} // namespace

QString tooLongDetail() { return QStringLiteral("the answer was too long to read"); }

std::optional<QJsonObject> parseJSONObjectLine(QByteArrayView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (start < end && isSpace(text[start]))
        ++start;
    while (end > start && isSpace(text[end - 1]))
        --end;
    // The empty test must come first, since text[start] would lie past the end. Requiring '{'
    // turns away plain log text and JSON arrays before the parser runs.
    if (start == end || text[start] != '{')
        return std::nullopt;
    QJsonParseError error{};
    // fromRawData wraps the caller's bytes without copying them, so they need to live only until
    // the parse is done; the returned object does not refer to them.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(text.data() + start, end - start), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString shortToolName(const QString& name) {
    if (!name.startsWith(QLatin1String("mcp__")))
        return name;
    const QString rest = name.mid(5);
    const qsizetype split = rest.indexOf(QLatin1String("__"));
    // Without a separator, or with nothing after it, the full name is kept so that the result is
    // not empty: "mcp__brenvix__" stays as it is. Only the first separator counts, so
    // "mcp__a__b__c" gives "b__c".
    if (split < 0 || split + 2 >= rest.size())
        return name;
    return rest.mid(split + 2);
}

QString oneLine(QStringView text) {
    // The Unicode option lets \s match spaces beyond ASCII, such as the no-break space. Being
    // static, the pattern is compiled once.
    static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QString squeezed = strippingInvisibles(text);
    squeezed.replace(spaces, QStringLiteral(" "));
    // Trimming and cutting come last, so the 80 characters are counted on the squeezed text and
    // not spent on runs of spaces.
    return cutText(trimmedText(squeezed), 80);
}

QString toolInputSummary(const std::optional<QJsonValue>& input) {
    if (!input || !input->isObject())
        return {};
    const QJsonObject object = input->toObject();
    // The telling names are tried first, then every key in sorted order, so the same input gives
    // the same hint. {"area":"north","id":"7"} gives "7"; {"zone":"b","area":"a"} gives "a". A
    // preferred name met again among the keys does no harm, as it already failed to give text.
    QStringList names{"query", "person", "company", "deal", "meeting", "id", "item"};
    QStringList rest = object.keys();
    std::sort(rest.begin(), rest.end());
    names += rest;
    for (const QString& name : names) {
        const QJsonValue value = object.value(name);
        if (!value.isString())
            continue;
        const QString trimmed = trimmedText(value.toString());
        if (!trimmed.isEmpty())
            return oneLine(trimmed);
    }
    return {};
}

std::vector<ChatEvent> ClaudeStreamParser::parse(const QString& line) {
    if (tooLong(line))
        return failed(ChatFailure::agentError(ChatAgent::claudeCode, tooLongDetail()));
    const auto object = parseJSONObjectLine(line.toUtf8());
    if (!object)
        return {};
    const auto type = stringMember(*object, "type");
    // A string here marks a line from work inside a tool call, whose text and tools would
    // otherwise mix with the main answer. A null or missing value lets the line through.
    if (!type || object->value(QLatin1String("parent_tool_use_id")).isString())
        return {};
    std::vector<ChatEvent> events;
    if (*type == QLatin1String("system")) {
        if (stringMember(*object, "subtype") != QStringLiteral("init"))
            return {};
        if (const auto id = stringMember(*object, "session_id"); id && !id->isEmpty())
            events.push_back(ChatEvent::sessionStarted(*id));
        // The first server entry with the matching name decides and ends the search. The failure
        // follows any sessionStarted event in the same list, so the session id still reaches the
        // caller.
        for (const QJsonValue server : object->value(QLatin1String("mcp_servers")).toArray()) {
            const QJsonObject entry = server.toObject();
            if (!server.isObject() || stringMember(entry, "name") != QStringLiteral("brenvix"))
                continue;
            const auto status = stringMember(entry, "status");
            if (status == QStringLiteral("failed") || status == QStringLiteral("needs-auth"))
                events.push_back(ChatEvent::failed(ChatFailure::brenvixUnreachable(ChatAgent::claudeCode)));
            break;
        }
    } else if (*type == QLatin1String("stream_event")) {
        const QJsonObject event = object->value(QLatin1String("event")).toObject();
        const QJsonObject delta = event.value(QLatin1String("delta")).toObject();
        const auto text = stringMember(delta, "text");
        // Both the event and its delta must have the right type; other deltas, such as pieces of a
        // tool's input, are dropped.
        if (stringMember(event, "type") == QStringLiteral("content_block_delta") &&
            stringMember(delta, "type") == QStringLiteral("text_delta") && text && !text->isEmpty())
            events.push_back(ChatEvent::textDelta(*text));
    } else if (*type == QLatin1String("assistant")) {
        const QJsonObject message = object->value(QLatin1String("message")).toObject();
        if (stringMember(message, "model") == QStringLiteral("<synthetic>"))
            return {};
        const QJsonValue content = message.value(QLatin1String("content"));
        if (!content.isArray())
            return {};
        // Neighbouring text blocks are joined until a tool call splits them: text "A", text "B", a
        // tool call, text "C" give assistantText "AB", toolStarted, assistantText "C". The flag is
        // separate from the string so that an empty text block still yields an event.
        QString pending;
        bool hasPending = false;
        for (const QJsonValue element : content.toArray()) {
            const QJsonObject block = element.toObject();
            const auto kind = stringMember(block, "type");
            if (kind == QStringLiteral("text")) {
                if (const auto text = stringMember(block, "text")) {
                    pending += *text;
                    hasPending = true;
                }
            } else if (kind == QStringLiteral("tool_use")) {
                const auto id = stringMember(block, "id");
                const auto name = stringMember(block, "name");
                // Skipped before the flush, so the text on either side of an incomplete tool block
                // stays in one piece.
                if (!id || !name)
                    continue;
                // The text so far goes out before toolStarted, keeping the events in the order of
                // the message.
                if (hasPending)
                    events.push_back(ChatEvent::assistantText(std::exchange(pending, QString())));
                hasPending = false;
                toolsStarted_.insert(*id);
                const QJsonValue input = block.value(QLatin1String("input"));
                events.push_back(ChatEvent::toolStarted(*id, shortToolName(*name),
                                                        toolInputSummary(input.isUndefined() ? std::nullopt
                                                                                             : std::optional(input))));
            }
        }
        if (hasPending)
            events.push_back(ChatEvent::assistantText(pending));
    } else if (*type == QLatin1String("user")) {
        for (const QJsonValue element : object->value(QLatin1String("message")).toObject().value(QLatin1String("content")).toArray()) {
            const QJsonObject block = element.toObject();
            const auto id = stringMember(block, "tool_use_id");
            // A missing is_error counts as success; only a literal true marks the call as failed.
            // Content that is a plain string converts to an empty array and gives no events.
            if (stringMember(block, "type") == QStringLiteral("tool_result") && id)
                events.push_back(ChatEvent::toolFinished(*id, !isBoolTrue(block.value(QLatin1String("is_error")))));
        }
    } else if (*type == QLatin1String("result")) {
        const auto subtype = stringMember(*object, "subtype");
        // Either sign is enough for a failure: is_error being true, or a subtype other than
        // "success". A result with neither member ends the turn normally.
        if (isBoolTrue(object->value(QLatin1String("is_error"))) || (subtype && *subtype != QLatin1String("success"))) {
            // The detail comes from the most specific source at hand: the result text, then the
            // error strings joined by spaces, then the subtype itself.
            QString detail;
            if (const auto result = stringMember(*object, "result")) {
                detail = *result;
            } else if (object->value(QLatin1String("errors")).isArray()) {
                QStringList parts;
                for (const QJsonValue error : object->value(QLatin1String("errors")).toArray())
                    if (error.isString())
                        parts << error.toString();
                detail = parts.join(u' ');
            } else if (subtype) {
                detail = *subtype;
            }
            events.push_back(ChatEvent::failed(ChatFailure::fromAgentText(detail, ChatAgent::claudeCode)));
        } else {
            const QJsonObject usage = object->value(QLatin1String("usage")).toObject();
            // Counts missing from the usage stay unset instead of becoming 0, so unknown and none
            // remain distinct.
            ChatTurnEnd end{count(usage, "input_tokens"), count(usage, "output_tokens"), std::nullopt, {}};
            const QJsonValue cost = object->value(QLatin1String("total_cost_usd"));
            if (cost.isDouble() && std::isfinite(cost.toDouble()))
                end.costUSD = cost.toDouble();
            // One entry is added per denial, so a tool refused twice is listed twice.
            for (const QJsonValue denial : object->value(QLatin1String("permission_denials")).toArray())
                if (const auto name = stringMember(denial.toObject(), "tool_name"))
                    end.deniedTools << shortToolName(*name);
            events.push_back(ChatEvent::turnFinished(std::move(end)));
        }
    }
    return events;
}

// Called for both the start and the completion of an item. The set of ids makes sure a call is
// announced once, whichever line comes first; items that are not tool calls or have no id are
// ignored.
void CodexStreamParser::started(const QJsonObject& item, std::vector<ChatEvent>& events) {
    const auto id = stringMember(item, "id");
    if (stringMember(item, "type") != QStringLiteral("mcp_tool_call") || !id || toolsStarted_.contains(*id))
        return;
    toolsStarted_.insert(*id);
    const QJsonValue arguments = item.value(QLatin1String("arguments"));
    events.push_back(ChatEvent::toolStarted(*id, shortToolName(stringMember(item, "tool").value_or(QString())),
                                            toolInputSummary(arguments.isUndefined() ? std::nullopt
                                                                                     : std::optional(arguments))));
}

std::vector<ChatEvent> CodexStreamParser::parse(const QString& line) {
    if (tooLong(line))
        return failed(ChatFailure::agentError(ChatAgent::codex, tooLongDetail()));
    const auto object = parseJSONObjectLine(line.toUtf8());
    if (!object)
        return {};
    const auto type = stringMember(*object, "type");
    if (!type)
        return {};
    std::vector<ChatEvent> events;
    const QJsonObject item = object->value(QLatin1String("item")).toObject();
    if (*type == QLatin1String("thread.started")) {
        if (const auto id = stringMember(*object, "thread_id"); id && !id->isEmpty())
            events.push_back(ChatEvent::sessionStarted(*id));
    } else if (*type == QLatin1String("item.started")) {
        if (object->value(QLatin1String("item")).isObject())
            started(item, events);
    } else if (*type == QLatin1String("item.completed")) {
        if (!object->value(QLatin1String("item")).isObject())
            return {};
        const auto kind = stringMember(item, "type");
        if (kind == QStringLiteral("mcp_tool_call")) {
            const auto id = stringMember(item, "id");
            if (!id)
                return {};
            // Announces the call if its start line never came, so toolFinished always follows a
            // toolStarted with the same id. Normally the id is already in the set and this adds
            // nothing.
            started(item, events);
            const bool failedStatus = stringMember(item, "status") == QStringLiteral("failed");
            const QJsonValue error = item.value(QLatin1String("error"));
            // Success needs both signs: a status other than "failed", and an error that is absent
            // or null.
            events.push_back(ChatEvent::toolFinished(*id, !failedStatus && (error.isUndefined() || error.isNull())));
        } else if (kind == QStringLiteral("agent_message")) {
            if (const auto text = stringMember(item, "text"))
                events.push_back(ChatEvent::assistantText(*text));
        } else if (kind == QStringLiteral("error")) {
            // An error item fails the turn only when its message is recognised; others are
            // dropped. Errors at the top level, below, are handled more strictly.
            if (const auto message = stringMember(item, "message"))
                if (const auto failure = ChatFailure::classify(*message, ChatAgent::codex))
                    events.push_back(ChatEvent::failed(*failure));
        }
    } else if (*type == QLatin1String("turn.completed")) {
        const QJsonObject usage = object->value(QLatin1String("usage")).toObject();
        events.push_back(ChatEvent::turnFinished({count(usage, "input_tokens"), count(usage, "output_tokens"), {}, {}}));
    } else if (*type == QLatin1String("turn.failed")) {
        const QString message = stringMember(object->value(QLatin1String("error")).toObject(), "message").value_or(QString());
        events.push_back(ChatEvent::failed(ChatFailure::fromAgentText(message, ChatAgent::codex)));
    } else if (*type == QLatin1String("error")) {
        const QString message = stringMember(*object, "message").value_or(QString());
        // A reconnecting notice tells of a retry, so it must not end a turn that may still
        // succeed.
        if (!message.startsWith(QLatin1String("Reconnecting")))
            events.push_back(ChatEvent::failed(ChatFailure::fromAgentText(message, ChatAgent::codex)));
    }
    return events;
}

// These fields must be cleared together: scanned_ is a position in buffer_, and a stale one would
// make the scan skip the start of the next document.
void SnapshotChatParser::reset() {
    buffer_.clear();
    scanned_ = 0;
    depth_ = 0;
    inString_ = false;
    escaped_ = false;
}

std::vector<ChatEvent> SnapshotChatParser::parse(const QString& line) {
    // Until a document has begun, lines not opening with '{' are ignored, however long. Once the
    // buffer holds something, every line belongs to the document.
    if (buffer_.isEmpty() && !trimmedText(line).startsWith(u'{'))
        return {};
    if (tooLong(line)) {
        reset();
        return failed(ChatFailure::agentError(agent_, tooLongDetail()));
    }
    buffer_ += line.toUtf8();
    // Puts back the line end that was removed when the output was split.
    buffer_ += '\n';
    // This limit covers the sum of all lines and is lower than the one for a single line, so one
    // line of 3,000,000 bytes passes the check above and is refused here.
    if (buffer_.size() > kLongestSnapshot) {
        reset();
        return failed(ChatFailure::agentError(agent_, tooLongDetail()));
    }
    // Scan only what was added; a document can end only where the depth of
    // its braces comes back to 0.
    bool closed = false;
    for (; scanned_ < buffer_.size(); ++scanned_) {
        // Looking at single bytes is sound because no byte of a multi-byte UTF-8 character equals
        // a quote, brace or backslash.
        const char c = buffer_[scanned_];
        if (inString_) {
            if (escaped_)
                escaped_ = false;
            else if (c == '\\')
                escaped_ = true;
            else if (c == '"')
                inString_ = false;
        } else if (c == '"') {
            inString_ = true;
        } else if (c == '{') {
            ++depth_;
        } else if (c == '}' && depth_ > 0 && --depth_ == 0) {
            // For the lines {, "text":"a}" and }, the depth is 1 after the first, still 1 after
            // the second because its brace is inside a string, and 0 after the third, when the
            // document is read.
            closed = true;
        }
    }
    if (!closed)
        return {};
    const auto object = parseJSONObjectLine(buffer_);
    if (!object)
        return {};
    reset();
    return answer(*object);
}

// Maps the finished document to either one failure or the answer followed by the end of the turn,
// which carries no usage. The checks run in order and the first match wins.
std::vector<ChatEvent> SnapshotChatParser::answer(const QJsonObject& object) const {
    const auto done = [](const QString& text) {
        return std::vector<ChatEvent>{ChatEvent::assistantText(text), ChatEvent::turnFinished({})};
    };
    if (agent_ == ChatAgent::antigravity) {
        if (const auto error = stringMember(object, "error"); error && !trimmedText(*error).isEmpty())
            return failed(ChatFailure::fromAgentText(*error, agent_));
        // A missing status is accepted; any other than "SUCCESS" becomes the detail in lower case,
        // so "TIMEOUT" reads "timeout".
        if (const auto status = stringMember(object, "status"); status && *status != QLatin1String("SUCCESS"))
            return failed(ChatFailure::agentError(agent_, status->toLower()));
        if (const auto response = stringMember(object, "response"); response && !trimmedText(*response).isEmpty())
            return done(*response);
        return failed(ChatFailure::agentError(agent_, QStringLiteral("no answer")));
    }
    if (stringMember(object, "type") == QStringLiteral("error"))
        return failed(ChatFailure::fromAgentText(stringMember(object, "message").value_or(QString()), agent_));
    // Text is looked at before the stop reason, so an answer that was given is shown even if the
    // run stopped at its request limit.
    if (const auto text = stringMember(object, "text"); text && !trimmedText(*text).isEmpty())
        return done(*text);
    if (stringMember(object, "stopReason") == QStringLiteral("max_turn_requests"))
        return failed(ChatFailure::agentError(agent_, QStringLiteral("it tried to use a tool, and a chat here has none")));
    return failed(ChatFailure::agentError(agent_, QStringLiteral("no answer")));
}

std::unique_ptr<ChatStreamParser> makeStreamParser(ChatAgent agent) {
    switch (agent) {
    case ChatAgent::claudeCode: return std::make_unique<ClaudeStreamParser>();
    case ChatAgent::codex: return std::make_unique<CodexStreamParser>();
    // Every agent without a case of its own is read as a single document; the agent is passed on
    // because answer() chooses the member names by it.
    default: return std::make_unique<SnapshotChatParser>(agent);
    }
}

} // namespace brx::chat
