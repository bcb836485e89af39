#include "slack/SlackText.h"

#include "foundation/HtmlEntity.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "model/SlackMentions.h"

#include <QStringList>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <unicode/uchar.h>
#include <utility>
#include <vector>

namespace brx {

namespace {

bool isDirectType(const QString& channelType) {
    return channelType == u"im" || channelType == u"mpim";
}

// The words that may open a sentence before the user's name.
const QStringList& leadIns() {
    static const QStringList words = {"hey", "hi",  "hello", "yo",  "ok",    "okay",     "so",
                                      "and", "also", "but",  "oh",  "@here", "@channel", "@everyone"};
    return words;
}

// The words that, right after the user's name, make a sentence a request.
const QStringList& askWords() {
    static const QStringList words = {"can",   "could", "would", "will you", "do you",   "did you", "are you",
                                      "have you", "is it", "what", "when",   "where",    "which",   "who",
                                      "how",   "why",   "any",   "thoughts", "wdyt",     "please",  "pls",
                                      "plz",   "quick", "mind",  "got",      "you",      "u"};
    return words;
}

QString leadInPattern() {
    return QStringLiteral("(?:^|[.!?;\\n]\\s*)(?:(?:") + leadIns().join(u'|') + QStringLiteral(")[\\s,!]+)*");
}

QString askAlternatives() {
    QStringList words;
    for (const QString& w : askWords())
        words.append(QString(w).replace(u' ', QStringLiteral("\\s+")));
    return words.join(u'|');
}

// The pattern that finds the user called by `handle`, compiled once per
// handle. A handle holds only letters, digits, spaces, "'", "." and "-", so
// escaping "." and "-" makes it a literal.
std::shared_ptr<const IcuRegex> handlePattern(const QString& handle) {
    static std::mutex lock;
    static std::map<QString, std::shared_ptr<const IcuRegex>> compiled;
    const std::lock_guard<std::mutex> guard(lock);
    if (const auto it = compiled.find(handle); it != compiled.end())
        return it->second;

    static const QString leadIn = leadInPattern();
    static const QString asks = askAlternatives();
    QString h = handle;
    h.replace(u'.', QStringLiteral("\\.")).replace(u'-', QStringLiteral("\\-"));
    const QString first = leadIn + QStringLiteral("@?") + h +
                          QStringLiteral("(?:\\s*[,:!?\u2013\u2014]|\\s+-\\s|\\s+(?:") + asks +
                          QStringLiteral(")(?=[\\s,.!?:;]|$))");
    const QString second = QStringLiteral(",\\s*@?") + h + QStringLiteral("\\s*[.!?]*$");
    const QString third = QStringLiteral("(?:^|\\s)@?") + h + QStringLiteral("\\s*\\?");
    auto pattern = std::make_shared<const IcuRegex>(QStringLiteral("(?:") + first + QStringLiteral(")|(?:") +
                                                    second + QStringLiteral(")|(?:") + third +
                                                    QStringLiteral(")"));
    // The names of one user make a handful of handles; a long-running app
    // meets a few more when the user renames themself.
    if (compiled.size() >= 256)
        compiled.clear();
    compiled.emplace(handle, pattern);
    return pattern;
}

// One span between "<" and ">" written out.
QString spanText(QStringView inside, const TextMap<QString>& directory) {
    // Split once at the first "|", leaving out empty parts.
    qsizetype start = 0;
    while (start < inside.size() && inside[start] == u'|')
        ++start;
    QStringView target = inside.sliced(start);
    std::optional<QStringView> label;
    if (const qsizetype bar = target.indexOf(u'|'); bar >= 0) {
        if (bar + 1 < target.size())
            label = target.sliced(bar + 1);
        target = target.first(bar);
    }

    if (target.startsWith(u'@')) {
        if (label)
            return u'@' + label->toString();
        const QString id = target.sliced(1).toString();
        const auto it = directory.find(id);
        return u'@' + (it != directory.end() ? it->second : id);
    }
    if (target.startsWith(u'#'))
        return u'#' + (label ? label->toString() : target.sliced(1).toString());
    if (target.startsWith(u'!')) {
        if (label)
            return u'@' + label->toString();
        return u'@' + target.sliced(1).toString().remove(QStringLiteral("subteam^"));
    }
    return label ? label->toString() : target.toString();
}

// Whether `target`, a span's part before any "|", is Slack's markup: a
// mention, a channel or a special mention ("@", "#", "!" and an id), or an
// address behind a scheme ("https:", "mailto:"), with no white space in it.
bool isMarkupTarget(QStringView target) {
    if (target.size() < 2 || std::ranges::any_of(target, [](QChar c) { return c.isSpace(); }))
        return false;
    if (target[0] == u'@' || target[0] == u'#' || target[0] == u'!')
        return true;
    const auto asciiLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    if (!asciiLetter(target[0]))
        return false;
    for (qsizetype i = 1; i < target.size(); ++i) {
        const QChar c = target[i];
        if (c == u':')
            return i + 1 < target.size();
        if (!asciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    return false;
}

// The text with Slack's three escapes ("&amp;", "&lt;", "&gt;") undone in
// one pass: "&amp;lt;" becomes "&lt;". Other character references stay as
// written, as Slack keeps them in what it was sent.
QString withSlackEscapesUndone(QStringView text) {
    static constexpr std::pair<QStringView, QChar> escapes[] = {
        {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}};
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(u'&'); at >= 0; at = text.indexOf(u'&', at)) {
        const auto escape = std::ranges::find_if(
            escapes, [&](const auto& e) { return text.sliced(at).startsWith(e.first); });
        if (escape == std::end(escapes)) {
            ++at;
            continue;
        }
        out.append(text.sliced(from, at - from)).append(escape->second);
        at += escape->first.size();
        from = at;
    }
    out.append(text.sliced(from));
    return out;
}

bool isShortcodeNameCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || isAsciiDigit(c) || c == u'_' || c == u'+' || c == u'-' || c == u'\'';
}

// A text with its user-perceived characters marked, so that a colon or a
// name character counts only as a character of its own: the "1" of a keycap
// "1\uFE0F\u20E3" or the "e" of "e\u0301" is none.
class Characters {
public:
    explicit Characters(QStringView text) : text_(text), starts_(std::size_t(text.size()) + 1, false) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
        for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary())
            starts_[std::size_t(at)] = true;
    }

