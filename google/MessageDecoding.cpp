/*
 * Turns a Gmail message resource into an EmailMessage and judges the sender from the
 * Authentication-Results headers. emailMessage drives the first job: it fills the header map,
 * reads addresses, subject and references from it, then walks the part tree for bodies, calendar
 * data and attachments. A body goes from partText (base64url, then charset) through HTML reading
 * or escaping to stripQuotedReply. The second job is separate: isSenderAuthenticated takes a list
 * of header values, such as emailMessage collects, and reads each with GmailAuthentication::parse.
 * The functions share only constant tables.
 */
#include "google/MessageDecoding.h"

#include "foundation/Charset.h"
#include "foundation/HtmlEntity.h"
#include "foundation/HtmlMailText.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "model/records/AddressList.h"
#include "google/RawMessage.h"

#include <cmath>

namespace brx {

namespace {

using Part = GmailMessageResource::Part;

// The value of a base64 digit, either alphabet ("+" or "-", "/" or "_"), or
// -1.
constexpr int base64Digit(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+' || c == u'-')
        return 62;
    if (c == u'/' || c == u'_')
        return 63;
    return -1;
}

// Built at compile time and covers ASCII only, so an index must be below 128: digitOf checks that
// itself, while the main loop of base64UrlBytes tests four characters at once.
struct Base64Table {
    int8_t digit[128];
    constexpr Base64Table() : digit{} {
        for (int c = 0; c < 128; ++c)
            digit[c] = int8_t(base64Digit(char16_t(c)));
    }
};
constexpr Base64Table kBase64;

inline int digitOf(char16_t c) { return c < 128 ? kBase64.digit[c] : -1; }

// Strict base64url: "-" and "_" read as "+" and "/", the text padded with
// "=" to a multiple of 4; anything else outside the alphabet, a "=" before
// the padding, or more than two padding characters refuses it.
std::optional<QByteArray> base64UrlBytes(QStringView data) {
    qsizetype core = data.size();
    while (core > 0 && data[core - 1] == u'=')
        --core;
    // Measures the "=" needed to fill the last group of four, whether written or not. Six digits
    // without padding give 8 - 6 = 2 and pass; five give 8 - 5 = 3 and are refused. A lone digit
    // left over is therefore impossible below.
    const qsizetype padded = (data.size() + 3) / 4 * 4;
    if (padded - core > 2)
        return std::nullopt;
    QByteArray out(core * 3 / 4, Qt::Uninitialized);
    char* o = out.data();
    const char16_t* in = data.utf16();
    qsizetype i = 0;
    for (; i + 4 <= core; i += 4) {
        // One test for the four characters being ASCII, then the table alone.
        if ((in[i] | in[i + 1] | in[i + 2] | in[i + 3]) >= 128)
            return std::nullopt;
        const int a = kBase64.digit[in[i]], b = kBase64.digit[in[i + 1]], c = kBase64.digit[in[i + 2]],
                  d = kBase64.digit[in[i + 3]];
        // A non-digit is -1, with all bits set, so the combined value is negative exactly when at
        // least one of the four is invalid.
        if ((a | b | c | d) < 0)
            return std::nullopt;
        // Four 6-bit digits make 24 bits, written as three bytes: "TWFu" is 19, 22, 5, 46 and
        // gives 77, 97, 110, or "Man".
        const uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6 | uint32_t(d);
        *o++ = char(v >> 16);
        *o++ = char(v >> 8);
        *o++ = char(v);
    }
    const qsizetype rest = core - i;
    // The padding test leaves 0, 2 or 3 digits here. Two digits carry one byte and three carry
    // two; the low bits beyond them are dropped.
    if (rest >= 2) {
        const int a = digitOf(in[i]), b = digitOf(in[i + 1]), c = rest == 3 ? digitOf(in[i + 2]) : 0;
        if ((a | b | c) < 0)
            return std::nullopt;
        const uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6;
        *o++ = char(v >> 16);
        if (rest == 3)
            *o++ = char(v >> 8);
    }
    out.truncate(o - out.constData());
    return out;
}

// The first header of that name wins when it is repeated, whereas the map in emailMessage keeps
// the last.
std::optional<QString> headerOf(const Part& part, QStringView lowerName) {
    if (!part.headers)
        return std::nullopt;
    for (const GmailMessageResource::Header& h : *part.headers)
        if (h.name.compare(lowerName, Qt::CaseInsensitive) == 0)
            return h.value;
    return std::nullopt;
}

// Whether the text holds at least two of the tags that mark HTML written into
// a "plain" part.
bool looksLikeHtml(QStringView s) {
    static const QStringView names[] = {u"p", u"div", u"br", u"span", u"table", u"tr", u"td", u"a", u"strong",
                                        u"em", u"ul", u"ol", u"li", u"h1", u"h2", u"h3", u"h4", u"h5", u"h6"};
    int found = 0;
    // Once a search for ">" has failed, no later tag can find one either, so this position spares
    // scanning to the end again for each "<". It starts past the end of the text, where no tag
    // name can reach it.
    qsizetype noCloseFrom = s.size() + 1;
    for (qsizetype i = s.indexOf(u'<'); i >= 0 && i < s.size(); i = s.indexOf(u'<', i + 1)) {
        qsizetype j = i + 1;
        if (j < s.size() && s[j] == u'/')
            ++j;
        qsizetype end = j;
        // The whole run of name characters is taken before comparing, so "<pre>" is read as "pre"
        // and does not count as "p".
        while (end < s.size() && (s[end] == u'_' || s[end].isLetterOrNumber() || s[end].isMark()))
            ++end;
        const QStringView name = s.sliced(j, end - j);
        bool known = false;
        for (QStringView n : names)
            known = known || name.compare(n, Qt::CaseInsensitive) == 0;
        if (!known || end >= noCloseFrom)
            continue;
        const qsizetype close = s.indexOf(u'>', end);
        if (close < 0) {
            noCloseFrom = end;
            continue;
        }
        // Closing tags count too, so "<p>hi</p>" is enough, while a single tag mentioned in
        // ordinary text is not.
        if (++found >= 2)
            return true;
        // The search goes on after the tag's end, so a "<" inside its attributes is not taken for
        // another tag.
        i = close;
    }
    return false;
}

// Decimal text as a number: an optional sign, digits, an optional fraction
// and exponent; nothing else, no white space.
std::optional<double> decimalNumber(const QString& text) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    for (; i < text.size() && isAsciiDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == u'.')
        for (++i; i < text.size() && isAsciiDigit(text[i]); ++i)
            ++digits;
    // Digits on either side of the point are enough: "5." and ".5" go on, while "." or a bare sign
    // is refused.
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        const qsizetype from = i;
        while (i < text.size() && isAsciiDigit(text[i]))
            ++i;
        if (i == from)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The range from "\n" to "\r" also takes in the vertical tab and form feed; the others are next
// line, line separator and paragraph separator.
bool isLineBreak(char16_t c) {
    return (c >= u'\n' && c <= u'\r') || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The lines of a text cut at every line-break character ("\r\n" is one).
std::vector<QStringView> linesAtEveryBreak(QStringView text) {
    // The lines are views into the caller's text, which must outlive them. There is at least one
    // line, even for empty text, and a text ending in a break yields a last empty line.
    std::vector<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!isLineBreak(c))
            continue;
        lines.push_back(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(text.sliced(start));
    return lines;
}

} // namespace

std::expected<GmailMessageResource, DecodeError> decodeGmailMessage(QByteArrayView json) {
    return decodeJson<GmailMessageResource>(json);
}

const TextSet& calendarTypes() {
    static const TextSet types{QStringLiteral("text/calendar"), QStringLiteral("application/ics")};
    return types;
}

// A part is tried before its children. If its content is missing or not valid base64url, the
// search goes on to its children and then to later siblings. Content that is present but empty
// still decodes, so it ends the search with empty text.
std::optional<QString> partText(QStringView mimeType, const Part& part) {
    if (part.mimeType && *part.mimeType == mimeType && part.body && part.body->data) {
        if (std::optional<QByteArray> bytes = base64UrlBytes(*part.body->data)) {
            const std::optional<QString> contentType = headerOf(part, u"content-type");
            const std::optional<QString> charset = contentType ? mimeParameter(*contentType, u"charset") : std::nullopt;
            return decodeCharset(*bytes, charset.value_or(QString()));
        }
    }
    if (part.parts)
        for (const Part& child : *part.parts)
            if (std::optional<QString> text = partText(mimeType, child))
                return text;
    return std::nullopt;
}

QString plainBodyText(const Part* payload) {
    if (!payload)
        return {};
    // A text/plain part that is found settles the matter even when it is empty; the HTML part is
    // then not consulted.
    if (std::optional<QString> plain = partText(u"text/plain", *payload)) {
        if (!looksLikeHtml(*plain))
            return *plain;
        // Markup in the plain part makes the real HTML part the better source. Without one, the
        // plain part itself is read as HTML.
        const QString html = partText(u"text/html", *payload).value_or(*plain);
        return htmlToText(html, HtmlMailHalves::plainOnly).plain;
    }
    const std::optional<QString> html = partText(u"text/html", *payload);
    return html ? htmlToText(*html, HtmlMailHalves::plainOnly).plain : QString();
}

QString richBodyText(const Part* payload) {
    if (!payload)
        return {};
    // The preference is the reverse of plainBodyText: HTML comes first because it carries the
    // formatting that Markdown can keep.
    if (std::optional<QString> html = partText(u"text/html", *payload))
        return htmlToText(*html, HtmlMailHalves::markdownOnly).markdown;
    const std::optional<QString> plain = partText(u"text/plain", *payload);
    if (!plain)
        return {};
    if (looksLikeHtml(*plain))
        return htmlToText(*plain, HtmlMailHalves::markdownOnly).markdown;
    // Truly plain text is escaped so that characters the sender typed, such as "*", are not taken
    // for formatting.
    return escapeMarkdown(*plain);
}

QString stripQuotedReply(QStringView text) {
    // What the sender wrote stops at a forwarded original; an attribution
    // ("On …, … wrote:") goes, and so do the quoted lines after it; an
    // attribution followed by unquoted text starts the earlier mail.
    const std::vector<QStringView> lines = linesAtEveryBreak(text);
    const std::size_t count = lines.size();
    std::vector<QStringView> kept;
    kept.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The trimmed copy serves only the tests below; the line is kept as written, with its
        // indentation.
        const QString t = trimmedText(lines[i]);
        if (t.startsWith(u"-----Original Message-----"))
            break;
        if (t.startsWith(u"On ") && t.endsWith(u"wrote:")) {
            std::size_t next = i + 1;
            while (next < count && trimmedText(lines[next]).isEmpty())
                ++next;
            // The first non-blank line after the attribution decides. With "On Monday, Anna
            // wrote:" followed by "> Hello", only the attribution goes and the loop continues, so
            // answers written between or below quoted lines survive. If unquoted text or nothing
            // follows, everything from the attribution on is cut.
            if (next == count || !trimmedText(lines[next]).startsWith(u'>'))
                break;
            continue;
        }
        if (t.startsWith(u'>'))
            continue;
        kept.push_back(lines[i]);
    }
    qsizetype size = qsizetype(kept.size());
    for (QStringView line : kept)
        size += line.size();
    QString joined;
    joined.reserve(size);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            joined += u'\n';
        joined += kept[i];
    }
    // Printable ASCII other than the space at both ends: nothing to trim.
    auto printable = [](QChar c) { return c.unicode() > u' ' && c.unicode() < 0x7F; };
    if (!joined.isEmpty() && printable(joined.front()) && printable(joined.back()))
        return joined;
    return trimmedText(joined);
}

