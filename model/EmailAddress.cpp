#include "model/EmailAddress.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"

#include <QUrl>

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/idna.h>
#include <unicode/uchar.h>

namespace brx {

BRX_RECORD_IMPL(EmailAddress, BRX_EMAILADDRESS_FIELDS)

namespace {

// The Unicode scalar at position i and its length in UTF-16 units. An unpaired
// surrogate is no scalar at all and comes back as itself with length 1.
char32_t scalarAt(QStringView s, qsizetype i, qsizetype& width) {
    const char16_t c = s.utf16()[i];
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s.utf16()[i + 1])) {
        width = 2;
        return QChar::surrogateToUcs4(c, s.utf16()[i + 1]);
    }
    width = 1;
    return c;
}

// The general categories that may not appear anywhere in an address: controls,
// format characters, separators and combining marks. Built once.
uint32_t refusedCategories() {
    static const uint32_t mask = [] {
        uint32_t m = 0;
        for (UCharCategory c : {U_CONTROL_CHAR, U_FORMAT_CHAR, U_SPACE_SEPARATOR, U_LINE_SEPARATOR,
                                U_PARAGRAPH_SEPARATOR, U_NON_SPACING_MARK, U_COMBINING_SPACING_MARK,
                                U_ENCLOSING_MARK})
            m |= U_MASK(c);
        return m;
    }();
    return mask;
}

bool isRefusedInAddress(char32_t c) {
    switch (c) {
    case u',': case u';': case u':': case u'<': case u'>': case u'"':
    case u'(': case u')': case u'[': case u']': case u'\\':
        return true;
    default:
        break;
    }
    // An unpaired surrogate is not a character of any text and is refused too.
    if (c >= 0xD800 && c <= 0xDFFF)
        return true;
    return (U_MASK(u_charType(UChar32(c))) & refusedCategories()) != 0;
}

bool hasNonAscii(QStringView s) { return !isAscii(s); }

// The grapheme-cluster boundaries of a text: 0, every boundary, size().
std::vector<qsizetype> graphemeBoundaries(QStringView text) {
    std::vector<qsizetype> out{0};
    if (text.isEmpty())
        return out;
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            it.reset();
        return it;
    }();
    if (!iterator) {
        // Without ICU's break data every scalar stands alone.
        for (qsizetype i = 0, w = 1; i < text.size(); i += w) {
            scalarAt(text, i, w);
            out.push_back(i + w);
        }
        return out;
    }
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUChars(nullptr, reinterpret_cast<const UChar*>(text.utf16()), text.size(), &status);
    iterator->setText(ut, status);
    if (U_SUCCESS(status)) {
        for (int32_t b = iterator->next(); b != icu::BreakIterator::DONE; b = iterator->next())
            out.push_back(b);
    }
    static const icu::UnicodeString noText;
    iterator->setText(noText); // drop the reference to the caller's text
    utext_close(ut);
    if (out.back() != text.size())
        out.push_back(text.size());
    return out;
}

// The ASCII form of a domain as a URL parser gives the host of "https://"
// followed by the domain: IDNA ToASCII (UTS #46, non-transitional, with the
// joiner and bidi checks and without the hyphen and DNS length checks, as URL
// parsers apply it). None when no host results or the conversion refuses it.
std::optional<QString> urlAsciiHost(const QString& domain) {
    const QUrl url(QStringLiteral("https://") + domain);
    if (!url.isValid())
        return std::nullopt;
    const QString host = url.host(QUrl::FullyEncoded);
    if (host.isEmpty())
        return std::nullopt;
    // Qt's own conversion is lenient; read the result again with ICU's UTS #46
    // so that a name a URL parser refuses (a joiner out of context, a label
    // that starts with a combining mark, mixed directions) gives no host.
    static const icu::IDNA* idna = [] {
        UErrorCode status = U_ZERO_ERROR;
        icu::IDNA* p = icu::IDNA::createUTS46Instance(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
                                                          UIDNA_NONTRANSITIONAL_TO_ASCII |
                                                          UIDNA_NONTRANSITIONAL_TO_UNICODE,
                                                      status);
        if (U_FAILURE(status)) {
            delete p;
            return static_cast<icu::IDNA*>(nullptr);
        }
        return p;
    }();
    if (!idna)
        return std::nullopt;
    constexpr uint32_t ignored = UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4 |
                                 UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                 UIDNA_ERROR_DOMAIN_NAME_TOO_LONG;
    const icu::UnicodeString in(reinterpret_cast<const UChar*>(host.utf16()), int32_t(host.size()));
    icu::UnicodeString out;
    icu::IDNAInfo info;
    UErrorCode status = U_ZERO_ERROR;
    idna->nameToASCII(in, out, info, status);
    if (U_FAILURE(status) || (info.getErrors() & ~ignored) != 0 || out.isEmpty())
        return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

// True when the needle occurs in the text starting and ending on boundaries.
bool containsOnBoundaries(const QString& text, const std::vector<bool>& boundary, QStringView needle) {
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1))
        if (boundary[size_t(at)] && boundary[size_t(at + needle.size())])
            return true;
    return false;
}

bool isWordCluster(QStringView cluster) {
    qsizetype w = 1;
    const UChar32 c = UChar32(scalarAt(cluster, 0, w));
    return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) ||
           u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// Percent-encoding for a URL query: everything outside the RFC 3986 query set
