#include "foundation/HtmlMailText.h"

#include "foundation/HtmlEntity.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include <unicode/uchar.h>

namespace brx {

namespace {

using namespace std::string_view_literals;

// The white space of the patterns' \s: tab, line feed, form feed, carriage
// return and the separators (Zs, Zl, Zp).
bool isPatternSpace(QChar c) {
    const char16_t u = c.unicode();
    if (u == u'\t' || u == u'\n' || u == u'\f' || u == u'\r' || u == u' ')
        return true;
    if (u < 0x80)
        return false;
    const QChar::Category k = c.category();
    return k == QChar::Separator_Space || k == QChar::Separator_Line || k == QChar::Separator_Paragraph;
}

bool isBasicLatinLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiAlnum(QChar c) { return isBasicLatinLetter(c) || (c >= u'0' && c <= u'9'); }
bool isDigit(QChar c) { return c.isDigit(); }

bool isOneOf(QStringView name, std::initializer_list<std::u16string_view> names) {
    for (std::u16string_view n : names)
        if (name == QStringView(n.data(), qsizetype(n.size())))
            return true;
    return false;
}

bool isVoidTag(QStringView n) {
    return isOneOf(n, {u"br"sv, u"img"sv, u"meta"sv, u"link"sv, u"input"sv, u"hr"sv, u"col"sv, u"area"sv, u"base"sv, u"wbr"sv, u"source"sv});
}
bool isSkippedTag(QStringView n) {
    return isOneOf(n, {u"head"sv, u"style"sv, u"script"sv, u"title"sv, u"template"sv, u"noscript"sv, u"svg"sv, u"object"sv});
}
bool isImpliedEndTag(QStringView n) {
    return isOneOf(n, {u"p"sv, u"li"sv, u"td"sv, u"th"sv, u"tr"sv, u"dt"sv, u"dd"sv, u"option"sv});
}

QString withEntities(QStringView text) {
    return text.contains(u'&') ? decodeHTMLEntities(text) : text.toString();
}

// The attribute text lowercased, without any white space.
QString compactStyle(QStringView attributes) {
    QString out(attributes.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (const QChar c : attributes) {
        if (isPatternSpace(c))
            continue;
        const char16_t u = c.unicode();
        *o++ = u < 0x80 ? QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u) : c.toLower();
    }
    out.truncate(o - out.constData());
    return out;
}

// Positions where `word` occurs at the start of the text or right after
// one of ; " '.
bool startsDeclaration(QStringView s, qsizetype at) {
    return at == 0 || s[at - 1] == u';' || s[at - 1] == u'"' || s[at - 1] == u'\'';
}

// A "0" at `at` that is not followed by a point or a digit.
bool isBareZero(QStringView s, qsizetype at) {
    return at < s.size() && s[at] == u'0' && (at + 1 >= s.size() || (s[at + 1] != u'.' && !isDigit(s[at + 1])));
}

bool isWordChar(QChar c) { return c == u'_' || c.isLetterOrNumber() || c.isMark(); }

// A bare hidden attribute, not part of a longer name.
bool hasHiddenAttribute(QStringView s) {
    const QStringView word(u"hidden");
    for (qsizetype at = s.indexOf(word); at >= 0; at = s.indexOf(word, at + 1)) {
        const bool before = at == 0 || (s[at - 1] != u'-' && !isWordChar(s[at - 1]));
        const qsizetype end = at + word.size();
        const bool after = end == s.size() || s[end] == u'=' || s[end] == u'/' || isPatternSpace(s[end]);
        if (before && after)
            return true;
    }
    return false;
}

// What the (compact) attribute text of an element says of its visibility.
struct StyleFacts {
    // display:none, mso-hide:all, visibility:hidden, a bare hidden
    // attribute, a zero opacity, a transparent colour, or overflow:hidden
    // with a zero height or width.
    bool hidden = false;
    // Whether the text is set in a zero-size font; none when the font size
    // is not set.
    std::optional<bool> zeroFont;
};

// One pass over the declarations ("property:value") of the text. Each rule
// is a plain search of the text: "display:none" counts wherever it stands.
StyleFacts styleFacts(QStringView s) {
    StyleFacts facts;
    bool overflowHidden = false, zeroSize = false, fontSize = false, zeroFont = false;
    for (qsizetype at = s.indexOf(u':'); at >= 0; at = s.indexOf(u':', at + 1)) {
        // Every property below ends in one of these letters.
        switch (at > 0 ? s[at - 1].unicode() : u'\0') {
        case u'y': case u'e': case u'r': case u'w': case u't': case u'h': break;
        default: continue;
        }
        const QStringView before = s.first(at), after = s.sliced(at + 1);
        auto declares = [&](QStringView property) {
            return before.endsWith(property) && startsDeclaration(s, at - property.size());
        };
        if ((before.endsWith(u"display") && after.startsWith(u"none")) ||
            (before.endsWith(u"mso-hide") && after.startsWith(u"all")) ||
            (before.endsWith(u"visibility") && after.startsWith(u"hidden")) ||
            (before.endsWith(u"color") && after.startsWith(u"transparent")) ||
            (declares(u"opacity") && isBareZero(s, at + 1)))
            facts.hidden = true;
        if (before.endsWith(u"overflow") && after.startsWith(u"hidden"))
            overflowHidden = true;
        for (QStringView property : {QStringView(u"height"), QStringView(u"width")}) {
            if (!before.endsWith(property) || !isBareZero(s, at + 1))
                continue;
            const qsizetype p = at - property.size();
            if (startsDeclaration(s, p) || (p >= 4 && s.sliced(p - 4, 4) == u"max-" && startsDeclaration(s, p - 4)))
                zeroSize = true;
        }
        if (declares(u"font-size")) {
            fontSize = true;
            zeroFont = zeroFont || isBareZero(s, at + 1);
        }
    }
    if (!facts.hidden && (overflowHidden && zeroSize))
        facts.hidden = true;
    if (!facts.hidden && hasHiddenAttribute(s))
        facts.hidden = true;
    if (fontSize)
        facts.zeroFont = zeroFont;
    return facts;
}

// The value of an attribute in an attribute text, entities decoded.
std::optional<QString> attributeValue(QStringView name, QStringView attributes) {
    for (qsizetype at = 0; at + name.size() <= attributes.size(); ++at) {
        if (at > 0 && !isPatternSpace(attributes[at - 1]))
            continue;
        if (attributes.sliced(at, name.size()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        qsizetype i = at + name.size();
        while (i < attributes.size() && isPatternSpace(attributes[i]))
            ++i;
        if (i >= attributes.size() || attributes[i] != u'=')
            continue;
        ++i;
        while (i < attributes.size() && isPatternSpace(attributes[i]))
            ++i;
        if (i >= attributes.size())
            continue;
        const QChar quote = attributes[i];
        // A quote that never closes is read as the start of a bare value.
        if (quote == u'"' || quote == u'\'') {
            const qsizetype close = attributes.indexOf(quote, i + 1);
            if (close >= 0)
                return withEntities(attributes.sliced(i + 1, close - i - 1));
        }
        qsizetype end = i;
        while (end < attributes.size() && !isPatternSpace(attributes[end]) && attributes[end] != u'>')
            ++end;
        if (end == i)
            continue;
        return withEntities(attributes.sliced(i, end - i));
    }
    return std::nullopt;
}

bool isMarkdownSpecial(char16_t c) {
    return c == u'\\' || c == u'`' || c == u'*' || c == u'_' || c == u'[' || c == u']' || c == u'~';
}

void appendEscaped(QString& out, QStringView text) {
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isMarkdownSpecial(text[i].unicode()))
            continue;
        out.append(text.sliced(run, i - run));
        out.append(u'\\');
        run = i;
    }
    out.append(text.sliced(run));
}

// The backslashes of appendEscaped taken away.
QString unescaped(QStringView s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size() && isMarkdownSpecial(s[i + 1].unicode()))
            ++i;
        out += s[i];
    }
    return out;
}