// The part's type is lowercased before the lookup, so `types` must hold lowercase entries. Unlike
// partText, this looks at the declared type alone and needs no content.
bool containsCalendarPart(const Part* part, const TextSet& types) {
    if (!part)
        return false;
    if (part->mimeType && types.contains(part->mimeType->toLower()))
        return true;
    if (part->parts)
        for (const Part& child : *part->parts)
            if (containsCalendarPart(&child, types))
                return true;
    return false;
}

// Parts are listed depth first, a part before its children. A part that is not listed itself, for
// want of a name or because it is filtered out, still has its children searched.
EmailAttachments attachmentsOfPart(const Part* part) {
    EmailAttachments out;
    if (!part)
        return out;
    const QString name = trimmedText(part->filename.value_or(QString()));
    const QString type = part->mimeType.value_or(QStringLiteral("application/octet-stream")).toLower();
    if (!name.isEmpty()) {
        TextMap<QString> headers;
        // try_emplace keeps the first value when a header is repeated. Names and values are
        // lowercased for the tests below.
        if (part->headers)
            for (const GmailMessageResource::Header& h : *part->headers)
                headers.try_emplace(h.name.toLower(), h.value.toLower());
        const auto disposition = headers.find(QStringLiteral("content-disposition"));
        // Only images can be left out as inline: a PDF marked inline is still listed. An image
        // with a Content-ID counts as inline even if its disposition says attachment, since HTML
        // bodies refer to embedded images by that id.
        const bool inlineImage =
            type.startsWith(u"image/") && ((disposition != headers.end() && disposition->second.startsWith(u"inline")) ||
                                           headers.contains(QStringLiteral("content-id")));
        // The file name counts as well as the type, so an "invite.ics" sent as
        // application/octet-stream is left out too.
        const bool calendar = calendarTypes().contains(type) || name.toLower().endsWith(u".ics");
        const bool signature = type.contains(u"pkcs7-signature") || type == u"application/pgp-signature";
        if (!inlineImage && !calendar && !signature)
            out.push_back({name, type, part->body ? part->body->size : std::nullopt});
    }
    if (part->parts)
        for (const Part& child : *part->parts) {
            EmailAttachments more = attachmentsOfPart(&child);
            out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        }
    return out;
}

