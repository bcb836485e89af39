#include "google/MIME.h"

#include "foundation/Text.h"
#include "model/records/AddressList.h"
#include "model/EmailAddress.h"

#include <QStringList>
#include <QUuid>

#include <unicode/uchar.h>

namespace brx::MIME {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// A line separator, paragraph separator or control character (tab, CR and LF
// included).
bool isBreaking(char32_t c) {
    const int8_t type = u_charType(UChar32(c));
    return type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR || type == U_CONTROL_CHAR;
}

bool hasBreaking(QStringView text) {
    for (qsizetype i = 0, w = 1; i < text.size(); i += w)
        if (isBreaking(codePointAt(text, i, &w)))
            return true;
    return false;
}

// Every scalar below 128 (a CR LF pair is two such scalars).
bool isAllAscii(QStringView text) { return isAscii(text); }

// Header text that cannot go out as it is: anything beyond ASCII, and text
// holding "=?", which a receiver could read as the start of an encoded word
// and turn into other text.
bool needsEncoding(QStringView text) { return !isAllAscii(text) || text.contains(u"=?"); }

// The length of a text in the octets it is sent as.
qsizetype octets(QStringView text) { return isAllAscii(text) ? text.size() : text.toUtf8().size(); }

// A word that can stand on a continuation line of its own (after its space).
bool fitsOnALine(QStringView word) { return 1 + octets(word) <= kMaxLineLength; }

QString trimSpaces(QStringView text) {
    qsizetype a = 0, b = text.size();
    while (a < b && text[a] == u' ')
        ++a;
    while (b > a && text[b - 1] == u' ')
        --b;
    return text.sliced(a, b - a).toString();
}

// Encoded words of at most 75 characters: 45 bytes of UTF-8 each, cut
// between scalars.
QStringList encodedWords(const QString& text) {
    constexpr qsizetype kBytesPerWord = 45;
    QStringList words;
    QByteArray chunk;
    auto flush = [&] {
        if (!chunk.isEmpty())
            words.append(QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(chunk.toBase64()) + QStringLiteral("?="));
        chunk.clear();
    };
    for (qsizetype i = 0, w = 1; i < text.size(); i += w) {
        codePointAt(text, i, &w);
        const QByteArray bytes = QStringView(text).sliced(i, w).toUtf8();
        if (chunk.size() + bytes.size() > kBytesPerWord)
            flush();
        chunk.append(bytes);
    }
    flush();
    return words;
}

// The base64 of the body in lines of 76 characters, each ended by CR LF.
QString bodyLines(const QString& body) {
    const QByteArray encoded = body.toUtf8().toBase64();
    QString out;
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += 76) {
        out.append(QString::fromLatin1(encoded.sliced(at, std::min<qsizetype>(76, encoded.size() - at))));
        out.append(kCRLF);
    }
    return out;
}

// The Subject field: one line when it fits, else folded before spaces (an
// ASCII subject, so that unfolding gives it back exactly) or between encoded
// words.
QString subjectField(const QString& subject) {
    const QString text = singleLine(subject);
    const QString name = QStringLiteral("Subject: ");
    if (!needsEncoding(text)) {
        QString line = name + text;
        if (line.size() <= kMaxLineLength)
            return line;
        QString folded;
        QStringView rest(line);
        while (rest.size() > kMaxLineLength) {
            const qsizetype space = rest.first(kMaxLineLength + 1).lastIndexOf(u' ');
            if (space <= qsizetype(name.size()))
                break;
            folded += rest.first(space).toString() + kCRLF;
            rest = rest.sliced(space);
        }
        if (rest.size() <= kMaxLineLength)
            return folded + rest.toString();
    }
    return name + encodedWords(text).join(kCRLF + u' ');
}

// The address list of a header: on one line when it fits (a new mail), or
// each address after the first on its own continuation line.
QString addressField(const QString& header, const TextList& written, bool ownLines) {
    const QStringList list(written.begin(), written.end());
    QString line = header + QStringLiteral(": ") + list.join(QStringLiteral(", "));
    if (!ownLines && line.size() <= kMaxLineLength)
        return line;
    return header + QStringLiteral(": ") + list.join(u',' + kCRLF + u' ');
}

// A header field whose physical lines all stay within the limit (in octets)
// where a space allows: a line break goes in before the last space that
// keeps the line short enough (unfolding takes it out again), never before
// an empty word, so no line is only white space. A single word longer than
// the limit cannot be folded and stays as it is; the builders keep such
// words out.
QString foldedLong(const QString& field) {
    QStringList out;
    for (QStringView line : QStringView(field).split(kCRLF)) {
        const QList<QStringView> words = line.split(u' ');
        QString current = words.front().toString();
        qsizetype size = octets(current);
        for (qsizetype i = 1; i < words.size(); ++i) {
            const qsizetype n = octets(words[i]);
            if (size + 1 + n > kMaxLineLength && !words[i].isEmpty()) {
                out.append(current);
                current.clear();
                size = 0;
            }
            current += u' ' + words[i].toString();
            size += 1 + n;
        }
        out.append(current);
    }
    return out.join(kCRLF);
}

