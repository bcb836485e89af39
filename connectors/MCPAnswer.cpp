/*
 * Finds the message answering one request in bytes that come in pieces of any size. Pieces enter
 * through add(), which keeps them whole when there is no id, scans a JSON body for its end, or
 * cuts an event stream into lines. Lines gather into events, and each finished payload or body is
 * parsed once, giving the answer or adding to the server's requests. finish() must follow the last
 * piece, since a scalar body, a cut-off body or an unclosed event is handled only there.
 */
#include "connectors/MCPAnswer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <algorithm>
#include <cstring>

namespace brx {

namespace {

// Space characters (U+0020 only) trimmed at both ends.
QByteArrayView trimSpaces(QByteArrayView v) {
    while (!v.isEmpty() && v.front() == ' ')
        v = v.sliced(1);
    while (!v.isEmpty() && v.back() == ' ')
        v.chop(1);
    return v;
}

bool answers(const QJsonValue& message, qint64 id) {
    if (!message.isObject())
        return false;
    const QJsonObject o = message.toObject();
    const QJsonValue got = o.value(QLatin1StringView("id"));
    // JSON numbers are compared as doubles, so an id sent back as the string "7" does not match 7.
    return got.isDouble() && got.toDouble() == double(id) &&
           (o.contains(QLatin1StringView("result")) || o.contains(QLatin1StringView("error")));
}

// A request of the server's own: a "method" and an id that is a string or
// a number.
bool isRequest(const QJsonValue& message) {
    const QJsonObject o = message.toObject();
    const QJsonValue id = o.value(QLatin1StringView("id"));
    return o.value(QLatin1StringView("method")).isString() && (id.isString() || id.isDouble());
}

// The value of an event-stream field line "name:value", one leading space
// dropped.
QByteArrayView fieldValue(QByteArrayView line, qsizetype nameLength) {
    QByteArrayView value = line.sliced(nameLength + 1);
    if (value.startsWith(' '))
        value = value.sliced(1);
    return value;
}

} // namespace

MCPAnswerReader::MCPAnswerReader(std::optional<qint64> id, bool eventStream, qsizetype cap)
    : id_(id), eventStream_(eventStream), cap_(cap) {}

bool MCPAnswerReader::add(QByteArrayView piece) {
    if (done_)
        return true;
    // Subtracting keeps the sum from overflowing. With a cap of 10 and 8 bytes read, a piece of 2
    // is taken and one of 3 is dropped whole.
    if (piece.size() > cap_ - total_) {
        overCap_ = true;
        done_ = true;
        return true;
    }
    total_ += piece.size();
    if (!id_ || !eventStream_) {
        // Only the new bytes are scanned; the scan's state lives in members between pieces, which
        // keeps the work linear.
        const qsizetype from = kept_.size();
        kept_.append(piece);
        if (id_ && scanJson(from)) {
            look(kept_);
            done_ = true;
        }
        return done_;
    }
    // Events: whole lines go on as soon as their line feed comes.
    qsizetype start = 0;
    while (start < piece.size() && !done_) {
        const void* nl = std::memchr(piece.data() + start, '\n', size_t(piece.size() - start));
        if (!nl) {
            partial_.append(piece.sliced(start));
            break;
        }
        const qsizetype end = static_cast<const char*>(nl) - piece.data();
        // A line inside one piece is read in place; one split as "da" and "ta: x" is joined first.
        if (partial_.isEmpty()) {
            line(piece.sliced(start, end - start));
        } else {
            partial_.append(piece.sliced(start, end - start));
            const QByteArray whole = std::exchange(partial_, QByteArray());
            line(whole);
        }
        start = end + 1;
    }
    return done_;
}

// Without an answer done_ stays false, so add() can go on with a following stream.
void MCPAnswerReader::finish() {
    if (done_)
        return;
    if (!id_)
        return;
    if (!eventStream_) {
        look(kept_);
        return;
    }
    if (!partial_.isEmpty()) {
        const QByteArray last = std::exchange(partial_, QByteArray());
        line(last);
    }
    endEvent();
}

// The top-level JSON value: true once an object or array has closed. A
// scalar body waits for its end.
bool MCPAnswerReader::scanJson(qsizetype from) {
    // In {"a":"}"} the first closing brace lies in a string and is skipped; the last one brings
    // the depth from 1 to 0.
    if (scalar_)
        return false;
    const char* p = kept_.constData();
    for (qsizetype i = from; i < kept_.size(); ++i) {
        const char c = p[i];
        if (!started_) {
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                continue;
            if (c != '{' && c != '[') {
                scalar_ = true;
                return false;
            }
            started_ = true;
            depth_ = 1;
            continue;
        }
        if (inString_) {
            if (escaped_)
                escaped_ = false;
            else if (c == '\\')
                escaped_ = true;
            else if (c == '"')
                inString_ = false;
            continue;
        }
        if (c == '"')
            inString_ = true;
        else if (c == '{' || c == '[')
            ++depth_;
        else if ((c == '}' || c == ']') && --depth_ == 0) {
            // Bytes after the closed value are cut off, as they would make the parse fail.
            kept_.truncate(i + 1);
            return true;
        }
    }
    return false;
}

void MCPAnswerReader::look(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        // An event that does not parse is passed over, since a later one may still hold the
        // answer.
        if (!eventStream_)
            parseError_ = error.errorString();
        return;
    }
    const QJsonArray messages = doc.isObject() ? QJsonArray{doc.object()} : doc.array();
    for (const QJsonValue& message : messages) {
        // id_ is set here: without an id, neither add() nor finish() gets as far as parsing.
        if (answers(message, *id_)) {
            answer_ = message.toObject();
            return;
        }
        if (isRequest(message))
            requests_.append(message.toObject());
    }
}

