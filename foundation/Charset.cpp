#include "foundation/Charset.h"

#include "foundation/Text.h"

#include <memory>
#include <unicode/ucnv.h>

namespace brx {

namespace {

struct ConverterClose {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterClose>;

// The converter name for a declared character set; empty for UTF-8.
QByteArray converterName(QStringView charset) {
    QString name = trimmedText(charset).toLower();
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.mid(1, name.size() - 2).trimmed();
    if (name.isEmpty() || name == u"utf-8" || name == u"utf8" || name == u"us-ascii" || name == u"ascii" ||
        name == u"unicode-1-1-utf-8")
        return {};
    if (name == u"iso-8859-1" || name == u"iso8859-1" || name == u"latin1" || name == u"latin-1" ||
        name == u"l1" || name == u"iso_8859-1")
        return QByteArrayLiteral("windows-1252");
    if (name == u"gb2312" || name == u"gbk" || name == u"x-gbk" || name == u"cp936")
        return QByteArrayLiteral("gb18030");
    // A name with anything but the characters of charset names is no name.
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-' && c != u'_' && c != u'.' && c != u':')
            return {};
    return name.toLatin1();
}

} // namespace

QString decodeCharset(QByteArrayView bytes, QStringView charset) {
    const QByteArray name = converterName(charset);
    if (name.isEmpty() || bytes.isEmpty() || bytes.size() > (1 << 28))
        return QString::fromUtf8(bytes);
    UErrorCode status = U_ZERO_ERROR;
    const Converter converter(ucnv_open(name.constData(), &status));
    if (U_FAILURE(status) || !converter)
        return QString::fromUtf8(bytes);
    // Every byte gives at most two UTF-16 units (a stateful set such as
    // ISO-2022-JP gives fewer than it has bytes).
    QString out(bytes.size() * 2 + 2, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                                         bytes.data(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return QString::fromUtf8(bytes);
    out.truncate(length);
    // Single-byte sets substitute U+001A for a byte they lack; it shows as
    // nothing, so it is written as the replacement character instead.
    if (ucnv_getMaxCharSize(converter.get()) == 1)
        out.replace(QChar(0x1A), QChar(0xFFFD));
    return out;
}

} // namespace brx