// The words of an identifier header that can be written: an id too long to
// stand on a line of its own cannot be folded into a legal header and is
// left out.
QStringList writableIds(const QString& value) {
    QStringList ids = value.split(u' ', Qt::SkipEmptyParts);
    ids.removeIf([](const QString& id) { return !fitsOnALine(id); });
    return ids;
}

QString rawOf(QStringList headerLines, const QString& body) {
    for (QString& field : headerLines)
        field = foldedLong(field);
    const QString message = headerLines.join(kCRLF) + kCRLF + kCRLF + bodyLines(body);
    return QString::fromLatin1(
        message.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The raw value of the header lines with the Message-ID line added when one
// is given, and the body.
Checked<QString> finished(QStringList lines, const std::optional<QString>& messageID, const QString& body) {
    if (messageID) {
        Checked<QString> id = headerValue(*messageID, QStringLiteral("Message-ID"));
        if (!id)
            return std::unexpected(id.error());
        lines.append(QStringLiteral("Message-ID: ") + *id);
    }
    return rawOf(std::move(lines), body);
}

const QStringList& contentLines() {
    static const QStringList lines{QStringLiteral("MIME-Version: 1.0"),
                                   QStringLiteral("Content-Type: text/plain; charset=UTF-8"),
                                   QStringLiteral("Content-Transfer-Encoding: base64")};
    return lines;
}

} // namespace

QString UnsafeHeader::description() const {
    const bool isAddress = header == u"From" || header == u"To" || header == u"Cc" || header == u"Bcc";
    const QString reason = isAddress ? QStringLiteral("isn't one plain address")
                                     : QStringLiteral("has a line break or a hidden character in it");
    return QStringLiteral("The email's ") + header + u' ' + reason +
           QStringLiteral(", which could send it to someone you didn't choose. Nothing was sent.");
}

QString messageID(const QString& address) {
    const QString u = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    const QStringList parts = address.split(u'@', Qt::SkipEmptyParts);
    const QString domain = parts.isEmpty() ? QStringLiteral("brenvix.invalid") : parts.last();
    return u'<' + u + QStringLiteral(".brenvix@") + domain + u'>';
}

QString singleLine(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool lastBreaking = false;
    for (qsizetype i = 0, w = 1; i < text.size(); i += w) {
        const char32_t c = codePointAt(text, i, &w);
        if (isBreaking(c)) {
            if (!lastBreaking)
                out.append(u' ');
            lastBreaking = true;
        } else {
            out.append(QStringView(text).sliced(i, w));
            lastBreaking = false;
        }
    }
    return out;
}

QString displayName(const QString& name) {
    const QStringList words = name.split(u' ');
    const bool atoms = std::ranges::all_of(words, [](const QString& w) {
        return !w.isEmpty() && std::ranges::all_of(w, [](QChar c) {
            return c.unicode() < 0x80 && c.isLetterOrNumber();
        });
    });
    // Atoms and a quoted string fold at their spaces; a word too long for any
    // line (with its space and quotes) goes as encoded words, which fold
    // between them.
    const bool foldable =
        std::ranges::all_of(words, [](const QString& w) { return octets(w) + 3 <= kMaxLineLength; });
    if (atoms && foldable)
        return name;
    if (!needsEncoding(name) && foldable) {
        QString escaped = name;
        escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        return u'"' + escaped + u'"';
    }
    return encodedWords(name).join(u' ');
}

Checked<QString> address(const QString& text, const QString& header) {
    const auto refuse = [&] { return std::unexpected(UnsafeHeader{header}); };
    if (hasBreaking(text))
        return refuse();
    const QString s = trimSpaces(text);
    if (isWellFormedAddress(s))
        return s;
    if (!s.endsWith(u'>'))
        return refuse();
    const qsizetype lt = s.lastIndexOf(u'<');
    if (lt < 0)
        return refuse();
    const QString inner = s.sliced(lt + 1, s.size() - lt - 2);
    if (!isWellFormedAddress(inner))
        return refuse();
    QString name = trimSpaces(QStringView(s).first(lt));
    if (name.startsWith(u'"')) {
        std::optional<QString> unquoted = unquoteDisplayName(name);
        if (!unquoted)
            return refuse();
        name = std::move(*unquoted);
    } else if (hasAddressSpecials(name)) {
        return refuse();
    }
    if (name.isEmpty())
        return inner;
    return displayName(name) + QStringLiteral(" <") + inner + u'>';
}

Checked<TextList> addresses(const TextList& texts, const QString& header) {
    TextList out;
    out.reserve(texts.size());
    for (const QString& t : texts) {
        Checked<QString> a = address(t, header);
        if (!a)
            return std::unexpected(a.error());
        out.push_back(std::move(*a));
    }
    return out;
}

Checked<QString> headerValue(const QString& value, const QString& header) {
    // Unfold: a line break (CR LF, CR or LF) right before a blank goes.
    QString unfolded;
    unfolded.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\r' || c == u'\n') {
            const qsizetype next = (c == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n') ? i + 2 : i + 1;
            if (next < value.size() && (value[next] == u' ' || value[next] == u'\t')) {
                i = next - 1;
                continue;
            }
        }
        unfolded.append(c);
    }
    qsizetype a = 0, b = unfolded.size();
    while (a < b && (unfolded[a] == u' ' || unfolded[a] == u'\t'))
        ++a;
    while (b > a && (unfolded[b - 1] == u' ' || unfolded[b - 1] == u'\t'))
        --b;
    const QStringView trimmed = QStringView(unfolded).sliced(a, b - a);
    for (qsizetype i = 0, w = 1; i < trimmed.size(); i += w) {
        const char32_t c = codePointAt(trimmed, i, &w);
        if (c != U'\t' && isBreaking(c))
            return std::unexpected(UnsafeHeader{header});
    }
    QStringList words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= trimmed.size(); ++i) {
        const bool blank = i == trimmed.size() || trimmed[i] == u' ' || trimmed[i] == u'\t';
        if (blank && start >= 0) {
            words.append(trimmed.sliced(start, i - start).toString());
            start = -1;
        } else if (!blank && start < 0) {
            start = i;
        }
    }
    return words.join(u' ');
}