// Whether a link's address starts with http://, https:// or mailto: in any
// case, as its lowercased text would.
bool isWebOrMailAddress(const QString& href) {
    auto startsWithLower = [&](QStringView prefix) {
        if (href.size() < prefix.size())
            return false;
        for (qsizetype i = 0; i < prefix.size(); ++i) {
            const char16_t u = href[i].unicode();
            if (u >= 0x80) // a letter beyond ASCII may lowercase to one in it
                return QStringView(href.toLower()).startsWith(prefix);
            if ((u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u) != prefix[i].unicode())
                return false;
        }
        return true;
    };
    return startsWithLower(u"http://") || startsWithLower(u"https://") || startsWithLower(u"mailto:");
}

bool hasControlOrBreak(QStringView href) {
    return std::ranges::any_of(href, [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
    });
}

// What a tag does to the texts.
enum class TagKind { none, lineBreak, paragraph, line, listItem, cell, link };

TagKind tagKind(QStringView name) {
    if (name == u"br")
        return TagKind::lineBreak;
    if (isOneOf(name, {u"p"sv, u"h1"sv, u"h2"sv, u"h3"sv, u"h4"sv, u"h5"sv, u"h6"sv, u"blockquote"sv, u"ul"sv, u"ol"sv, u"table"sv, u"hr"sv}))
        return TagKind::paragraph;
    if (isOneOf(name, {u"div"sv, u"tr"sv, u"section"sv, u"article"sv, u"header"sv, u"footer"sv, u"center"sv, u"dd"sv, u"dt"sv}))
        return TagKind::line;
    if (name == u"li")
        return TagKind::listItem;
    if (name == u"td" || name == u"th")
        return TagKind::cell;
    if (name == u"a")
        return TagKind::link;
    return TagKind::none;
}