EmailMessage emailMessage(const GmailMessageResource& resource) {
    EmailMessage m;
    m.id = resource.id;
    m.threadId = resource.threadId;
    const Part* payload = resource.payload ? &*resource.payload : nullptr;
    if (payload && payload->headers)
        for (const GmailMessageResource::Header& h : *payload->headers) {
            const QString key = h.name.toLower();
            // The last value of a repeated header wins in the map. Authentication-Results may come
            // several times, so each value is also kept in header order, which
            // isSenderAuthenticated depends on.
            m.headers.insert_or_assign(key, h.value);
            if (key == u"authentication-results")
                m.authenticationResults.push_back(h.value);
        }
    const std::optional<double> ms = resource.internalDate ? decimalNumber(*resource.internalDate) : std::nullopt;
    // Gmail gives the date in milliseconds: "1700000000000" becomes 1700000000 seconds. A missing
    // or malformed date becomes 0, the start of 1970.
    m.date = Timestamp::fromUnixSeconds(ms ? *ms / 1000.0 : 0.0);
    m.labelIds = resource.labelIds.value_or(TextList());

    // headerText returns a reference, so the empty fallback needs a variable that outlives each
    // call. The lambda reads m.headers, which must be filled by now.
    const QString noHeader;
    auto headerText = [&](const char* name) -> const QString& {
        const auto it = m.headers.find(QString::fromLatin1(name));
        return it == m.headers.end() ? noHeader : it->second;
    };
    const std::vector<EmailAddress> from = parseAddressList(headerText("from"));
    m.from = from.empty() ? EmailAddress{} : from.front();
    m.to = parseAddressList(headerText("to"));
    m.cc = parseAddressList(headerText("cc"));
    const std::vector<EmailAddress> replyTo = parseAddressList(headerText("reply-to"));
    if (!replyTo.empty())
        m.replyTo = replyTo.front();
    const std::optional<QString> subject = m.header(QStringLiteral("subject"));
    m.subject = strippingInvisibles(subject ? *subject : QStringLiteral("(no subject)"));
    m.rfcMessageId = m.header(QStringLiteral("message-id"));
    m.references = m.header(QStringLiteral("references"));

    m.body = strippingInvisibles(stripQuotedReply(plainBodyText(payload)));
    // Entities are decoded first, so that invisible characters written as entities can be taken
    // out as well.
    m.snippet = strippingInvisibles(decodeHTMLEntities(resource.snippet.value_or(QString())));
    m.richBody = stripQuotedReply(richBodyText(payload));
    m.isCalendarInvite = containsCalendarPart(payload, calendarTypes());
    m.attachments = attachmentsOfPart(payload);
    return m;
}

