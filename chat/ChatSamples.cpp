/*
 * Produces made-up agent output, line by line, in the JSON forms of several agents, together with
 * the answers it carries. A question, with or without a prepared answer, first yields a tool call
 * and then a reply text, and both are wrapped in the events of one turn in the order an agent
 * would send them. The prepared answers are worked out from the user's list and keyed by
 * normalised question, so a look-up has to normalise its question the same way. Nothing is kept
 * between calls.
 */
#include "chat/ChatSamples.h"

#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "model/LoopAsk.h"
#include "model/records/PromiseLens.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cstdlib>

namespace brx::chat {

namespace {

// A reply is sent as deltas of a little more than this many characters.
constexpr qsizetype kDeltaLength = 24;

QString sampleMailbox() { return QStringLiteral("greta@example.com"); }

// Starts with a blank so that it can be put straight after the text it supports: an id of "a1"
// gives " [[card:a1]]".
QString citation(const Loop& loop) { return QStringLiteral(" [[card:") + loop.id + QStringLiteral("]]"); }

QString shortAsk(const Loop& loop) { return shortenAsk(askText(loop), loop.counterpart); }

// The heading given for the loop's id wins; without one the loop's own label is used.
// waitingAnswer also groups by this text, so the fallback affects who counts as one person.
QString headingOf(const Loop& loop, const QMap<QString, QString>& headings) {
    const auto it = headings.constFind(loop.id);
    return it != headings.cend() ? *it : loop.counterpartLabel();
}

// A coding agent's detail asks a question: a question mark at its end, or
// followed by white space, "*", "_", ")", a quotation mark or a closing one.
bool asksAQuestion(const QString& detail) {
    // Goes on to the next mark when one doesn't count: in "open /list?id=4, ok?" the first is
    // followed by a letter and the last ends the text, so the result is true. An empty detail
    // never enters the loop and gives false.
    for (qsizetype i = detail.indexOf(u'?'); i >= 0; i = detail.indexOf(u'?', i + 1)) {
        // Has to come before the next line, which would otherwise read past the end of the text.
        if (i + 1 == detail.size()) return true;
        const QChar next = detail[i + 1];
        if (next.isSpace() || QStringView(u"*_)\"'\u201D\u2019").contains(next)) return true;
    }
    return false;
}

QString joinedLines(const QStringList& lines) { return lines.join(u'\n'); }

} // namespace


// The key form for prepared answers: outer white space, case and the curly apostrophe make no
// difference, so " Who’s waiting on me?" becomes "who's waiting on me?". Other punctuation stays,
// so leaving out the question mark gives a different key.
QString normalisedSampleQuestion(QStringView question) {
    return trimmedText(question).toLower().replace(QChar(0x2019), u'\'');
}

// Takes the first three words of more than three characters, in their order: What, did, Greta,
// agree, to gives "what greta agree". When no word is that long, the first three of any length
// serve, so "Who is it" still gives a query. Without words the query is empty.
QString sampleQueryWords(QStringView question) {
    const QStringList words = alphanumericWords(question);
    QStringList chosen;
    for (const QString& word : words)
        if (characterCount(word) > 3 && chosen.size() < 3) chosen << word;
    if (chosen.isEmpty()) chosen = words.mid(0, 3);
    return chosen.join(u' ').toLower();
}

// A prepared answer brings its own tool, called with empty arguments; otherwise the question
// becomes a search.
SampleToolCall sampleToolCall(QStringView question, const std::optional<ChatSampleAnswer>& answer) {
    if (answer) return {answer->tool, QJsonObject{}};
    return {QStringLiteral("search_context"), QJsonObject{{QStringLiteral("query"), sampleQueryWords(question)}}};
}

QString sampleAnswerText(const std::optional<QString>& preface) {
    QStringList lines;
    // A preface that is set but empty still adds a line, so the text then starts with a line
    // break.
    if (preface) lines << *preface;
    lines << QStringLiteral("Greta agreed to $40k a year for 25 seats, pending legal review [[gmail:") + sampleMailbox() +
                 QStringLiteral(":18c2f0a]]. Noor wants the order form before Friday [[slack:T09:C311:1840.0007]].")
          << QString() << QStringLiteral("- Send Noor the order form")
          << QStringLiteral("- Ask Tavi to book the legal review [[meeting:sample]]") << QString()
          << QStringLiteral("A reply you could send Noor:") << QString() << QStringLiteral("```")
          << QStringLiteral("Hi Noor, the order form is attached: 25 seats at $40k a year, as Greta agreed.")
          << QStringLiteral("```");
    return joinedLines(lines);
}

// The preface is put in front in both cases, with a single line break. sampleAnswerText adds it
// itself, so it must not be added again here.
QString sampleReplyText(const std::optional<QString>& preface, const std::optional<ChatSampleAnswer>& answer) {
    if (!answer) return sampleAnswerText(preface);
    return preface ? *preface + u'\n' + answer->text : answer->text;
}

// The compact form has no line breaks between its parts, and those inside strings are escaped, so
// one object is exactly one line of output. QJsonObject sorts its keys, so they don't come out in
// the order they're written here.
QString sampleJSONLine(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// One turn as a stream: the start with the connected server, the tool call, its result, the reply
// in pieces, the reply whole, and the closing result. The lines share one session id.
QStringList claudeSampleLines(QStringView question, const QString& sessionID, const std::optional<QString>& preface,
                              const std::optional<ChatSampleAnswer>& answer) {
    const SampleToolCall call = sampleToolCall(question, answer);
    // A fixed seed of 0 gives the same question the same id within a run, and the remainder keeps
    // the number between 0 and 9999. The tool call and its result both carry this id, which is
    // what ties them together.
    const QString toolUseID =
        QStringLiteral("toolu_sample_") + QString::number(std::llabs(qlonglong(qHash(question, 0) % 10000)));
    const QString reply = sampleReplyText(preface, answer);
    const QJsonValue id(sessionID);
    QStringList lines;
    lines << sampleJSONLine({{"type", "system"}, {"subtype", "init"}, {"session_id", id},
                             {"mcp_servers", QJsonArray{QJsonObject{{"name", "brenvix"}, {"status", "connected"}}}}});
    lines << sampleJSONLine(
        {{"type", "assistant"},
         {"session_id", id},
         {"message", QJsonObject{{"model", "sample"},
                                 {"content", QJsonArray{QJsonObject{{"type", "tool_use"}, {"id", toolUseID},
                                                                    {"name", QStringLiteral("mcp__brenvix__") + call.tool},
                                                                    {"input", call.input}}}}}}});
    lines << sampleJSONLine(
        {{"type", "user"},
         {"session_id", id},
         {"message", QJsonObject{{"content", QJsonArray{QJsonObject{
                                                 {"type", "tool_result"}, {"tool_use_id", toolUseID}, {"content", "3 items"}}}}}}});
    auto deltaLine = [&](const QString& chunk) {
        return sampleJSONLine({{"type", "stream_event"},
                               {"session_id", id},
                               {"event", QJsonObject{{"type", "content_block_delta"},
                                                     {"delta", QJsonObject{{"type", "text_delta"}, {"text", chunk}}}}}});
    };
    QString buffer;
    // Cuts only at blanks, so words, citations and line breaks stay whole. "You don't owe anyone
    // anything right now." reaches 20 characters at "anyone" and 29 at "anything", which is over
    // 24, so that much goes out; "right now." is left for the end.
    for (const QString& part : reply.split(u' ')) {
        if (!buffer.isEmpty()) buffer += u' ';
        buffer += part;
        if (characterCount(buffer) > kDeltaLength) {
            // The blank that split() took away before the next word is put back here, since the
            // next piece starts with an empty buffer and adds none.
            lines << deltaLine(buffer + u' ');
            buffer.clear();
        }
    }
    // What is left never got past the limit, so the loop didn't send it; without this line a short
    // reply would have no delta at all.
    if (!buffer.isEmpty()) lines << deltaLine(buffer);
    // The same reply again in one piece. A reader that has added up the deltas must take this as
    // the final text and not append it.
    lines << sampleJSONLine({{"type", "assistant"},
                             {"session_id", id},
                             {"message", QJsonObject{{"model", "sample"},
                                                     {"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", reply}}}}}}});
    lines << sampleJSONLine({{"type", "result"}, {"subtype", "success"}, {"is_error", false}, {"session_id", id},
                             {"usage", QJsonObject{{"input_tokens", 1}, {"output_tokens", 1}}}});
    return lines;
}