// One of the two texts being written.
class HTMLTextWriter {
public:
    explicit HTMLTextWriter(bool markdown) : markdown_(markdown) {}

    void reserve(qsizetype size) { text_.reserve(size); }

    // Text of the mail (entities decoded): each run of white space (no-break
    // spaces included) becomes one space, a leading one dropped after a line
    // break, a space or nothing; Markdown's characters are escaped in the
    // Markdown text.
    void appendText(QStringView text) {
        const qsizetype old = text_.size();
        const qsizetype need = old + text.size() * (markdown_ ? 2 : 1) + 1;
        if (text_.capacity() < need)
            text_.reserve(std::max(need, text_.capacity() * 2));
        text_.resize(need);
        QChar* const base = text_.data();
        QChar* o = base + old;
        const bool dropLeading = old == 0 || base[old - 1] == u'\n' || base[old - 1] == u' ';
        bool atStart = true, inSpace = false;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            // Printable ASCII is neither white space nor a no-break space.
            const bool space = (u > u' ' && u < 0x80) ? false : (u == 0xA0 || isPatternSpace(c));
            if (space) {
                inSpace = true;
                continue;
            }
            if (inSpace && !(atStart && dropLeading))
                *o++ = u' ';
            inSpace = false;
            atStart = false;
            if (markdown_ && isMarkdownSpecial(u))
                *o++ = u'\\';
            *o++ = c;
        }
        if (inSpace && !(atStart && dropLeading))
            *o++ = u' ';
        text_.truncate(o - base);
    }

    void handleTag(TagKind kind, bool closing, QStringView attributes) {
        switch (kind) {
        case TagKind::lineBreak:
            trimTrailingSpaces();
            text_.append(u'\n');
            break;
        case TagKind::paragraph:
            endParagraph();
            break;
        case TagKind::line:
            endLine();
            break;
        case TagKind::listItem:
            endLine();
            if (!closing)
                text_.append(QStringLiteral("• "));
            break;
        case TagKind::cell:
            if (closing)
                appendText(u" ");
            break;
        case TagKind::link:
            if (closing)
                closeLink();
            else
                links_.push_back({text_.size(), attributeValue(u"href", attributes)});
            break;
        case TagKind::none:
            break;
        }
    }

    QString finishText() const;

