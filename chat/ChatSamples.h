#pragma once

// What the demo's chats say: the lines each agent's tool would print for a
// sample turn (Claude Code's stream lines, Codex's event lines, the answer
// documents of Grok Build and Antigravity), read by the same parsers as real
// output; the canned answer and its pretend tool call; and the answers to
// three known questions built from the user's own list and day.

#include "model/Loop.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <limits>
#include <optional>
#include <vector>

namespace brx::chat {

// The answer to a known question, and the tool the sample pretends to call
// for it (without any server prefix).
struct ChatSampleAnswer {
    QString tool;
    QString text;
    friend bool operator==(const ChatSampleAnswer&, const ChatSampleAnswer&) = default;
};

// Answers keyed by the normalised question.
using ChatSampleAnswers = QMap<QString, ChatSampleAnswer>;

// A question as the known answers are keyed: trimmed, lower-cased, with the
// typographic apostrophe as a straight one.
QString normalisedSampleQuestion(QStringView question);

// The search words of a question: its first three words longer than three
// characters (else its first three words), lower-cased.
QString sampleQueryWords(QStringView question);

struct SampleToolCall {
    QString tool;
    QJsonObject input;
};
SampleToolCall sampleToolCall(QStringView question, const std::optional<ChatSampleAnswer>& answer);

// The canned answer, after the preface when there is one.
QString sampleAnswerText(const std::optional<QString>& preface);
QString sampleReplyText(const std::optional<QString>& preface, const std::optional<ChatSampleAnswer>& answer);

// One compact line of JSON with its keys sorted.
QString sampleJSONLine(const QJsonObject& object);

QStringList claudeSampleLines(QStringView question, const QString& sessionID, const std::optional<QString>& preface,
                              const std::optional<ChatSampleAnswer>& answer);
QStringList codexSampleLines(QStringView question, const QString& sessionID, const std::optional<QString>& preface,
                             const std::optional<ChatSampleAnswer>& answer);
QStringList snapshotSampleLines(bool antigravity, const QString& sessionID, const std::optional<QString>& preface);

// What the three known answers are made from, read from the model at the
// moment a demo process is made.
struct SampleListInputs {
    // The items of the first "you owe" and "handed off" promise groups.
    std::vector<Loop> owed;
    std::vector<Loop> handedOff;
    // The group heading of each item (by id), for the owed items and the
    // agents' asks.
    QMap<QString, QString> headings;
    // The next meeting today, else the one under way.
    struct Meeting {
        QString title;
        // Its start, as the user's locale writes a short time.
        QString startText;
        // Of today's game plan: the items of its section for this meeting
        // and the text of its meeting glance, when there are.
        std::vector<Loop> planItems;
        std::optional<QString> glanceText;
        // The open follow-ups of the meeting's people.
        std::vector<Loop> theirItems;
    };
    std::optional<Meeting> meeting;
};

// The handed-off items that ask the user something: approvals and
// questions, and a coding agent's wait whose detail asks a question.
std::vector<Loop> sampleAgentAsks(const std::vector<Loop>& handedOff);
QString sampleItemLine(const Loop& loop, const QMap<QString, QString>& headings);
QString samplePersonLine(const QString& name, const std::vector<Loop>& loops);
// The three known answers: what the user owes, who waits on the user, what
// to read before the next meeting.
ChatSampleAnswers sampleListAnswers(const SampleListInputs& inputs);

} // namespace brx::chat
