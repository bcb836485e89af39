/*
 * Turns the raw bytes of a mail into the tree of parts that a Gmail message resource holds.
 * rawMessageResource starts a Reader, which splits an entity into head and body, reads the
 * headers, and then either goes down into the children or decodes the content and stores it as
 * base64url. Header values have their encoded words decoded while they are read, so the later
 * lookups of type, file name and encoding work on decoded text. Heads and bodies are views into
 * the caller's bytes, which must stay alive during the read; the finished resource holds its own
 * data.
 */
#include "google/RawMessage.h"

#include "foundation/Charset.h"
#include "foundation/Text.h"
#include "model/records/AddressList.h"

#include <QUrl>

#include <algorithm>
#include <map>
#include <utility>

namespace brx {

namespace {

using Part = GmailMessageResource::Part;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The quoted-string form of a text: quotes and backslashes escaped.
QString quotedString(QStringView text) {
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == u'"' || c == u'\\')
            out.append(u'\\');
        out.append(c);
    }
    out.append(u'"');
    return out;
}

// One encoded word: its character set (without an RFC 2231 language) and
// its bytes, not yet read in that character set.
struct EncodedWord {
    QString charset;
    QByteArray bytes;
};

// The encoded word starting at `at` ("=?") and its end, or none.
std::optional<EncodedWord> encodedWordAt(QStringView s, qsizetype at, qsizetype& end) {
    // q1 is the "?" that ends the character set, and exactly one encoding letter must stand
    // between it and the next "?". In "=?utf-8?Q?a_b?=" with `at` 0, q1 is 7, the letter is at 8,
    // the payload starts at 10 and `end` becomes 15.
    const qsizetype q1 = s.indexOf(u'?', at + 2);
    if (q1 < 0 || q1 + 2 >= s.size() || s[q1 + 2] != u'?')
        return std::nullopt;
    const QChar encoding = s[q1 + 1].toUpper();
    if (encoding != u'B' && encoding != u'Q')
        return std::nullopt;
    // The search starts behind the "?" that opens the payload. One place earlier, a payload
    // beginning with an escape, as in "?Q?=41?=", would match "?=" at once and look empty.
    const qsizetype close = s.indexOf(u"?=", q1 + 3);
    if (close < 0)
        return std::nullopt;
    const QStringView payload = s.sliced(q1 + 3, close - q1 - 3);
    QStringView charset = s.sliced(at + 2, q1 - at - 2);
    if (charset.isEmpty())
        return std::nullopt;
    // Blanks, control characters and non-ASCII rule out an encoded word, so the toLatin1 below
    // loses nothing.
    for (QChar c : payload)
        if (c.unicode() <= u' ' || c.unicode() >= 0x7F)
            return std::nullopt;
    if (const qsizetype star = charset.indexOf(u'*'); star >= 0) // RFC 2231 language
        charset = charset.first(star);
    const QByteArray ascii = payload.toLatin1();
    QByteArray bytes;
    if (encoding == u'B') {
        bytes = decodeLenientBase64(ascii);
    } else {
        // In the Q form an underscore means a space. It has to be replaced before the escapes are
        // undone, so that a real underscore written as "=5F" survives.
        QByteArray q = ascii;
        q.replace('_', ' ');
        bytes = decodeQuotedPrintable(q);
    }
    end = close + 2;
    return EncodedWord{charset.toString(), std::move(bytes)};
}

bool needsQuotingInPhrase(QStringView text) { return hasAddressSpecials(text); }

} // namespace

