/*
 * Builds JSON text front to back in one byte buffer: out_ is kept larger than the text, and len_
 * marks where the text ends. A value first calls separator(), which writes the comma when one is
 * due, then takes space from room() and moves len_ past what it wrote. The path pushed by the
 * caller serves only error messages. An error does not stop the writing, so callers check failed()
 * before they use the text.
 */
#include "foundation/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace brx {

JsonWriter::JsonWriter() {
    path_.reserve(16);
    first_.reserve(16);
}

void JsonWriter::reserve(qsizetype n) {
    if (n > out_.size())
        out_.resize(n);
}

// Doubles the buffer, from at least 256 bytes, until n more bytes fit: with 256 bytes held, 250
// written and 600 wanted, it goes to 512, then 1024. Pointers taken from room() earlier are
// invalid afterwards.
void JsonWriter::grow(qsizetype n) {
    qsizetype cap = std::max<qsizetype>(out_.size() * 2, 256);
    while (cap < len_ + n)
        cap *= 2;
    out_.resize(cap);
}

QByteArray JsonWriter::takeText() {
    // The spare bytes past len_ are not text and must be cut off before the buffer is handed out.
    out_.truncate(len_);
    len_ = 0;
    return std::move(out_);
}

void JsonWriter::key(const QString& k) {
    string(k);
    put(':');
    // Set only after string() has run its own separator(), so that the key still gets its comma
    // and the value after the ':' gets none.
    afterKey_ = true;
}

static const char kHex[] = "0123456789abcdef";

// Writes UTF-16 text as a JSON string in UTF-8. An unpaired surrogate, which
// UTF-8 cannot carry, is written as U+FFFD.
void JsonWriter::string(QStringView s) {
    separator();
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    char* o = room(n * 6 + 2); // the longest form of one unit is \u00XX
    *o++ = '"';
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c < 0x80) {
            if (c >= 0x20 && c != '"' && c != '\\') {
                *o++ = char(c);
                continue;
            }
            *o++ = '\\';
            switch (c) {
            case '"': *o++ = '"'; break;
            case '\\': *o++ = '\\'; break;
            case '\n': *o++ = 'n'; break;
            case '\r': *o++ = 'r'; break;
            case '\t': *o++ = 't'; break;
            case '\b': *o++ = 'b'; break;
            case '\f': *o++ = 'f'; break;
            default:
                *o++ = 'u';
                *o++ = '0';
                *o++ = '0';
                *o++ = kHex[c >> 4];
                *o++ = kHex[c & 15];
            }
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
            // A surrogate pair makes one code point of four UTF-8 bytes: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = U+1F600.
            const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(p[i + 1]) - 0xDC00);
            ++i;
            *o++ = char(0xF0 | (u >> 18));
            *o++ = char(0x80 | ((u >> 12) & 0x3F));
            *o++ = char(0x80 | ((u >> 6) & 0x3F));
            *o++ = char(0x80 | (u & 0x3F));
        } else {
            const char16_t u = (c >= 0xD800 && c <= 0xDFFF) ? char16_t(0xFFFD) : c;
            *o++ = char(0xE0 | (u >> 12));
            *o++ = char(0x80 | ((u >> 6) & 0x3F));
            *o++ = char(0x80 | (u & 0x3F));
        }
    }
    *o++ = '"';
    len_ = o - out_.data();
}

void JsonWriter::latin1String(const char* s, qsizetype n) {
    // Enumeration texts: plain ASCII without characters to escape.
    separator();
    char* o = room(n + 2);
    *o++ = '"';
    std::memcpy(o, s, size_t(n));
    o += n;
    *o++ = '"';
    len_ = o - out_.data();
}

void JsonWriter::number(double d) {
    if (!std::isfinite(d)) {
        fail(QStringLiteral("not a finite number"));
        // A 0 stands in for the value, so the text keeps its form while error_ marks the document
        // as failed.
        d = 0;
    }
    separator();
    char* o = room(32);
    auto r = std::to_chars(o, o + 32, d);
    len_ = r.ptr - out_.data();
}

void JsonWriter::integer(std::int64_t v) {
    separator();
    char* o = room(24);
    auto r = std::to_chars(o, o + 24, v);
    len_ = r.ptr - out_.data();
}

void JsonWriter::boolean(bool b) {
    separator();
    if (b) {
        std::memcpy(room(4), "true", 4);
        len_ += 4;
    } else {
        std::memcpy(room(5), "false", 5);
        len_ += 5;
    }
}

void JsonWriter::null() {
    separator();
    std::memcpy(room(4), "null", 4);
    len_ += 4;
}

void JsonWriter::tooDeep() {
    fail(QStringLiteral("nested too deeply"));
}

void JsonWriter::fail(const QString& reason) {
    // The first error stays; later ones are dropped. Keys are joined with dots and indexes put in
    // brackets, as in "items[3].name: not a finite number".
    if (!error_.isEmpty())
        return;
    QString path;
    for (const Segment& s : path_) {
        if (s.index >= 0) {
            path += QLatin1Char('[') + QString::number(s.index) + QLatin1Char(']');
        } else {
            if (!path.isEmpty())
                path += QLatin1Char('.');
            path += s.name ? QString::fromLatin1(s.name) : *s.key;
        }
    }
    error_ = path.isEmpty() ? reason : path + QStringLiteral(": ") + reason;
}

} // namespace brx