    QStringView text() const { return text_; }

    // Where the character that starts at `at` ends.
    qsizetype end(qsizetype at) const {
        do
            ++at;
        while (!starts_[std::size_t(at)]);
        return at;
    }

    bool isName(qsizetype at) const { return alone(at) && isShortcodeNameCharacter(text_[at]); }
    bool isColon(qsizetype at) const { return alone(at) && text_[at] == u':'; }

private:
    bool alone(qsizetype at) const {
        return at < text_.size() && starts_[std::size_t(at)] && starts_[std::size_t(at) + 1];
    }

    QStringView text_;
    std::vector<bool> starts_;
};

// Where the emoji code whose opening colon is at `at` ends (":tada:", ":+1:";
// a skin tone, ":+1::skin-tone-4:", is a code of its own), or `at` when none
// can open there. A colon between two digits belongs to a time or a ratio
// ("9:45am", "10:30:45", "1:2:3") and opens none. Nor is a name of digits
// only that a digit follows a code ("x:12:30"), nor a name that "//" follows,
// a link's scheme ("done:+1:https://").
qsizetype shortcodeEnd(const Characters& characters, qsizetype at) {
    const QStringView text = characters.text();
    if (!characters.isColon(at) ||
        (at > 0 && at + 1 < text.size() && isAsciiDigit(text[at - 1]) && isAsciiDigit(text[at + 1])))
        return at;
    qsizetype close = at + 1;
    bool digitsOnly = true;
    for (; characters.isName(close); ++close)
        digitsOnly = digitsOnly && isAsciiDigit(text[close]);
    if (close == at + 1 || !characters.isColon(close))
        return at;
    const QStringView after = text.sliced(close + 1);
    if ((digitsOnly && !after.isEmpty() && isAsciiDigit(after[0])) || after.startsWith(u"//"))
        return at;
    return close + 1;
}

// Whether a user-perceived character is an emoji: it starts with a
// pictograph, a character shown as an emoji by default, a regional indicator
// (a flag is two) or a skin tone, or it is a keycap ("1\uFE0F\u20E3"). Joined
// sequences, variation selectors and skin tones belong to the character.
bool isEmojiCharacter(QStringView character) {
    qsizetype width = 0;
    const auto first = UChar32(codePointAt(character, 0, &width));
    return u_hasBinaryProperty(first, UCHAR_EXTENDED_PICTOGRAPHIC) ||
           u_hasBinaryProperty(first, UCHAR_EMOJI_PRESENTATION) ||
           u_hasBinaryProperty(first, UCHAR_REGIONAL_INDICATOR) ||
           u_hasBinaryProperty(first, UCHAR_EMOJI_MODIFIER) || character.contains(u'\u20E3');
}