// One pass over the value that holds two things back: the bytes of the current run of encoded
// words, and the start of white space whose fate depends on what follows. "=?utf-8?Q?a?=
// =?utf-8?Q?b?= c" gives "ab c": the first space is dropped when the second word joins the run,
// the other is written before the "c".
QString decodeEncodedWords(QStringView value, bool phrase) {
    if (!value.contains(u"=?"))
        return value.toString();
    QString out;
    out.reserve(value.size());
    bool inQuotes = false;
    qsizetype pendingSpace = -1; // white space after an encoded word, held back
    // Adjacent encoded words of one character set are read as one run of
    // bytes: a sender may cut a character between two words.
    std::optional<EncodedWord> run;
    const auto flushRun = [&] {
        if (!run)
            return;
        const QString word = decodeCharset(run->bytes, run->charset);
        // Inside quotes that the value itself has opened, only the escapes are needed, so the
        // outer pair added by quotedString is cut off again. Outside them the word gets quotes of
        // its own if it holds specials.
        if (phrase && inQuotes) {
            QString escaped = quotedString(word);
            out.append(QStringView(escaped).sliced(1, escaped.size() - 2));
        } else if (phrase && needsQuotingInPhrase(word)) {
            out.append(quotedString(word));
        } else {
            out.append(word);
        }
        run.reset();
    };
    for (qsizetype i = 0; i < value.size();) {
        const QChar c = value[i];
        if (c == u'=' && i + 1 < value.size() && value[i + 1] == u'?') {
            qsizetype end = 0;
            if (std::optional<EncodedWord> word = encodedWordAt(value, i, end)) {
                // Bytes of different character sets cannot be decoded together, so a change of set
                // ends the run. The names are compared without case, so "UTF-8" continues a
                // "utf-8" run.
                if (run && run->charset.compare(word->charset, Qt::CaseInsensitive) == 0) {
                    run->bytes += word->bytes;
                } else {
                    // White space between two encoded words goes; before the
                    // first one it stays.
                    if (run)
                        flushRun();
                    else if (pendingSpace >= 0)
                        out.append(value.sliced(pendingSpace, i - pendingSpace));
                    run = std::move(word);
                }
                pendingSpace = -1;
                i = end;
                continue;
            }
        }
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
            if (pendingSpace < 0)
                pendingSpace = i;
            ++i;
            continue;
        }
        // Ordinary text ends the run. The order matters: first the decoded word, then the white
        // space after it, then this character. A "=?" that starts no valid encoded word also comes
        // here and is copied as it stands.
        flushRun();
        if (pendingSpace >= 0)
            out.append(value.sliced(pendingSpace, i - pendingSpace));
        pendingSpace = -1;
        // The escaped pair is copied whole, so that an escaped quote does not flip inQuotes.
        if (c == u'\\' && inQuotes && i + 1 < value.size()) {
            out.append(value.sliced(i, 2));
            i += 2;
            continue;
        }
        if (c == u'"')
            inQuotes = !inQuotes;
        out.append(c);
        ++i;
    }
    // The value may end within a run or in white space; both are still held back here and are
    // written in their original order.
    flushRun();
    if (pendingSpace >= 0)
        out.append(value.sliced(pendingSpace));
    return out;
}