private:
    void trimTrailingSpaces() {
        qsizetype n = text_.size();
        while (n > 0 && text_[n - 1] == u' ')
            --n;
        text_.truncate(n);
    }
    void endLine() {
        trimTrailingSpaces();
        if (!text_.isEmpty() && !text_.endsWith(u'\n'))
            text_.append(u'\n');
    }
    void endParagraph() {
        trimTrailingSpaces();
        if (text_.isEmpty())
            return;
        while (!text_.endsWith(QStringLiteral("\n\n")))
            text_.append(u'\n');
    }
    void closeLink() {
        if (links_.empty())
            return;
        const Link link = std::move(links_.back());
        links_.pop_back();
        // An address holding a control character or a line break is no
        // address to offer: the words stay plain.
        if (!markdown_ || !link.href || !isWebOrMailAddress(*link.href) || hasControlOrBreak(*link.href))
            return;
        if (text_.size() < link.start)
            return;
        const QStringView span = QStringView(text_).sliced(link.start);
        const QString words = trimmedText(span);
        if (words.isEmpty() || words.contains(u'\n'))
            return;
        qsizetype lead = 0;
        while (lead < span.size() && isPatternSpace(span[lead]))
            ++lead;
        // [words](address), the address's spaces and parentheses
        // percent-encoded, written over the words as they stood.
        const QString& href = *link.href;
        text_.truncate(link.start + lead);
        text_.reserve(text_.size() + words.size() + href.size() + 16);
        text_.append(u'[');
        text_.append(words);
        text_.append(u"](");
        qsizetype run = 0;
        for (qsizetype i = 0; i < href.size(); ++i) {
            const char16_t u = href[i].unicode();
            if (u != u' ' && u != u'(' && u != u')')
                continue;
            text_.append(QStringView(href).sliced(run, i - run));
            text_.append(u == u' ' ? u"%20" : u == u'(' ? u"%28" : u"%29");
            run = i + 1;
        }
        text_.append(QStringView(href).sliced(run));
        text_.append(u')');
    }

    struct Link {
        qsizetype start;
        std::optional<QString> href;
    };
    bool markdown_;
    QString text_;
    std::vector<Link> links_;
};

bool isHorizontalSpace(QChar c) { return isSpaceOrTab(c.unicode()); }

// A currency sign, whole units and two cents digits that tags had set apart
// ("$ 12 99") joined into one amount ("$12.99"). `at` is the sign.
std::optional<QString> joinedPrice(QStringView s, qsizetype at, qsizetype width, qsizetype& end) {
    auto isGap = [&](qsizetype i) { return i < s.size() && (s[i] == u' ' || s[i] == u'\n'); };
    auto digitsFrom = [&](qsizetype i) {
        qsizetype j = i;
        while (j < s.size() && isDigit(s[j]))
            ++j;
        return j;
    };
    qsizetype i = at + width;
    if (!isGap(i))
        return std::nullopt;
    const qsizetype unitsStart = ++i;
    qsizetype unitsEnd = -1;
    // Grouped thousands first (1,299), then a plain run of digits.
    const qsizetype lead = digitsFrom(unitsStart);
    if (lead > unitsStart && lead - unitsStart <= 3) {
        qsizetype j = lead;
        int groups = 0;
        while (j + 4 <= s.size() && s[j] == u',' && isDigit(s[j + 1]) && isDigit(s[j + 2]) && isDigit(s[j + 3])) {
            j += 4;
            ++groups;
        }
        if (groups > 0 && isGap(j))
            unitsEnd = j;
    }
    if (unitsEnd < 0) {
        if (lead == unitsStart || !isGap(lead))
            return std::nullopt;
        unitsEnd = lead;
    }
    const qsizetype cents = unitsEnd + 1;
    if (cents + 2 > s.size() || !isDigit(s[cents]) || !isDigit(s[cents + 1]))
        return std::nullopt;
    if (cents + 2 < s.size() && !isGap(cents + 2))
        return std::nullopt;
    end = cents + 2;
    return s.sliced(at, width).toString() + s.sliced(unitsStart, unitsEnd - unitsStart).toString() + u'.' + s.sliced(cents, 2).toString();
}

bool isCurrencySign(QStringView s, qsizetype i, qsizetype& width) {
    if (s[i].unicode() < 0x80) { // "$" is the one ASCII currency sign
        width = 1;
        return s[i] == u'$';
    }
    const char32_t c = codePointAt(s, i, &width);
    return u_charType(UChar32(c)) == U_CURRENCY_SYMBOL;
}