// The text without its emoji and emoji codes: Slack gives an emoji that was
// posted back as its code, glued to the words around it as the emoji was,
// and may give a code as the emoji, under any of its names. White space after
// one left out is left out too when white space came before it, so
// "Done \U0001F389 now" and "Done :tada: now" both read "Done now".
//
// The codes are found in one pass from the left. A code is a run of name
// characters between two colons, and a word may hold a colon of its own
// ("status:done", "9:45am"), so a colon may be either. The rule: a colon
// right after a word without a colon ("done", "status") opens a code unless
// the code it would open is followed by another that ends the run of names
// and colons (at white space, punctuation, the end or another code); then the
// colon is the word's own and the other code is the emoji. Anywhere else (at
// the start, after white space or punctuation, after a code, after a word
// that holds a colon already) a colon opens a code when one can open there.
// So "status:done:white_check_mark:" reads "status:done", "9:45am:+1:" reads
// "9:45am", "ok:+1:go:tada:" reads "okgo" and ":white_check_mark:status:done"
// reads "status:done", as their emoji forms do. One text fits two readings
// and gets the second: "a:b:+1:done" is "a:b", an emoji and "done", or "a",
// an emoji ":b:" and "+1:done" (the way "ok:+1:a:b" is "ok", an emoji and
// "a:b"). With a time, "9:45am:+1:done", the colon between digits settles it.
QString withoutEmoji(QStringView text) {
    const Characters characters(text);
    // What the character before is, as far as a colon after it goes.
    enum class Before { gap, word, joinedWord, colon };
    Before before = Before::gap;
    QString out;
    out.reserve(text.size());
    bool collapsing = false;
    const auto keep = [&](QStringView character) {
        if (!collapsing || !std::ranges::all_of(character, [](QChar c) { return c.isSpace(); })) {
            collapsing = false;
            out.append(character);
        }
    };
    const auto leaveOut = [&] { collapsing = collapsing || out.isEmpty() || out.back().isSpace(); };

    for (qsizetype at = 0; at < text.size();) {
        if (characters.isColon(at)) {
            const qsizetype end = shortcodeEnd(characters, at);
            bool code = end > at;
            if (code && before == Before::word) {
                const qsizetype next = shortcodeEnd(characters, end - 1);
                code = next == end - 1 || characters.isName(next);
            }
            if (code) {
                leaveOut();
                before = Before::gap;
                at = end;
            } else {
                keep(text.sliced(at, 1));
                before = Before::colon;
                ++at;
            }
        } else if (characters.isName(at)) {
            keep(text.sliced(at, 1));
            before = before == Before::colon || before == Before::joinedWord ? Before::joinedWord : Before::word;
            ++at;
        } else {
            const qsizetype end = characters.end(at);
            const QStringView character = text.sliced(at, end - at);
            if (isEmojiCharacter(character))
                leaveOut();
            else
                keep(character);
            before = Before::gap;
            at = end;
        }
    }
    return out;
}

} // namespace

QString slack::slackPlainText(QStringView text, const TextMap<QString>& directory) {
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(u'<', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        out.append(text.sliced(from, open - from));
        out.append(spanText(text.sliced(open + 1, close - open - 1), directory));
        from = close + 1;
    }
    out.append(text.sliced(from));
    return decodeHTMLEntities(out);
}

QString slack::slackComparableText(QStringView text) {
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(u'<', from);
        if (open < 0)
            break;
        // A span runs to the first ">" on its line; another "<" first makes
        // this one text. Each character is looked at twice at most.
        qsizetype close = open + 1;
        while (close < text.size() && text[close] != u'>' && text[close] != u'<' && text[close] != u'\n')
            ++close;
        const QStringView inside =
            close < text.size() && text[close] == u'>' ? text.sliced(open + 1, close - open - 1) : QStringView();
        const qsizetype bar = inside.indexOf(u'|');
        const QStringView target = bar < 0 ? inside : inside.first(bar);
        if (!isMarkupTarget(target)) {
            out.append(text.sliced(from, open + 1 - from));
            from = open + 1;
            continue;
        }
        out.append(text.sliced(from, open - from));
        if (target[0] == u'@' || target[0] == u'#' || target[0] == u'!') {
            out.append(u'<').append(target).append(u'>');
        } else {
            const QStringView label = bar < 0 ? QStringView() : inside.sliced(bar + 1);
            out.append(label.isEmpty() ? target : label);
        }
        from = close + 1;
    }
    out.append(text.sliced(from));
    QString plain = withSlackEscapesUndone(out);
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(u'\r', u'\n');
    return canonicalText(trimmedText(withoutEmoji(plain)));
}

