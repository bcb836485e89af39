// Feeds arbitrary bytes to the MCP answer reader, as an event stream and as
// a JSON body, whole and in pieces: it must never crash, a found answer
// carries our id and a result or an error, and the pieces find what the
// whole body finds.
#include "connectors/MCPAnswer.h"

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
    }
    (void)brx::MCPAnswerReader::eventStreamData(bytes);
    return 0;
}
