#pragma once

// Reading an agent tool's output, line by line, into chat events: its
// session id, the answer text as it streams and whole, tool calls starting
// and ending, the end of the turn with its usage, or a failure. One parser
// per turn; a line it cannot use yields nothing.

#include "chat/ChatFailure.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace brx::chat {

struct ChatTurnEnd {
    std::optional<qint64> inputTokens;
    std::optional<qint64> outputTokens;
    std::optional<double> costUSD;
    QStringList deniedTools; // short names, in the order reported
    friend bool operator==(const ChatTurnEnd&, const ChatTurnEnd&) = default;
};

struct ChatEvent {
    enum class Kind { sessionStarted, textDelta, assistantText, toolStarted, toolFinished, turnFinished, failed };
    Kind kind = Kind::textDelta;
    QString id;      // sessionStarted, toolStarted, toolFinished
    QString text;    // textDelta, assistantText
    QString name;    // toolStarted
    QString summary; // toolStarted
    bool ok = false; // toolFinished
    ChatTurnEnd end;
    ChatFailure failure;

    static ChatEvent sessionStarted(QString id) { return with(Kind::sessionStarted, [&](ChatEvent& e) { e.id = id; }); }
    static ChatEvent textDelta(QString text) { return with(Kind::textDelta, [&](ChatEvent& e) { e.text = text; }); }
    static ChatEvent assistantText(QString text) {
        return with(Kind::assistantText, [&](ChatEvent& e) { e.text = text; });
    }
    static ChatEvent toolStarted(QString id, QString name, QString summary) {
        return with(Kind::toolStarted, [&](ChatEvent& e) {
            e.id = id;
            e.name = name;
            e.summary = summary;
        });
    }
    static ChatEvent toolFinished(QString id, bool ok) {
        return with(Kind::toolFinished, [&](ChatEvent& e) {
            e.id = id;
            e.ok = ok;
        });
    }
    static ChatEvent turnFinished(ChatTurnEnd end) { return with(Kind::turnFinished, [&](ChatEvent& e) { e.end = end; }); }
    static ChatEvent failed(ChatFailure f) { return with(Kind::failed, [&](ChatEvent& e) { e.failure = f; }); }

    friend bool operator==(const ChatEvent&, const ChatEvent&) = default;

  private:
    template <class Fill> static ChatEvent with(Kind kind, Fill fill) {
        ChatEvent e;
        e.kind = kind;
        fill(e);
        return e;
    }
};

// Lines longer than this (in UTF-8) end the turn unread.
inline constexpr qsizetype kLongestAgentLine = 8 * 1024 * 1024;
// The most an answer document may hold (in UTF-8).
inline constexpr qsizetype kLongestSnapshot = 2'000'000;
// The detail of a turn whose answer was too long.
QString tooLongDetail();

class ChatStreamParser {
  public:
    virtual ~ChatStreamParser() = default;
    // One line of the tool's output, without its line end.
    virtual std::vector<ChatEvent> parse(const QString& line) = 0;
};

class ClaudeStreamParser : public ChatStreamParser {
  public:
    std::vector<ChatEvent> parse(const QString& line) override;

  private:
    QSet<QString> toolsStarted_;
};

class CodexStreamParser : public ChatStreamParser {
  public:
    std::vector<ChatEvent> parse(const QString& line) override;

  private:
    void started(const QJsonObject& item, std::vector<ChatEvent>& events);
    QSet<QString> toolsStarted_;
};

// One JSON document printed at the end, possibly over many lines. The bytes
// are scanned once as they come (the depth of braces outside strings), and
// the document is read only when the depth is back to 0.
class SnapshotChatParser : public ChatStreamParser {
  public:
    explicit SnapshotChatParser(ChatAgent agent) : agent_(agent) {}
    std::vector<ChatEvent> parse(const QString& line) override;

  private:
    void reset();
    std::vector<ChatEvent> answer(const QJsonObject& object) const;
    ChatAgent agent_;
    QByteArray buffer_;
    qsizetype scanned_ = 0;
    int depth_ = 0;
    bool inString_ = false;
    bool escaped_ = false;
};

// The turn's parser, by its agent.
std::unique_ptr<ChatStreamParser> makeStreamParser(ChatAgent agent);

// The JSON object a line holds, or none.
std::optional<QJsonObject> parseJSONObjectLine(QByteArrayView text);
// "mcp__brenvix__search_context" → "search_context"; other names stay.
QString shortToolName(const QString& name);
// A one-line hint of a tool call's input (may be empty).
QString toolInputSummary(const std::optional<QJsonValue>& input);
// The text on one line of at most 80 characters, then "…".
QString oneLine(QStringView text);

} // namespace brx::chat
