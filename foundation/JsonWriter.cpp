#include "foundation/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace brx {

void JsonWriter::separator() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back())
            out_.append(',');
        first_.back() = false;
    }
}

void JsonWriter::beginObject() {
    separator();
    out_.append('{');
    first_.push_back(true);
}

void JsonWriter::endObject() {
    out_.append('}');
    first_.pop_back();
}

void JsonWriter::beginArray() {
    separator();
    out_.append('[');
    first_.push_back(true);
}

void JsonWriter::endArray() {
    out_.append(']');
    first_.pop_back();
}

void JsonWriter::key(const char* latin1, qsizetype n) {
    separator();
    out_.append('"');
    out_.append(latin1, n); // field names are plain ASCII identifiers
    out_.append("\":", 2);
    afterKey_ = true;
}

void JsonWriter::key(const QString& k) {
    string(k);
    out_.append(':');
    afterKey_ = true;
}

static void appendEscaped(QByteArray& out, const char* p, qsizetype n) {
    static const char hex[] = "0123456789abcdef";
    qsizetype run = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(p + run, i - run);
        run = i + 1;
        switch (c) {
        case '"': out.append("\\\"", 2); break;
        case '\\': out.append("\\\\", 2); break;
        case '\n': out.append("\\n", 2); break;
        case '\r': out.append("\\r", 2); break;
        case '\t': out.append("\\t", 2); break;
        case '\b': out.append("\\b", 2); break;
        case '\f': out.append("\\f", 2); break;
        default: {
            const char e[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out.append(e, 6);
        }
        }
    }
    out.append(p + run, n - run);
}

void JsonWriter::string(const QString& s) {
    separator();
    out_.append('"');
    const QByteArray u = s.toUtf8();
    appendEscaped(out_, u.constData(), u.size());
    out_.append('"');
}

void JsonWriter::latin1String(const char* s, qsizetype n) {
    separator();
    out_.append('"');
    appendEscaped(out_, s, n);
    out_.append('"');
}

void JsonWriter::number(double d) {
    if (!std::isfinite(d)) {
        fail(QStringLiteral("not a finite number"));
        separator();
        out_.append('0');
        return;
    }
    separator();
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    out_.append(buf, r.ptr - buf);
}

void JsonWriter::integer(std::int64_t v) {
    separator();
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr - buf);
}

void JsonWriter::boolean(bool b) {
    separator();
    if (b)
        out_.append("true", 4);
    else
        out_.append("false", 5);
}

void JsonWriter::null() {
    separator();
    out_.append("null", 4);
}

void JsonWriter::fail(const QString& reason) {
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