namespace GmailAuthentication {

// Cuts the value into statements at ";" and into tokens at white space, skipping comments. In
// "mx.google.com; dkim=pass header.d=example.com" the first statement gives the authserv-id, the
// second the method "dkim", the result "pass" and one property. Quotes and backslashes are refused
// at the start because this splitting does not understand them: a ";" inside a quoted string would
// be taken for the end of a statement.
std::optional<Results> parse(QStringView value) {
    if (value.contains(u'"') || value.contains(u'\\'))
        return std::nullopt;
    std::vector<TextList> statements(1);
    QString token;
    int comment = 0;
    auto endToken = [&] {
        if (!token.isEmpty())
            statements.back().push_back(token);
        token.clear();
    };
    for (QChar c : value) {
        // Comments nest, so the depth is counted and the text resumes only at 0. A ";" or "="
        // inside a comment has no effect.
        if (comment > 0) {
            if (c == u'(')
                ++comment;
            else if (c == u')')
                --comment;
            continue;
        }
        if (c == u'(') {
            // A comment also ends a token, so "pass(ok)" gives "pass" and does not join with what
            // follows the comment.
            endToken();
            comment = 1;
        } else if (c == u')') {
            return std::nullopt;
        } else if (c == u';') {
            endToken();
            statements.emplace_back();
        } else if (c.isSpace()) {
            endToken();
        } else {
            token.append(c);
        }
    }
    if (comment > 0)
        return std::nullopt;
    endToken();

    Results results;
    if (!statements.front().empty())
        results.authservId = statements.front().front().toLower();
    for (size_t s = 1; s < statements.size(); ++s) {
        const TextList& tokens = statements[s];
        if (tokens.empty())
            continue;
        // A statement that does not open with "name=result", such as a bare "none", adds no
        // method.
        const qsizetype eq = tokens.front().indexOf(u'=');
        if (eq < 0)
            continue;
        Method method{tokens.front().first(eq).toLower(), tokens.front().sliced(eq + 1).toLower(), {}};
        for (size_t t = 1; t < tokens.size(); ++t) {
            const qsizetype at = tokens[t].indexOf(u'=');
            if (at < 0)
                continue;
            const QString key = tokens[t].first(at).toLower();
            // With a property given twice it would be unclear which value counts, so the whole
            // header value is refused, not just this statement.
            if (method.properties.contains(key))
                return std::nullopt;
            method.properties.emplace(key, tokens[t].sliced(at + 1).toLower());
        }
        results.methods.push_back(std::move(method));
    }
    return results;
}

} // namespace GmailAuthentication