namespace {

struct Parameter {
    QString key; // lowercased
    QString value;
};

// The parameters after the first ";", each "name=value" up to the next ";"
// outside quotes, quotes and backslash escapes removed.
std::vector<Parameter> parameters(QStringView headerValue) {
    std::vector<Parameter> out;
    qsizetype i = headerValue.indexOf(u';');
    // Each round begins with i on a ";" and leaves it on the next one or at the end, which stops
    // the loop. When no "=" is left, the rest is ignored.
    while (i >= 0 && i < headerValue.size()) {
        ++i;
        while (i < headerValue.size() && headerValue[i].isSpace())
            ++i;
        const qsizetype eq = headerValue.indexOf(u'=', i);
        if (eq < 0)
            break;
        Parameter p{headerValue.sliced(i, eq - i).trimmed().toString().toLower(), {}};
        qsizetype j = eq + 1;
        while (j < headerValue.size() && headerValue[j].isSpace())
            ++j;
        if (j < headerValue.size() && headerValue[j] == u'"') {
            ++j;
            while (j < headerValue.size() && headerValue[j] != u'"') {
                // The backslash is stepped over and the character behind it taken literally, so an
                // escaped quote does not end the value.
                if (headerValue[j] == u'\\' && j + 1 < headerValue.size())
                    ++j;
                p.value.append(headerValue[j]);
                ++j;
            }
            // Text between the closing quote and the next ";" is dropped. If the quote is never
            // closed, j is already at the end and the value is everything up to there.
            const qsizetype next = headerValue.indexOf(u';', j);
            i = next < 0 ? headerValue.size() : next;
        } else {
            const qsizetype next = headerValue.indexOf(u';', j);
            const qsizetype stop = next < 0 ? headerValue.size() : next;
            p.value = headerValue.sliced(j, stop - j).trimmed().toString();
            i = stop;
        }
        out.push_back(std::move(p));
    }
    return out;
}

// An RFC 2231 extended value ("charset'language'percent-encoded"): its
// character set and bytes; a value without the two quotes is all bytes.
std::pair<QString, QByteArray> extendedValue(const QString& value) {
    // In "utf-8''%E2%82%AC" a is 5 and b is 6, which gives "utf-8" and the bytes E2 82 AC. Without
    // both quotes the character set is empty and percent signs stay as written.
    const qsizetype a = value.indexOf(u'\''), b = a < 0 ? -1 : value.indexOf(u'\'', a + 1);
    if (b < 0)
        return {QString(), value.toUtf8()};
    return {value.first(a), QByteArray::fromPercentEncoding(value.sliced(b + 1).toLatin1())};
}

// The number of an RFC 2231 continuation of `wanted` ("name*2" or
// "name*2*") and whether it is percent-encoded; none for other keys.
std::optional<std::pair<int, bool>> continuation(const QString& key, const QString& wanted) {
    // At least a "*" and one more character must follow the name: for "name", the key "name*2"
    // passes, while "name*" is too short and is handled by mimeParameter itself.
    if (!key.startsWith(wanted) || key.size() < wanted.size() + 2 || key[wanted.size()] != u'*')
        return std::nullopt;
    QStringView number = QStringView(key).sliced(wanted.size() + 1);
    const bool encoded = number.endsWith(u'*');
    if (encoded)
        number.chop(1);
    bool ok = false;
    const int n = number.toInt(&ok);
    // toInt would also take a sign or leading zeros, so the text is checked as well: "0" and "10"
    // pass, "+1" and "01" do not. Each number thus has one spelling.
    if (!ok || n < 0 || (number.size() > 1 && number[0] == u'0') || !std::ranges::all_of(number, [](QChar c) {
            return c >= u'0' && c <= u'9';
        }))
        return std::nullopt;
    return std::pair{n, encoded};
}

} // namespace

std::optional<QString> mimeParameter(QStringView headerValue, QStringView name) {
    const QString wanted = name.toString().toLower();
    const std::vector<Parameter> all = parameters(headerValue);
    // The plain and the extended form are equal in rank: whichever stands first in the header
    // wins. Continuations are tried only when neither is there.
    for (const Parameter& p : all) {
        if (p.key == wanted)
            return p.value;
        if (p.key == wanted + u'*') {
            if (!p.value.contains(u'\''))
                return p.value;
            const auto [charset, bytes] = extendedValue(p.value);
            return decodeCharset(bytes, charset);
        }
    }
    // RFC 2231 continuations ("name*0*=utf-8''%E2%82", "name*1*=%AC.pdf",
    // "name*2=\"rest\""), joined in their numbers' order from 0 up to the
    // first missing one; the character set comes from the first.
    std::map<int, std::pair<bool, QString>> pieces;
    // Of several pieces with the same number, such as "name*0" and "name*0*", try_emplace keeps
    // the first.
    for (const Parameter& p : all)
        if (const auto c = continuation(p.key, wanted))
            pieces.try_emplace(c->first, c->second, p.value);
    if (!pieces.contains(0))
        return std::nullopt;
    QString charset;
    QByteArray bytes;
    // The pieces are joined as bytes and decoded once at the end, because a character may be cut
    // between them: "%E2%82" and "%AC" are a euro sign only together. With pieces 0, 1 and 3, the
    // loop stops after 1.
    for (int n = 0; pieces.contains(n); ++n) {
        const auto& [encoded, value] = pieces.at(n);
        if (!encoded)
            bytes += value.toUtf8();
        else if (n == 0)
            std::tie(charset, bytes) = extendedValue(value);
        else
            bytes += QByteArray::fromPercentEncoding(value.toLatin1());
    }
    return decodeCharset(bytes, charset);
}