QString slack::slackTextWithoutLinks(QStringView text, const TextMap<QString>& directory) {
    static const IcuRegex linkSpans(QStringLiteral("<(https?|mailto):[^>]*>"));
    static const IcuRegex bareLinks(QStringLiteral("https?://\\S+"));
    const QString plain = slackPlainText(linkSpans.replacingMatches(text, {}), directory);
    return bareLinks.replacingMatches(plain, {});
}

TextList slack::slackNameHandles(const TextList& names) {
    static const IcuRegex asides(QStringLiteral("\\([^)]*\\)|\\[[^\\]]*\\]|:[a-z0-9_+-]+:"));
    static const IcuRegex otherCharacters(QStringLiteral("[^\\p{L}\\p{N}\\s'.-]"));
    static const IcuRegex spaces(QStringLiteral("\\s+"));
    const QString space = QStringLiteral(" ");

    TextList handles;
    const auto offer = [&](const QString& handle) {
        if (handle.size() >= 2 && std::ranges::find(handles, handle) == handles.end())
            handles.push_back(handle);
    };
    for (const QString& name : names) {
        QString cleaned = asides.replacingMatches(lowercased(name), space);
        cleaned = otherCharacters.replacingMatches(cleaned, space);
        cleaned = spaces.replacingMatches(cleaned, space);
        while (cleaned.startsWith(u' '))
            cleaned.remove(0, 1);
        while (cleaned.endsWith(u' '))
            cleaned.chop(1);
        const qsizetype firstSpace = cleaned.indexOf(u' ');
        offer(cleaned);
        offer(firstSpace < 0 ? cleaned : cleaned.first(firstSpace));
    }
    std::ranges::stable_sort(handles, [](const QString& a, const QString& b) {
        if (a.size() != b.size())
            return a.size() > b.size();
        return a < b;
    });
    return handles;
}

bool slack::slackAddressesByName(QStringView text, const TextList& names) {
    QString body = lowercased(slackTextWithoutLinks(text, {}));
    body.replace(u'\u2019', u'\'');
    body = trimmedText(body);
    for (const QString& handle : slackNameHandles(names))
        if (handlePattern(handle)->search(body))
            return true;
    return false;
}

bool slack::isOutsideQuestion(const SlackMessageEvent& event, const std::optional<QString>& team) {
    if (!team || !event.userTeam || *event.userTeam == *team || isDirectType(event.channelType))
        return false;
    return slackTextWithoutLinks(event.text, {}).contains(u'?');
}

bool slack::isAddressed(const SlackMessageEvent& event, const QString& me, const std::optional<TextList>& names,
                        bool threadReplies) {
    if (isDirectType(event.channelType))
        return false;
    if (names) {
        const bool byName = slackAddressesByName(event.text, *names);
        if (byName || !threadReplies)
            return byName;
    } else if (!threadReplies) {
        return false;
    }
    if (!event.threadTs || *event.threadTs == event.ts)
        return false;
    return std::ranges::all_of(slackMentionIDs(event.text), [&](const QString& id) { return id == me; });
}

std::optional<SlackMessageEvent> slack::newlyAddressedEdit(const SlackMessageEvent& event, const QString& me,
                                                           const std::optional<QString>& team,
                                                           const std::optional<TextList>& names,
                                                           bool threadReplies,
                                                           const std::optional<TextList>& previousNames,
                                                           bool previousThreadReplies) {
    if (event.subtype != QStringLiteral("message_changed") || !event.editedTs || !event.previousText)
        return std::nullopt;
    SlackMessageEvent current = event;
    current.ts = *event.editedTs;
    current.subtype.reset();
    current.deletedTs.reset();
    current.editedTs.reset();
    current.previousText.reset();
    SlackMessageEvent earlier = current;
    earlier.text = *event.previousText;

    const QString mention = QStringLiteral("<@") + me + u'>';
    const auto addressed = [&](const SlackMessageEvent& version, const std::optional<TextList>& n, bool replies) {
        if (!version.user || *version.user == me || version.botId)
            return false;
        return isDirectType(version.channelType) || version.text.contains(mention) ||
               isOutsideQuestion(version, team) || isAddressed(version, me, n, replies);
    };
    if (addressed(current, names, threadReplies) && !addressed(earlier, previousNames, previousThreadReplies))
        return current;
    return std::nullopt;
}

QString slack::slackEscaped(QStringView text) {
    QString out = text.toString();
    out.replace(u'&', QStringLiteral("&amp;"));
    out.replace(u'<', QStringLiteral("&lt;"));
    out.replace(u'>', QStringLiteral("&gt;"));
    return out;
}

} // namespace brx