bool isSenderAuthenticated(QStringView sender, const TextList& authenticationResults) {
    const qsizetype at = sender.lastIndexOf(u'@');
    if (at < 0)
        return false;
    const QString domain = sender.sliced(at + 1).toString().toLower();
    if (domain.isEmpty())
        return false;
    std::optional<GmailAuthentication::Results> ours;
    for (const QString& value : authenticationResults) {
        std::optional<GmailAuthentication::Results> parsed = GmailAuthentication::parse(value);
        // Values are read in order up to the first one with Google's id. An unreadable value or
        // one without an id before that point makes the answer false; values after it are not
        // looked at.
        if (!parsed || !parsed->authservId)
            return false;
        if (*parsed->authservId == QStringView(GmailAuthentication::kGoogleAuthservId)) {
            ours = std::move(parsed);
            break;
        }
    }
    if (!ours)
        return false;
    auto property = [](const GmailAuthentication::Method& m, const char* key) -> std::optional<QString> {
        const auto it = m.properties.find(QString::fromLatin1(key));
        return it == m.properties.end() ? std::nullopt : std::optional<QString>(it->second);
    };
    std::vector<const GmailAuthentication::Method*> dmarc;
    for (const GmailAuthentication::Method& m : ours->methods)
        if (m.method == u"dmarc")
            dmarc.push_back(&m);
    if (!dmarc.empty()) {
        const QString result = dmarc.front()->result;
        const std::optional<QString> headerFrom = property(*dmarc.front(), "header.from");
        // Several DMARC verdicts count only if they agree on both result and header.from;
        // otherwise the answer is false.
        for (const GmailAuthentication::Method* m : dmarc)
            if (m->result != result || property(*m, "header.from") != headerFrom)
                return false;
        // A pass decides alone, and the domain must match exactly: header.from=example.com does
        // not vouch for mail.example.com. Without header.from the answer is false, and DKIM is not
        // tried.
        if (result == u"pass")
            return headerFrom && *headerFrom == domain;
        // Only "none" and "bestguesspass" go on to DKIM, as does a value with no DMARC statement.
        // Another result, such as "fail", is final even if a DKIM signature passed.
        if (result != u"none" && result != u"bestguesspass")
            return false;
    }
    for (const GmailAuthentication::Method& m : ours->methods) {
        if (m.method != u"dkim" || m.result != u"pass")
            continue;
        std::optional<QString> signing = property(m, "header.d");
        if (!signing) {
            if (const std::optional<QString> identity = property(m, "header.i")) {
                const qsizetype a = identity->lastIndexOf(u'@');
                // Without header.d, the signing domain comes from the identity: "@example.com"
                // gives "example.com", and an identity without "@" is used whole.
                signing = a < 0 ? *identity : identity->sliced(a + 1);
            }
        }
        // A signing domain without a dot is passed over, since "com" would otherwise match each
        // sender domain ending in ".com".
        if (!signing || !signing->contains(u'.'))
            continue;
        // The added dot makes the match end at a label: a signature by example.com covers
        // mail.example.com but not myexample.com. It does not work upwards, so a signature by
        // mail.example.com does not cover example.com.
        if (domain == *signing || domain.endsWith(u'.' + *signing))
            return true;
    }
    return false;
}

} // namespace brx