QByteArray decodeQuotedPrintable(QByteArrayView encoded) {
    // Each byte written uses up at least one byte read, so a buffer of the input's size is enough;
    // it is cut to the written length at the end.
    QByteArray out(encoded.size(), Qt::Uninitialized);
    char* o = out.data();
    const qsizetype n = encoded.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = encoded[i];
        if (c != '=') {
            *o++ = c;
            continue;
        }
        // A soft line break: "=" then optional blanks then a line break.
        qsizetype j = i + 1;
        while (j < n && isBlank(encoded[j]))
            ++j;
        if (j < n && (encoded[j] == '\r' || encoded[j] == '\n')) {
            // CR LF counts as one break. i is left on its last byte, and the loop's own step moves
            // past it.
            if (encoded[j] == '\r' && j + 1 < n && encoded[j + 1] == '\n')
                ++j;
            i = j;
            continue;
        }
        // A "=" followed by nothing but blanks up to the end is dropped like a soft line break.
        if (j == n) {
            i = n;
            continue;
        }
        // An escape needs two hex digits: "=3D" becomes "=". For a cut-off "=3" only the "=" is
        // written here, and the "3" follows as ordinary text in the next round.
        const int hi = i + 1 < n ? hexDigitValue(uchar(encoded[i + 1])) : -1;
        const int lo = i + 2 < n ? hexDigitValue(uchar(encoded[i + 2])) : -1;
        if (hi < 0 || lo < 0) {
            *o++ = '=';
            continue;
        }
        *o++ = char(hi * 16 + lo);
        i += 2;
    }
    out.truncate(o - out.constData());
    return out;
}

QByteArray decodeLenientBase64(QByteArrayView encoded) {
    QByteArray clean;
    clean.reserve(encoded.size());
    for (char c : encoded) {
        // Line breaks and other foreign characters fall away. The URL-safe "-" and "_" are mapped
        // to "+" and "/", because fromBase64 is called with the standard alphabet below.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/')
            clean.append(c);
        else if (c == '-')
            clean.append('+');
        else if (c == '_')
            clean.append('/');
        else if (c == '=')
            break;
    }
    // A lone trailing character carries no whole byte.
    if (clean.size() % 4 == 1)
        clean.chop(1);
    // The missing padding does no harm: two left-over characters give one byte and three give two,
    // so "QUI" decodes to "AB".
    return QByteArray::fromBase64(clean);
}