QString joinSplitPrices(const QString& text) {
    QString out;
    qsizetype copied = 0;
    const QStringView s(text);
    for (qsizetype i = 0; i < s.size();) {
        // A currency sign is "$" or beyond ASCII.
        if (s[i].unicode() < 0x80 && s[i] != u'$') {
            ++i;
            continue;
        }
        qsizetype width = 1;
        if ((i == 0 || s[i - 1] == u' ' || s[i - 1] == u'\n') && isCurrencySign(s, i, width)) {
            qsizetype end = 0;
            if (std::optional<QString> price = joinedPrice(s, i, width, end)) {
                out.append(s.sliced(copied, i - copied));
                out.append(*price);
                copied = i = end;
                continue;
            }
        }
        i += width;
    }
    if (copied == 0)
        return text;
    out.append(s.sliced(copied));
    return out;
}

QString HTMLTextWriter::finishText() const {
    // Each line trimmed of horizontal white space; at most one blank line.
    QString lines;
    lines.reserve(text_.size());
    int breaks = 0;
    for (qsizetype start = 0; start <= text_.size();) {
        qsizetype end = text_.indexOf(u'\n', start);
        if (end < 0)
            end = text_.size();
        qsizetype a = start, b = end;
        while (a < b && isHorizontalSpace(text_[a]))
            ++a;
        while (b > a && isHorizontalSpace(text_[b - 1]))
            --b;
        if (a < b) {
            if (!lines.isEmpty() || breaks > 0)
                lines.append(breaks >= 2 ? QStringLiteral("\n\n") : QStringLiteral("\n"));
            lines.append(QStringView(text_).sliced(a, b - a));
            breaks = 0;
        }
        if (end == text_.size())
            break;
        ++breaks;
        start = end + 1;
    }
    return trimmedText(joinSplitPrices(lines));
}

struct OpenElement {
    QString name;
    bool zeroFont;
};

} // namespace

QString escapeMarkdown(QStringView text) {
    QString out;
    out.reserve(text.size() + 8);
    appendEscaped(out, text);
    return out;
}