// This form has no deltas: the reply comes as one finished item. The tool call is reported twice
// under the id "item_0", once when it starts and once when it ends, and the reply has an id of its
// own.
QStringList codexSampleLines(QStringView question, const QString& sessionID, const std::optional<QString>& preface,
                             const std::optional<ChatSampleAnswer>& answer) {
    const SampleToolCall call = sampleToolCall(question, answer);
    QJsonObject item{{"id", "item_0"},   {"type", "mcp_tool_call"}, {"server", "brenvix"},
                     {"tool", call.tool}, {"arguments", call.input}, {"status", "in_progress"}};
    QStringList lines;
    lines << sampleJSONLine({{"type", "thread.started"}, {"thread_id", sessionID}});
    lines << sampleJSONLine({{"type", "turn.started"}});
    lines << sampleJSONLine({{"type", "item.started"}, {"item", item}});
    // Replaces the status in the same object, so the id, tool and arguments match the started
    // line, which is already text and doesn't change.
    item.insert("status", "completed");
    lines << sampleJSONLine({{"type", "item.completed"}, {"item", item}});
    lines << sampleJSONLine(
        {{"type", "item.completed"},
         {"item", QJsonObject{{"id", "item_1"}, {"type", "agent_message"}, {"text", sampleReplyText(preface, answer)}}}});
    lines << sampleJSONLine({{"type", "turn.completed"}, {"usage", QJsonObject{{"input_tokens", 1}, {"output_tokens", 1}}}});
    return lines;
}

