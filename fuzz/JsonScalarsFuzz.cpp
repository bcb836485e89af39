// Feeds arbitrary bytes to the JSON reader's own scanning of texts, numbers
// and lists: what it reads must equal what the general routes give for the
// same bytes (Qt's UTF-8 decoder, the standard number conversions, reading
// the list element by element, Qt's strict URL parser for a text read as a
// URL).
#include "foundation/Codec.h"
#include "foundation/Url.h"
#include "FuzzCheck.h"

#include <QUrl>

#include <charconv>
#include <cmath>
#include <string>

namespace {

using namespace brx;

void checkText(QByteArrayView text) {
    JsonReader r(text);
    DecodeContext c;
    QString s;
    const bool read = r.readString(s, c);
    JsonReader general(text);
    DecodeContext gc;
    QByteArrayView raw;
    QString decoded;
    bool escaped = false;
    // Both routes take the same texts, and give the same value.
    fuzz::check(general.readText(raw, decoded, escaped, gc) == read);
    if (!read)
        return;
    fuzz::check(general.offset() == r.offset());
    if (escaped) {
        fuzz::check(decoded == s);
    } else {
        // Unescaped text is valid UTF-8, which Qt decodes and encodes back as it was.
        fuzz::check(QString::fromUtf8(raw) == s);
        fuzz::check(s.toUtf8() == raw);
    }
    fuzz::check(Url::isValidText(s) == (!s.isEmpty() && QUrl(s, QUrl::StrictMode).isValid()));
}

void checkNumber(QByteArrayView text) {
    JsonReader r(text);
    DecodeContext c;
    double d = 0;
    if (!r.readDouble(d, c))
        return;
    // The number's text, from its first character to where the reader stopped.
    qsizetype start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\n' || text[start] == '\r' || text[start] == '\t'))
        ++start;
    const std::string token(text.data() + start, std::size_t(r.offset() - start));
    double expected = 0;
    const auto got = std::from_chars(token.data(), token.data() + token.size(), expected);
    if (got.ec == std::errc::result_out_of_range)
        expected = std::strtod(token.c_str(), nullptr);
    else
        fuzz::check(got.ec == std::errc() && got.ptr == token.data() + token.size());
    fuzz::check(std::signbit(d) == std::signbit(expected) && (d == expected));

    JsonReader whole(text);
    DecodeContext wc;
    std::int64_t n = 0;
    if (whole.readInt64(n, wc)) {
        std::int64_t exact = 0;
        const auto asInteger = std::from_chars(token.data(), token.data() + token.size(), exact);
        if (asInteger.ec == std::errc() && asInteger.ptr == token.data() + token.size())
            fuzz::check(n == exact);
        else
            fuzz::check(double(n) == expected);
    }
}

void checkList(QByteArrayView text) {
    JsonReader r(text);
    DecodeContext c;
    if (!r.beginArray(c))
        return;
    const qsizetype told = r.shortListLength();
    qsizetype count = 0;
    while (r.nextElement(c)) {
        if (!r.skipValue(c))
            return;
        ++count;
    }
    if (c.failed())
        return;
    // A list read whole has as many elements as it was told to have.
    fuzz::check(told < 0 || told == count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    checkText(text);
    checkNumber(text);
    checkList(text);
    return 0;
}