HtmlMailText htmlToText(QStringView html, HtmlMailHalves halves) {
    const bool wantPlain = halves != HtmlMailHalves::markdownOnly;
    const bool wantMarkdown = halves != HtmlMailHalves::plainOnly;
    HTMLTextWriter plain(false), markdown(true);
    // The words are fewer than the HTML's characters; escapes add a few.
    if (wantPlain)
        plain.reserve(html.size());
    if (wantMarkdown)
        markdown.reserve(html.size() + html.size() / 8);
    std::vector<OpenElement> open;
    QString skipping; // the element whose content is skipped, or empty
    int skipDepth = 0;

    auto text = [&](QStringView token) {
        if (!skipping.isEmpty() || (!open.empty() && open.back().zeroFont))
            return;
        const QString decoded = token.contains(u'&') ? decodeHTMLEntities(token) : QString();
        const QStringView t = decoded.isNull() ? token : QStringView(decoded);
        if (wantPlain)
            plain.appendText(t);
        if (wantMarkdown)
            markdown.appendText(t);
    };
    auto toWriters = [&](QStringView name, bool closing, QStringView attributes) {
        const TagKind kind = tagKind(name);
        if (kind == TagKind::none)
            return;
        if (wantPlain)
            plain.handleTag(kind, closing, attributes);
        if (wantMarkdown)
            markdown.handleTag(kind, closing, attributes);
    };
    auto tag = [&](QStringView rawName, bool closing, QStringView attributes) {
        // The name lowercased (ASCII letters and digits), on the stack when
        // it is short as tag names are.
        char16_t shortName[32];
        QString longName;
        char16_t* lower = shortName;
        if (rawName.size() > qsizetype(std::size(shortName))) {
            longName.resize(rawName.size());
            lower = reinterpret_cast<char16_t*>(longName.data());
        }
        for (qsizetype k = 0; k < rawName.size(); ++k) {
            const char16_t u = rawName[k].unicode();
            lower[k] = u <= u'Z' && u >= u'A' ? char16_t(u + 32) : u;
        }
        const QStringView name(lower, rawName.size());
        if (!skipping.isEmpty()) {
            if (name == skipping) {
                skipDepth += closing ? -1 : 1;
                if (skipDepth < 1)
                    skipping.clear();
            }
            return;
        }
        if (closing) {
            for (auto it = open.rbegin(); it != open.rend(); ++it) {
                if (it->name == name) {
                    open.erase(std::prev(it.base()), open.end());
                    break;
                }
            }
            toWriters(name, true, attributes);
            return;
        }
        const bool selfClosing = isVoidTag(name) || attributes.endsWith(u'/');
        const StyleFacts facts = attributes.isEmpty() ? StyleFacts{} : styleFacts(compactStyle(attributes));
        if (isSkippedTag(name) || facts.hidden) {
            if (!selfClosing) {
                skipping = name.toString();
                skipDepth = 1;
            }
            return;
        }
        if (!selfClosing) {
            if (isImpliedEndTag(name) && !open.empty() && open.back().name == name)
                open.pop_back();
            open.push_back({name.toString(), facts.zeroFont ? *facts.zeroFont : (!open.empty() && open.back().zeroFont)});
        }
        toWriters(name, false, attributes);
    };

    const qsizetype n = html.size();
    // Where a search for a closing "-->" or ">" found none: no later search
    // can find one either, so a text full of "<" stays linear.
    qsizetype noCommentEndFrom = n + 1, noTagEndFrom = n + 1;
    auto findTagEnd = [&](qsizetype from) -> qsizetype {
        if (from >= noTagEndFrom)
            return -1;
        const qsizetype at = html.indexOf(u'>', from);
        if (at < 0)
            noTagEndFrom = from;
        return at;
    };
    for (qsizetype i = 0; i < n;) {
        if (html[i] != u'<') {
            qsizetype end = html.indexOf(u'<', i);
            if (end < 0)
                end = n;
            text(html.sliced(i, end - i));
            i = end;
            continue;
        }
        // A comment, then a declaration or processing instruction: dropped.
        if (html.sliced(i).startsWith(u"<!--") && i + 4 < noCommentEndFrom) {
            const qsizetype close = html.indexOf(u"-->", i + 4);
            if (close >= 0) {
                i = close + 3;
                continue;
            }
            noCommentEndFrom = i + 4;
        }
        if (i + 1 < n && (html[i + 1] == u'!' || html[i + 1] == u'?')) {
            const qsizetype close = findTagEnd(i + 2);
            if (close >= 0) {
                i = close + 1;
                continue;
            }
        }
        // A tag: "<", an optional "/", a name of ASCII letters and digits
        // starting with a letter, the attribute text up to the first ">".
        qsizetype j = i + 1;
        const bool closing = j < n && html[j] == u'/';
        if (closing)
            ++j;
        if (j < n && isBasicLatinLetter(html[j])) {
            qsizetype nameEnd = j + 1;
            while (nameEnd < n && isAsciiAlnum(html[nameEnd]))
                ++nameEnd;
            const qsizetype close = findTagEnd(nameEnd);
            if (close >= 0) {
                tag(html.sliced(j, nameEnd - j), closing, html.sliced(nameEnd, close - nameEnd));
                i = close + 1;
                continue;
            }
        }
        // A lone "<" is text.
        text(html.sliced(i, 1));
        ++i;
    }
    HtmlMailText out;
    if (wantPlain)
        out.plain = plain.finishText();
    if (wantMarkdown)
        out.markdown = markdown.finishText();
    return out;
}

QString markdownPlainText(QStringView markdown) {
    static const IcuRegex link(QStringLiteral(R"(\[((?:\\.|[^\]\\])*)\]\(([^)\s]+)\))"));
    QString out;
    qsizetype from = 0;
    while (from <= markdown.size()) {
        const QStringView rest = markdown.mid(from);
        const std::optional<IcuRegex::Match> match = link.firstMatch(rest);
        if (!match || match->groups.size() < 2 || !match->groups[0] || !match->groups[1])
            break;
        const TextRange label = *match->groups[0];
        const TextRange url = *match->groups[1];
        out += unescaped(rest.mid(0, match->range.start));
        const QString labelText = unescaped(rest.mid(label.start, label.end - label.start));
        const QString urlText = rest.mid(url.start, url.end - url.start).toString();
        const QString target = urlText.toLower().startsWith(QLatin1String("mailto:")) ? urlText.mid(7) : urlText;
        if (labelText == target || labelText == urlText)
            out += target;
        else
            out += labelText + QStringLiteral(" <") + target + u'>';
        from += std::max<qsizetype>(match->range.end, 1);
    }
    if (from < markdown.size())
        out += unescaped(markdown.mid(from));
    return trimmedText(out);
}

} // namespace brx