// There is no question here, so the reply is the fixed sample text. One form is a single line of
// JSON; the other is one object spread over several lines, none of which can be parsed alone, so
// its reader has to collect them first.
QStringList snapshotSampleLines(bool antigravity, const QString& sessionID, const std::optional<QString>& preface) {
    const QString answer = sampleAnswerText(preface);
    if (antigravity)
        return {sampleJSONLine({{"conversation_id", sessionID}, {"status", "SUCCESS"}, {"response", answer},
                                {"finished_reason", "stop"}})};
    const QJsonObject object{{"text", answer}, {"stopReason", "end_turn"}, {"sessionId", sessionID}, {"num_turns", 1}};
    QStringList lines;
    // The indented form ends in a line break, which leaves an empty last part that is dropped.
    // Line breaks inside the answer are escaped in JSON, so the split can't cut through it.
    for (const QString& line : QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)).split(u'\n'))
        if (!line.isEmpty()) lines << line;
    return lines;
}

// Keeps the order of the input. Approvals and questions count whoever they come from; a waiting
// loop counts only under the conditions below.
std::vector<Loop> sampleAgentAsks(const std::vector<Loop>& handedOff) {
    std::vector<Loop> asks;
    for (const Loop& loop : handedOff) {
        const bool asking = loop.kind == LoopKind::approval || loop.kind == LoopKind::question;
        // The order of the tests matters: agent and detail may be missing and are checked before
        // they're read. A waiting agent whose tool is "terminal" is left out even when its detail
        // ends in a question.
        const bool agentWaiting = loop.kind == LoopKind::waiting && loop.isFromCodingAgent() && loop.agent &&
                                  loop.agent->tool != QStringLiteral("terminal") && loop.agent->detail &&
                                  asksAQuestion(*loop.agent->detail);
        if (asking || agentWaiting) asks.push_back(loop);
    }
    return asks;
}

// Gives, for example, "- Noor · Send the order form [[card:a1]]".
QString sampleItemLine(const Loop& loop, const QMap<QString, QString>& headings) {
    return QStringLiteral("- ") + headingOf(loop, headings) + QStringLiteral(" \u00B7 ") + shortAsk(loop) + citation(loop);
}

QString samplePersonLine(const QString& name, const std::vector<Loop>& loops) {
    QStringList items;
    for (const Loop& loop : loops) items << shortAsk(loop) + citation(loop);
    return QStringLiteral("- ") + name + QStringLiteral(": ") + items.join(QStringLiteral(", "));
}

