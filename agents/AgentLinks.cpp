/*
 * Turns a task prompt into an agent's start link, or into nothing when no valid link can be made.
 * Each builder percent-encodes its values first and only then joins them into a query, which a
 * strict URL parse must accept. Two builders also have a size to keep: they build the link,
 * measure it, and cut the longest line after the first by the excess before building again. No
 * state is kept between calls.
 */
#include "agents/AgentLinks.h"

#include "foundation/Text.h"

#include <QUrl>

namespace brx::agents {

namespace {

// A high surrogate must be followed at once by a low one, and a low one may stand only there. The
// extra step of the index skips the partner, so the next pass does not take it for a lone half.
bool isValidUnicode(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// The link made of its fixed start and its query, when it forms a URL.
std::optional<Url> linkOf(const QString& start, const QStringList& items) {
    // The items must arrive already encoded: a raw "&" or "#" inside a value would end it early,
    // and the result could still parse as a valid URL.
    const QString text = start + u'?' + items.join(u'&');
    if (!QUrl(text, QUrl::StrictMode).isValid())
        return std::nullopt;
    return Url(text);
}

// Default-ignorable code points beyond the format category.
bool isDefaultIgnorable(char32_t c) {
    // These are marks, filler letters and unassigned code points that a test for the format
    // category alone would let through, such as the variation selector U+FE0F after an emoji.
    return c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 || c == 0x3164 || c == 0xFFA0 ||
           (c >= 0x180B && c <= 0x180F) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1D173 && c <= 0x1D17A) ||
           (c >= 0xE0000 && c <= 0xE0FFF) || (c >= 0x2060 && c <= 0x206F) || (c >= 0xFFF0 && c <= 0xFFF8);
}

std::optional<Url> grokLinkOf(QStringView oneLine) {
    const std::optional<QString> text = percentEncodedValue(oneLine);
    if (!text)
        return std::nullopt;
    return linkOf(QStringLiteral("grokbot://app/v1/prompt"), {QStringLiteral("text=") + *text});
}

} // namespace

std::optional<QString> percentEncodedValue(QStringView value) {
    // Checked before encoding because the conversion to UTF-8 does not fail on a lone surrogate;
    // it would put another character in its place.
    if (!isValidUnicode(value))
        return std::nullopt;
    // Qt's defaults keep exactly the unreserved characters.
    return QString::fromLatin1(QUrl::toPercentEncoding(value.toString()));
}

qsizetype encodedLength(QStringView value) {
    if (const std::optional<QString> encoded = percentEncodedValue(value))
        return encoded->size();
    // An escape takes three characters per byte, so this is the upper bound for a text that has no
    // encoding.
    return 3 * value.toUtf8().size();
}

std::optional<Url> claudeCodeLink(QStringView prompt, const std::optional<QString>& cwd,
                                  const std::optional<QString>& repo) {
    QStringList items;
    // The repository is also tried when there is a folder that cannot be encoded; at most one of
    // the two goes into the link.
    if (const std::optional<QString> folder = cwd ? percentEncodedValue(*cwd) : std::nullopt)
        items.append(QStringLiteral("cwd=") + *folder);
    else if (const std::optional<QString> r = repo ? percentEncodedValue(*repo) : std::nullopt)
        items.append(QStringLiteral("repo=") + *r);
    const std::optional<QString> q = percentEncodedValue(prompt);
    if (!q)
        return std::nullopt;
    items.append(QStringLiteral("q=") + *q);
    return linkOf(QStringLiteral("claude-cli://open"), items);
}

std::optional<Url> codexLink(QStringView prompt, const std::optional<QString>& path) {
    const std::optional<QString> p = percentEncodedValue(prompt);
    if (!p)
        return std::nullopt;
    QStringList items{QStringLiteral("prompt=") + *p};
    // A relative path is dropped without failing, leaving a link with the prompt alone.
    if (path && path->startsWith(u'/'))
        if (const std::optional<QString> folder = percentEncodedValue(*path))
            items.append(QStringLiteral("path=") + *folder);
    return linkOf(QStringLiteral("codex://new"), items);
}

std::optional<QString> shortenedByExcess(QStringView prompt, qsizetype excess) {
    QStringList lines = prompt.toString().split(u'\n');
    if (lines.size() < 2)
        return std::nullopt;
    // The search starts at the second line, so the first is never cut. Among equally long lines
    // the earliest wins, and the start value of -1 lets even an empty line be measured.
    qsizetype longest = 1, longestLength = -1;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (const qsizetype n = encodedLength(lines[i]); n > longestLength) {
            longest = i;
            longestLength = n;
        }
    const QString ellipsis = QStringLiteral("\u2026");
    // The ellipsis costs 9 encoded characters (%E2%80%A6). A line of 500 with an excess of 100
    // leaves 391 for the kept text, and 391 + 9 = 400 is exactly 100 less.
    const qsizetype budget = longestLength - excess - encodedLength(ellipsis);
    if (budget < 1)
        return std::nullopt;
    QString kept;
    qsizetype used = 0, w = 0;
    const QString& line = lines[longest];
    for (qsizetype i = 0; i < line.size(); i += w) {
        codePointAt(line, i, &w);
        const qsizetype n = encodedLength(QStringView(line).sliced(i, w));
        // Whole code points are taken or left, so no surrogate pair is split. When the first one
        // already exceeds the budget, the line becomes the ellipsis alone.
        if (used + n > budget)
            break;
        used += n;
        kept.append(QStringView(line).sliced(i, w));
    }
    lines[longest] = kept + ellipsis;
    return lines.join(u'\n');
}

std::optional<Url> cursorLink(QStringView prompt) {
    const auto build = [](QStringView text) -> std::optional<Url> {
        const std::optional<QString> encoded = percentEncodedValue(text);
        if (!encoded)
            return std::nullopt;
        return linkOf(QStringLiteral("cursor://anysphere.cursor-deeplink/prompt"), {QStringLiteral("text=") + *encoded});
    };
    const std::optional<Url> link = build(prompt);
    if (!link)
        return std::nullopt;
    if (link->text.size() <= kCursorLinkLimit)
        return link;
    // The excess and the cut are both counted in encoded characters, so one cut is enough and the
    // new link is not measured again: a link of 8,120 loses at least 120.
    const std::optional<QString> shorter = shortenedByExcess(prompt, link->text.size() - kCursorLinkLimit);
    if (!shorter)
        return std::nullopt;
    return build(*shorter);
}

QString oneLineForm(QStringView text) {
    QStringList kept;
    QString part;
    const auto finish = [&] {
        const QString t = trimmedText(part);
        if (!t.isEmpty())
            kept.append(t);
        part.clear();
    };
    qsizetype w = 0;
    for (qsizetype i = 0; i < text.size(); i += w) {
        const char32_t c = codePointAt(text, i, &w);
        // Tested before the category, since a newline is itself a control character and would
        // otherwise become a space inside the part.
        if (isLineBreak(c)) {
            finish();
            continue;
        }
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control)
            part.append(u' ');
        else if (category == QChar::Other_Format || isDefaultIgnorable(c))
            continue;
        else
            part.append(text.sliced(i, w));
    }
    finish();
    return kept.join(u' ');
}