// as %XX of its UTF-8 bytes. None for text that is not valid Unicode.
std::optional<QString> queryEncoded(const QString& text) {
    for (qsizetype i = 0, w = 1; i < text.size(); i += w)
        if (QChar::isSurrogate(scalarAt(text, i, w)))
            return std::nullopt;
    // "&", "=" and "+" are encoded too: in a query's value they would end
    // it, or read as a space.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!$'()*,;:@/?")));
}

} // namespace

bool isWellFormedAddress(QStringView text) {
    const qsizetype at = text.indexOf(u'@');
    if (at <= 0 || at == text.size() - 1 || text.indexOf(u'@', at + 1) >= 0)
        return false;
    for (qsizetype i = 0, w = 1; i < text.size(); i += w)
        if (isRefusedInAddress(scalarAt(text, i, w)))
            return false;
    return true;
}

QString trimHeaderSpace(QStringView text) {
    auto isHeaderSpace = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
    };
    qsizetype begin = 0, end = text.size();
    while (begin < end && isHeaderSpace(text[begin]))
        ++begin;
    while (end > begin && isHeaderSpace(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

QString addressDomain(QStringView address) {
    const qsizetype at = address.lastIndexOf(u'@');
    const QString domain = lowercased(at < 0 ? address : address.mid(at + 1));
    if (!hasNonAscii(domain))
        return domain;
    if (const auto host = urlAsciiHost(domain)) {
        const QString lower = lowercased(*host);
        if (lower.contains(QLatin1String("xn--")))
            return lower;
    }
    return domain;
}

QString displayAddress(QStringView address) {
    QString shown = address.toString();
    // The last "@" standing alone as a user-perceived character.
    const std::vector<qsizetype> bounds = graphemeBoundaries(address);
    qsizetype at = -1;
    for (size_t k = bounds.size() - 1; k > 0; --k) {
        if (bounds[k] - bounds[k - 1] == 1 && address[bounds[k - 1]] == u'@') {
            at = bounds[k - 1];
            break;
        }
    }
    if (at > 0) {
        const QStringView local = address.left(at);
        const QString domain = address.mid(at + 1).toString();
        if (hasNonAscii(domain)) {
            const auto host = urlAsciiHost(domain);
            if (host && lowercased(*host).contains(QLatin1String("xn--")) && lowercased(domain) != lowercased(*host))
                shown += QStringLiteral(" (") + local.toString() + u'@' + *host + u')';
        }
    }
    return QChar(0x2066) + shown + QChar(0x2069);
}

bool isNoReplyAddress(QStringView text) {
    const QString lower = lowercased(text);
    const std::vector<qsizetype> bounds = graphemeBoundaries(lower);
    const size_t clusters = bounds.size() - 1;
    auto clusterAt = [&](size_t k) { return QStringView(lower).mid(bounds[k], bounds[k + 1] - bounds[k]); };

    // The first non-empty part between "@" characters.
    size_t first = 0;
    while (first < clusters && clusterAt(first) == u"@")
        ++first;
    size_t last = first;
    while (last < clusters && clusterAt(last) != u"@")
        ++last;

    // Words: runs of letters and numbers, joined by single spaces with one
    // space before and after; boundary[i] marks the cluster boundaries.
    QString joined = QStringLiteral(" ");
    std::vector<bool> boundary{true, true};
    std::vector<std::pair<qsizetype, qsizetype>> words;
    bool inWord = false;
    for (size_t k = first; k < last; ++k) {
        const QStringView c = clusterAt(k);
        if (!isWordCluster(c)) {
            inWord = false;
            continue;
        }
        if (!inWord) {
            if (!words.empty()) {
                joined += u' ';
                boundary.push_back(true);
            }
            words.push_back({joined.size(), joined.size()});
            inWord = true;
        }
        joined += c;
        boundary.resize(size_t(joined.size()) + 1, false);
        boundary.back() = true;
        words.back().second = joined.size();
    }
    joined += u' ';
    boundary.push_back(true);

    for (const auto& [s, e] : words) {
        const QString word = joined.mid(s, e - s);
        const std::vector<bool> wordBoundary(boundary.begin() + s, boundary.begin() + e + 1);
        if (containsOnBoundaries(word, wordBoundary, u"noreply") ||
            containsOnBoundaries(word, wordBoundary, u"donotreply"))
            return true;
    }
    return containsOnBoundaries(joined, boundary, u" no reply ") ||
           containsOnBoundaries(joined, boundary, u" do not reply ");
}

std::optional<Url> gmailWebURL(const QString& threadId, const std::optional<QString>& account) {
    QString text = QStringLiteral("https://") + QLatin1String(kGmailWebHost);
    const std::optional<QString> encoded = account ? queryEncoded(*account) : std::nullopt;
    if (encoded)
        text += QStringLiteral("/mail/u/?authuser=") + *encoded + QStringLiteral("#all/") + threadId;
    else
        text += QStringLiteral("/mail/u/0/#all/") + threadId;
    if (!Url::isValidText(text))
        return std::nullopt;
    return Url(text);
}

bool isPriorityAddress(const TextList& priorityPeople, const std::optional<QString>& address) {
    // The list runs over every card whenever the list is ordered: an empty
    // one costs nothing.
    if (priorityPeople.empty() || !address || trimmedText(*address).isEmpty())
        return false;
    const QString wanted = lowercased(trimmedText(*address));
    for (const QString& k : priorityPeople)
        if (textEquals(lowercased(trimmedText(k)), wanted))
            return true;
    return false;
}

} // namespace brx