namespace {

// The count and the bullets come from the same list, so they agree. The empty string puts a blank
// line between the heading and the Markdown list.
QString owedAnswer(const SampleListInputs& in) {
    if (in.owed.empty()) return QStringLiteral("You don't owe anyone anything right now.");
    QStringList lines{QStringLiteral("You owe ") + QString::number(in.owed.size()) + u':', QString()};
    for (const Loop& loop : in.owed) lines << sampleItemLine(loop, in.headings);
    return joinedLines(lines);
}

// Two sections, people first and agents second, either of which can be missing. The sentence that
// no one is waiting appears only when both are.
QString waitingAnswer(const SampleListInputs& in) {
    // The people, in the order of their first item.
    std::vector<std::pair<QString, std::vector<Loop>>> people;
    // Owed Noor, Greta, Noor gives two people, Noor with two items and Greta with one. A vector is
    // searched instead of using a map, which would sort the names and lose the order of first
    // items.
    for (const Loop& loop : in.owed) {
        // Coding agents are left out of the people, because they are reported from handedOff in
        // the second section.
        if (loop.promiseForMe() || loop.isFromCodingAgent()) continue;
        const QString heading = headingOf(loop, in.headings);
        auto it = std::find_if(people.begin(), people.end(), [&](const auto& p) { return p.first == heading; });
        if (it == people.end()) people.push_back({heading, {loop}});
        else it->second.push_back(loop);
    }
    const std::vector<Loop> asks = sampleAgentAsks(in.handedOff);
    QStringList lines;
    if (!people.empty()) {
        lines << (people.size() == 1 ? QStringLiteral("1 person is waiting on you:")
                                     : QString::number(people.size()) + QStringLiteral(" people are waiting on you:"))
              << QString();
        for (const auto& [name, loops] : people) lines << samplePersonLine(name, loops);
    }
    if (!asks.empty()) {
        // Separates the two sections; with no people before it the answer would otherwise start
        // with a blank line.
        if (!lines.isEmpty()) lines << QString();
        QString heading = asks.size() == 1 ? asks[0].sourceLabel() + QStringLiteral(" needs you")
                                           : numberWord(int(asks.size())) + QStringLiteral(" agents need you");
        // "Too" makes sense only after the section about people, so the heading is plain when
        // agents come alone.
        if (!people.empty()) heading += QStringLiteral(" too");
        lines << heading + u':' << QString();
        for (const Loop& loop : asks) lines << sampleItemLine(loop, in.headings);
    }
    return lines.isEmpty() ? QStringLiteral("No one's waiting on you right now.") : joinedLines(lines);
}

// The list of things to do before the meeting needs both a glance text for its heading and at
// least one item; if either is missing, the sentence that nothing is owed takes its place. What
// the others owe follows in both cases.
QString meetingAnswer(const SampleListInputs& in) {
    if (!in.meeting) return QStringLiteral("No more meetings today.");
    const SampleListInputs::Meeting& meeting = *in.meeting;
    QStringList lines;
    if (meeting.glanceText && !meeting.planItems.empty()) {
        lines << *meeting.glanceText + u':' << QString();
        for (const Loop& loop : meeting.planItems) lines << sampleItemLine(loop, in.headings);
    } else {
        lines << QStringLiteral("Nothing you owe before ") + meeting.title + QStringLiteral(" at ") + meeting.startText +
                     u'.';
    }
    if (!meeting.theirItems.empty()) {
        lines << QString() << QStringLiteral("What they owe you:") << QString();
        for (const Loop& loop : meeting.theirItems) lines << sampleItemLine(loop, in.headings);
    }
    return joinedLines(lines);
}

} // namespace

// The answers are fixed text made from `inputs` at the time of the call, so a changed list needs a
// new call. Each is stored with the tool that sampleToolCall will then show as used.
ChatSampleAnswers sampleListAnswers(const SampleListInputs& inputs) {
    ChatSampleAnswers answers;
    answers.insert(normalisedSampleQuestion(u"What do I owe today?"), {QStringLiteral("get_list"), owedAnswer(inputs)});
    answers.insert(normalisedSampleQuestion(u"Who's waiting on me?"),
                   {QStringLiteral("get_list"), waitingAnswer(inputs)});
    answers.insert(normalisedSampleQuestion(u"What should I read before my next meeting?"),
                   {QStringLiteral("get_today"), meetingAnswer(inputs)});
    return answers;
}

} // namespace brx::chat