void MCPAnswerReader::line(QByteArrayView text) {
    if (text.endsWith('\r'))
        text.chop(1);
    if (text.isEmpty()) {
        endEvent();
        return;
    }
    if (text.startsWith("id:")) {
        // An id holding NUL is ignored, as event streams say.
        const QByteArrayView value = fieldValue(text, 2);
        if (!value.contains('\0'))
            lastEventID_ = value.isEmpty() ? std::nullopt : std::optional<QByteArray>(value.toByteArray());
        return;
    }
    if (text.startsWith("retry:")) {
        const QByteArrayView value = fieldValue(text, 5);
        // Milliseconds become seconds: "retry: 1500" gives 1.5. The limit of nine digits rules out
        // overflow, and other values leave the earlier wait in place.
        if (!value.isEmpty() && value.size() <= 9 &&
            std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            retrySeconds_ = value.toByteArray().toLongLong() / 1000.0;
        return;
    }
    if (!text.startsWith("data:"))
        return;
    // The flag, not the length of data_, tells whether a data line came, so an empty first line
    // still gets its line feed.
    if (hasData_)
        data_.append('\n');
    data_.append(trimSpaces(text.sliced(5)));
    hasData_ = true;
}

void MCPAnswerReader::endEvent() {
    if (!hasData_)
        return;
    const QByteArray payload = std::exchange(data_, QByteArray());
    hasData_ = false;
    if (payloads_) {
        payloads_->append(QString::fromUtf8(payload));
        return;
    }
    look(payload);
    if (answer_)
        done_ = true;
}

QStringList MCPAnswerReader::eventStreamData(QByteArrayView text) {
    QStringList payloads;
    // The cap equals the text's length and so is never passed. With payloads_ set, events are
    // collected unparsed and no answer ends the reading early.
    MCPAnswerReader reader(0, true, text.size());
    reader.payloads_ = &payloads;
    reader.add(text);
    reader.finish();
    return payloads;
}

} // namespace brx