QString foldedHeader(const QString& header, const QString& value) {
    const QStringList words = value.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return header + u':';
    return foldedLong(header + QStringLiteral(": ") + words.join(u' '));
}

Checked<QString> newMessage(const QString& from, const TextList& to, const QString& subject,
                            const std::optional<QString>& messageID, const QString& body) {
    Checked<QString> sender = address(from, QStringLiteral("From"));
    if (!sender)
        return std::unexpected(sender.error());
    Checked<TextList> recipients = addresses(to, QStringLiteral("To"));
    if (!recipients)
        return std::unexpected(recipients.error());
    QStringList lines{QStringLiteral("From: ") + *sender, addressField(QStringLiteral("To"), *recipients, false),
                      subjectField(subject)};
    lines += contentLines();
    return finished(std::move(lines), messageID, body);
}

Checked<QString> replyMessage(const QString& from, const TextList& to, const TextList& cc, const TextList& bcc,
                              const QString& subject, const std::optional<QString>& inReplyTo,
                              const std::optional<QString>& references, const std::optional<QString>& messageID,
                              const QString& body) {
    Checked<QString> sender = address(from, QStringLiteral("From"));
    if (!sender)
        return std::unexpected(sender.error());
    QStringList lines{QStringLiteral("From: ") + *sender};
    for (const auto& [header, list] : {std::pair{QStringLiteral("To"), &to}, std::pair{QStringLiteral("Cc"), &cc},
                                       std::pair{QStringLiteral("Bcc"), &bcc}}) {
        if (header != u"To" && list->empty())
            continue;
        Checked<TextList> written = addresses(*list, header);
        if (!written)
            return std::unexpected(written.error());
        lines.append(addressField(header, *written, true));
    }
    lines.append(subjectField(subject));
    lines += contentLines();
    if (inReplyTo) {
        Checked<QString> r = headerValue(*inReplyTo, QStringLiteral("In-Reply-To"));
        if (!r)
            return std::unexpected(r.error());
        QStringList chain;
        if (references) {
            Checked<QString> earlier = headerValue(*references, QStringLiteral("References"));
            if (!earlier)
                return std::unexpected(earlier.error());
            chain = writableIds(*earlier);
        }
        // An id too long for any header line is left out: an older reference
        // simply goes; without a parent that fits, the reply carries neither
        // line (Gmail still keeps it in its thread).
        const QStringList parent = writableIds(*r);
        if (!parent.isEmpty()) {
            chain += parent;
            lines.append(foldedHeader(QStringLiteral("In-Reply-To"), parent.join(u' ')));
            lines.append(foldedHeader(QStringLiteral("References"), chain.join(u' ')));
        }
    }
    return finished(std::move(lines), messageID, body);
}

} // namespace brx::MIME