QString base64UrlText(QByteArrayView bytes) {
    return QString::fromLatin1(
        bytes.toByteArray().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

namespace {

struct RawHeader {
    QString name;
    QString value;
};

bool isAddressHeader(const QString& lowerName) {
    return lowerName == u"from" || lowerName == u"to" || lowerName == u"cc" || lowerName == u"bcc" ||
           lowerName == u"reply-to" || lowerName == u"sender";
}

// The header block and the body of an entity.
void splitEntity(QByteArrayView entity, QByteArrayView& head, QByteArrayView& body) {
    // A leading line break means there are no headers. The search below would miss that and take
    // the text up to the first blank line of the body for headers.
    if (entity.startsWith("\r\n") || entity.startsWith("\n")) {
        head = {};
        body = entity.sliced(entity.startsWith("\r\n") ? 2 : 1);
        return;
    }
    // Both kinds of line ending are looked for and the earlier blank line wins, so a different
    // kind later in the body does not move the split.
    const qsizetype crlf = entity.indexOf("\r\n\r\n");
    const qsizetype lf = entity.indexOf("\n\n");
    if (crlf < 0 && lf < 0) {
        head = entity;
        body = {};
    } else if (lf >= 0 && (crlf < 0 || lf < crlf)) {
        head = entity.first(lf);
        body = entity.sliced(lf + 2);
    } else {
        head = entity.first(crlf);
        body = entity.sliced(crlf + 4);
    }
}

std::vector<RawHeader> readHeaders(QByteArrayView head) {
    std::vector<RawHeader> out;
    QByteArray current;
    auto flush = [&] {
        const qsizetype colon = current.indexOf(':');
        // A line without a colon, or with nothing before it, is dropped, and so is a name with a
        // space inside. The name is trimmed first, so "Subject : x" is kept.
        if (colon > 0) {
            const QByteArray name = current.first(colon).trimmed();
            if (!name.isEmpty() && !name.contains(' ')) {
                const QString nameText = QString::fromUtf8(name);
                const QString value = QString::fromUtf8(current.sliced(colon + 1)).trimmed();
                // Decoding runs on the unfolded value, so encoded words that were folded onto two
                // lines count as neighbours and are joined.
                out.push_back({nameText, decodeEncodedWords(value, isAddressHeader(nameText.toLower()))});
            }
        }
        current.clear();
    };
    // `current` gathers one header together with its continuation lines. The next line that does
    // not begin with a blank flushes it, and the last header is flushed after the loop.
    qsizetype start = 0;
    while (start < head.size()) {
        qsizetype end = head.indexOf('\n', start);
        if (end < 0)
            end = head.size();
        QByteArrayView line = head.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty() && isBlank(line[0]) && !current.isEmpty())
            current.append(line); // unfolded: the line break goes, the blank stays
        else {
            if (!current.isEmpty())
                flush();
            current = line.toByteArray();
        }
        start = end + 1;
    }
    if (!current.isEmpty())
        flush();
    return out;
}

std::optional<QString> firstHeader(const std::vector<RawHeader>& headers, QStringView lowerName) {
    for (const RawHeader& h : headers)
        if (h.name.compare(lowerName, Qt::CaseInsensitive) == 0)
            return h.value;
    return std::nullopt;
}

// The bodies between the delimiter lines of a multipart body.
std::vector<QByteArrayView> multipartBodies(QByteArrayView body, const QByteArray& boundary) {
    std::vector<QByteArrayView> out;
    const QByteArray delimiter = "--" + boundary;
    // Stays -1 until the first delimiter, so text before that is not returned as a part.
    qsizetype contentStart = -1;
    for (qsizetype at = body.indexOf(delimiter); at >= 0; at = body.indexOf(delimiter, at + 1)) {
        // The boundary text counts only at the start of a line; elsewhere it is content.
        if (at > 0 && body[at - 1] != '\n')
            continue;
        const qsizetype after = at + delimiter.size();
        const bool closing = body.sliced(after).startsWith("--");
        if (!closing) {
            // Only blanks may follow the delimiter on its line ("--abc" is no
            // delimiter of "--abcdef").
            qsizetype k = after;
            while (k < body.size() && isBlank(body[k]))
                ++k;
            if (k < body.size() && body[k] != '\r' && body[k] != '\n')
                continue;
        }
        // The line break before a delimiter belongs to the delimiter.
        if (contentStart >= 0) {
            // In "--b\r\nHi\r\n--b--" the content starts at 5 and the second delimiter is at 9, so
            // cutting the break leaves "Hi". The comparisons with contentStart keep two delimiters
            // in a row from cutting into the first one's line; the body between them is empty.
            qsizetype contentEnd = at;
            if (contentEnd > contentStart && body[contentEnd - 1] == '\n')
                --contentEnd;
            if (contentEnd > contentStart && body[contentEnd - 1] == '\r')
                --contentEnd;
            out.push_back(body.sliced(contentStart, std::max<qsizetype>(0, contentEnd - contentStart)));
        }
        if (closing)
            return out;
        const qsizetype lineEnd = body.indexOf('\n', after);
        if (lineEnd < 0)
            return out;
        contentStart = lineEnd + 1;
    }
    // Without a closing delimiter, as in a message cut short, the rest of the body is the last
    // part.
    if (contentStart >= 0 && contentStart <= body.size())
        out.push_back(body.sliced(contentStart));
    return out;
}

// Reads an entity and, through recursion, all that it contains. count_ runs over the whole tree
// and is not reset, so a Reader serves one message.
class Reader {
public:
    Part read(QByteArrayView entity, int depth, bool digest = false) {
        ++count_;
        Part part;
        QByteArrayView head, body;
        splitEntity(entity, head, body);
        const std::vector<RawHeader> headers = readHeaders(head);
        GmailMessageResource::Headers list;
        list.reserve(headers.size());
        for (const RawHeader& h : headers)
            list.push_back({h.name, h.value});
        part.headers = std::move(list);

        const std::optional<QString> contentType = firstHeader(headers, u"content-type");
        QString type = contentType ? contentType->section(u';', 0, 0).trimmed().toLower() : QString();
        // A missing type, or one without a slash, gets the default, which for a direct child of a
        // multipart/digest is an attached message.
        if (type.isEmpty() || !type.contains(u'/'))
            type = digest ? QStringLiteral("message/rfc822") : QStringLiteral("text/plain");
        part.mimeType = type;

        const std::optional<QString> disposition = firstHeader(headers, u"content-disposition");
        std::optional<QString> filename = disposition ? mimeParameter(*disposition, u"filename") : std::nullopt;
        if (!filename && contentType)
            filename = mimeParameter(*contentType, u"name");
        part.filename = filename ? decodeEncodedWords(*filename) : QString();

        if (type.startsWith(u"multipart/")) {
            const std::optional<QString> boundary = contentType ? mimeParameter(*contentType, u"boundary") : std::nullopt;
            part.body = GmailMessageResource::Body{std::nullopt, 0};
            // Without a usable boundary, or at the depth limit, the multipart stays a part with an
            // empty body and no children.
            if (boundary && !boundary->isEmpty() && depth < kMaxPartDepth) {
                GmailMessageResource::Parts children;
                for (QByteArrayView child : multipartBodies(body, boundary->toUtf8())) {
                    // Checked before each child, because the descendants of the earlier ones have
                    // been counted too.
                    if (count_ >= kMaxParts)
                        break;
                    children.push_back(read(child, depth + 1, type == u"multipart/digest"));
                }
                part.parts = std::move(children);
            }
            return part;
        }
        // An attached message becomes the single child of this part. At either limit it is not
        // opened but goes on below and is stored as content.
        if (type == u"message/rfc822" && depth < kMaxPartDepth && count_ < kMaxParts) {
            part.body = GmailMessageResource::Body{std::nullopt, 0};
            part.parts = GmailMessageResource::Parts{read(body, depth + 1)};
            return part;
        }
        const QString encoding = firstHeader(headers, u"content-transfer-encoding").value_or(QString()).trimmed().toLower();
        QByteArray content;
        if (encoding == u"base64")
            content = decodeLenientBase64(body);
        else if (encoding == u"quoted-printable")
            content = decodeQuotedPrintable(body);
        else
            content = body.toByteArray();
        // The size counts the decoded bytes, not the text: "Hi" has size 2 and the data "SGk".
        part.body = GmailMessageResource::Body{base64UrlText(content), qint64(content.size())};
        return part;
    }

private:
    int count_ = 0;
};

} // namespace

GmailMessageResource rawMessageResource(QByteArrayView raw, const QString& id, const QString& threadId) {
    GmailMessageResource resource;
    resource.id = id;
    resource.threadId = threadId;
    Reader reader;
    resource.payload = reader.read(raw, 0);
    return resource;
}

} // namespace brx
