// Feeds arbitrary bytes to the MCP answer reader, as an event stream and as
// a JSON body, whole and in pieces: it must never crash, a found answer
// carries our id and a result or an error, and the pieces find what the
// whole body finds. The text of a found result (and the bytes read as text)
// then goes through the cleaning the meeting notes get: a cleaned answer is
// never empty, and dropping citations never lengthens a text.
#include "connectors/GranolaNotes.h"
#include "connectors/MCPAnswer.h"
#include "meetings/MeetingNotesRead.h"

#include <QJsonArray>
#include <QJsonValue>
#include <cstdlib>

namespace {

std::optional<QJsonObject> read(QByteArrayView bytes, bool events, qsizetype piece) {
    brx::MCPAnswerReader reader(1, events);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        if (reader.add(bytes.sliced(at, std::min(piece, bytes.size() - at))))
            break;
    reader.finish();
    return reader.answer();
}

void clean(const QString& text) {
    if (const std::optional<QString> answer = brx::GranolaNotes::usableAnswer(text)) {
        if (answer->isEmpty())
            std::abort();
        if (brx::meetings::stripCitations(*answer).size() > answer->size())
            std::abort();
    }
    if (brx::meetings::stripCitations(text).size() > text.size())
        std::abort();
}

// The texts of a result's content.
void cleanResult(const QJsonObject& answer) {
    const QJsonArray content =
        answer.value(QLatin1StringView("result")).toObject().value(QLatin1StringView("content")).toArray();
    for (const QJsonValue& part : content)
        clean(part.toObject().value(QLatin1StringView("text")).toString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const bool events : {true, false}) {
        const std::optional<QJsonObject> whole = read(bytes, events, qMax<qsizetype>(1, bytes.size()));
        if (whole && (whole->value(QLatin1StringView("id")).toDouble() != 1 ||
                      !(whole->contains(QLatin1StringView("result")) || whole->contains(QLatin1StringView("error")))))
            std::abort();
        if (read(bytes, events, 3) != whole)
            std::abort();
        if (whole)
            cleanResult(*whole);
    }
    clean(QString::fromUtf8(bytes));
    (void)brx::MCPAnswerReader::eventStreamData(bytes);
    return 0;
}