std::optional<Url> grokBotLink(QStringView prompt) {
    constexpr qsizetype kUnits = 1000, kLinkLength = 2048;
    // Keeps its line breaks from one attempt to the next, because the cuts work line by line; only
    // the copy put into the link is flattened.
    QString current = prompt.toString();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const QString oneLine = oneLineForm(current);
        if (oneLine.isEmpty())
            return std::nullopt;
        const std::optional<Url> link = grokLinkOf(oneLine);
        if (!link)
            return std::nullopt;
        if (oneLine.size() <= kUnits && link->text.size() <= kLinkLength)
            return link;
        // The last attempt only measures, so there are at most two cuts, enough for one by units
        // and one by link length.
        if (attempt == 3)
            return std::nullopt;
        if (oneLine.size() > kUnits) {
            QStringList lines = current.split(u'\n');
            if (lines.size() < 2)
                return std::nullopt;
            qsizetype longest = 1;
            for (qsizetype i = 2; i < lines.size(); ++i)
                if (lines[i].size() > lines[longest].size())
                    longest = i;
            // One unit is set aside for the ellipsis. With 1,200 units in all and a longest line
            // of 700, 700 - 200 - 1 = 499 are kept. Flattening may already have dropped some of
            // the units cut here, so the next attempt measures again.
            const qsizetype budget = lines[longest].size() - (oneLine.size() - kUnits) - 1;
            if (budget <= 0)
                return std::nullopt;
            // Cut within the budget without splitting a surrogate pair.
            qsizetype end = budget;
            // Half a pair left at the end would make the next attempt's encoding fail, and no link
            // would come out.
            if (end > 0 && lines[longest][end - 1].isHighSurrogate())
                --end;
            lines[longest] = lines[longest].left(end) + QStringLiteral("\u2026");
            current = lines.join(u'\n');
        } else {
            // Reached when the units fit but their escapes do not: 400 characters of three UTF-8
            // bytes each already take 3,600 in the link.
            const std::optional<QString> shorter = shortenedByExcess(current, link->text.size() - kLinkLength);
            if (!shorter)
                return std::nullopt;
            current = *shorter;
        }
    }
    return std::nullopt;
}

} // namespace brx::agents
