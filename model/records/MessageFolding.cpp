/*
 * Reduces a mail's text to what its sender newly wrote, by cutting quoted replies, legal or device
 * footers, and signatures. foldedMessageText runs the chain: messageLines splits the text, then
 * cutQuotedReply, cutFooter and cutSignature each take the lines the step before left. The order
 * matters, because cutSignature seeks a sign-off from the bottom up and counts the lines below it,
 * so older mail and footers must be gone first. The cuts go by fixed wording and size limits, and
 * foldedMessageText falls back to the whole text when nothing remains.
 */
#include "model/records/MessageFolding.h"

#include "foundation/IcuRegex.h"

#include <vector>

namespace brx {

namespace {

// Found at the start of a line: where the notice or the phone line begins.
const IcuRegex& footerPattern() {
    // A function-local static, so the pattern is compiled once, on the first call. The leading "^"
    // matters because cutFooter uses search: the same words in the middle of a line do not count.
    static const IcuRegex pattern(
        QStringLiteral(
            "^\\s*(\\*\\*|_)?\\s*(notice of confidentiality|confidentiality notice|confidentiality:|confidential:|"
            "disclaimer:|privileged (and|&) confidential|"
            "this (e-?mail|message|communication|transmission)(,| and any| including)|"
            "the information (contained )?in this (e-?mail|message|communication)|"
            "if you (are not|have received this) (the intended|in error)|"
            "sent from my (iphone|ipad|android|phone|mobile|samsung)|sent from (mail|outlook) for|"
            "get outlook for (ios|android))"),
        IcuRegex::CaseInsensitive);
    return pattern;
}

// A whole line that closes the mail: "Thanks,", "Best regards, Ana", "— Ana".
const IcuRegex& signOffPattern() {
    // Used with matchesWhole, so "Thanks, Ana" closes a mail but "Thanks for the file" does not. A
    // name after the comma or dash may have up to 31 characters.
    static const IcuRegex pattern(
        QStringLiteral("^\\s*(thanks( so much| again| in advance)?|thank you( so much| again)?|many thanks|"
                       "best( regards| wishes)?|regards|kind regards|warm regards|warmly|cheers|sincerely|"
                       "all the best|talk soon|respectfully|take care|"
                       "[-\\x{2013}\\x{2014}]+\\s*[\\p{L}][\\p{L}.' -]{0,30})"
                       "\\s*([,!.]\\s*([\\p{L}][\\p{L}.' -]{0,30})?)?\\s*$"),
        IcuRegex::CaseInsensitive);
    return pattern;
}

// Found anywhere in a line: a phone number, a licence number, a phone label.
const IcuRegex& contactPattern() {
    static const IcuRegex pattern(
        QStringLiteral("(\\+?\\d[\\d ().-]{7,}\\d)|\\b(lic(ense|ence)?|dre|cal ?bre|nmls)\\b\\s*(#|no\\.?|number)?"
                       "\\s*:?\\s*\\d|\\b(tel|phone|cell|mobile|office|direct|fax)\\s*[:.]"),
        IcuRegex::CaseInsensitive);
    return pattern;
}

bool isBlankLine(QStringView line) { return line.trimmed().isEmpty(); }

QStringList leadingLines(const QStringList& lines, qsizetype count) { return lines.mid(0, count); }

// Whether the line after `i` ends a two-line attribution.
template <class Lines> bool endsAttribution(const Lines& lines, qsizetype i) {
    if (i + 1 >= qsizetype(lines.size()))
        return false;
    const QStringView next = QStringView(lines[i + 1]).trimmed();
    return next.endsWith(u"wrote:") && next.size() < 80;
}

bool startsHeaderBlock(QStringView trimmed) {
    return trimmed.startsWith(u"Sent:") || trimmed.startsWith(u"**Sent:**") || trimmed.startsWith(u"Date:");
}

// The positions of the lines cutQuotedReply keeps.
template <class Lines> std::vector<qsizetype> linesBeforeQuote(const Lines& lines) {
    static const QString underscores(32, u'_');
    const qsizetype count = qsizetype(lines.size());
    std::vector<qsizetype> kept;
    kept.reserve(std::size_t(count));
    qsizetype skipped = -1; // the second line of a two-line attribution
    for (qsizetype i = 0; i < count; ++i) {
        // Tests use the trimmed line, but the position is what is kept, so kept lines retain their
        // indentation.
        const QStringView t = QStringView(lines[i]).trimmed();
        if (t.startsWith(u'>') || i == skipped)
            continue;
        if (t.startsWith(u"-----Original Message-----") || t.startsWith(underscores))
            return kept;
        if (t.startsWith(u"On ") && t.size() < 200) {
            const bool nextCounts = endsAttribution(lines, i);
            qsizetype attributionLines = 0;
            if (t.endsWith(u"wrote:"))
                attributionLines = nextCounts ? 2 : 1;
            else if (nextCounts)
                attributionLines = 2;
            if (attributionLines > 0) {
                qsizetype after = i + attributionLines;
                // What follows the attribution decides. With "Hi", "On Monday Ana wrote:", ">
                // old", "Yes", the next text is marked with ">", so only the attribution and the
                // quote go, and "Hi" and "Yes" stay. This keeps answers written between quoted
                // parts.
                while (after < count && isBlankLine(lines[after]))
                    ++after;
                if (after == count || !QStringView(lines[after]).trimmed().startsWith(u'>'))
                    return kept; // the earlier mail runs to the end, unmarked
                if (attributionLines == 2)
                    skipped = i + 1;
                continue;
            }
        }
        if (t.startsWith(u"From:") || t.startsWith(u"**From:**")) {
            // "From:" alone may begin an ordinary sentence, so it cuts only when a sent or date
            // line follows within two lines.
            bool headerBlock = false;
            for (qsizetype next = i + 1; next <= i + 2 && next < count && !headerBlock; ++next)
                headerBlock = startsHeaderBlock(QStringView(lines[next]).trimmed());
            if (headerBlock)
                return kept;
        }
        kept.push_back(i);
    }
    return kept;
}

} // namespace

QStringList messageLines(const QString& text) {
    QString normalised = text;
    // Pairs go first: replacing lone carriage returns before them would turn each "\r\n" into two
    // line breaks and add blank lines.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(u'\r', u'\n');
    return normalised.split(u'\n');
}

QStringList cutQuotedReply(const QStringList& lines) {
    QStringList kept;
    for (qsizetype i : linesBeforeQuote(lines))
        kept << lines[i];
    return kept;
}

QStringList cutFooter(const QStringList& lines) {
    // A match on the first line leaves an empty list, which foldedMessageText answers with the
    // whole text.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (footerPattern().search(lines[i]))
            return leadingLines(lines, i);
    return lines;
}

bool looksLikeNameLine(const QString& line) {
    const QString trimmed = line.trimmed();
    const qsizetype words = trimmed.split(u' ', Qt::SkipEmptyParts).size();
    if (words < 1 || words > 4 || trimmed.size() > 40)
        return false;
    // Surrogate pairs are joined before the letter test, since half a pair is no letter. Digits,
    // commas and tabs make the line fail, so "Ana Silva" passes and "Ana, Sales" does not.
    for (qsizetype i = 0; i < line.size(); ++i) {
        char32_t c = line[i].unicode();
        if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(line[i], line[i + 1]);
            ++i;
        }
        if (!QChar::isLetter(c) && c != U' ' && c != U'.' && c != U'\'' && c != U'-')
            return false;
    }
    return true;
}

QStringList cutContactBlock(const QStringList& lines) {
    qsizetype end = lines.size();
    while (end > 0 && isBlankLine(lines[end - 1]))
        --end;
    if (end == 0)
        return lines;
    qsizetype blank = -1;
    // Finds the blank line that sets off the last block. Index 0 is left out because a block needs
    // text above it.
    for (qsizetype i = end - 1; i >= 1; --i)
        if (isBlankLine(lines[i])) {
            blank = i;
            break;
        }
    if (blank < 0)
        return lines;
    bool textAbove = false;
    for (qsizetype i = 0; i < blank && !textAbove; ++i)
        textAbove = !isBlankLine(lines[i]);
    if (!textAbove)
        return lines;
    const qsizetype blockSize = end - blank - 1;
    // Size limits keep ordinary paragraphs from being taken for a block. With "See you then.", "",
    // "Ana", "Tel: 12", `end` is 4 and `blank` is 1, so the block has two lines; its phone label
    // counts as a contact and only the first line stays.
    if (blockSize < 2 || blockSize > 10)
        return lines;
    bool contact = false;
    for (qsizetype i = blank + 1; i < end; ++i) {
        // One long line or one question keeps the whole block, even if a contact was already found
        // in it.
        if (lines[i].size() > 80 || lines[i].trimmed().endsWith(u'?'))
            return lines;
        contact = contact || contactPattern().search(lines[i]);
    }
    return contact ? leadingLines(lines, blank) : lines;
}

QStringList cutSignature(const QStringList& lines) {
    // The first delimiter line wins and goes along with all below it. On the very first line it
    // would leave nothing, so the search stops there and the sign-off is tried instead.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i] == u"-- " || lines[i].trimmed() == u"--") {
            if (i > 0)
                return leadingLines(lines, i);
            break;
        }

    // The sign-off: the lowest line that closes the mail with some text above
    // it; the first line never counts.
    qsizetype firstText = 0;
    while (firstText < lines.size() && isBlankLine(lines[firstText]))
        ++firstText;
    qsizetype signOff = -1;
    for (qsizetype k = lines.size() - 1; k > firstText; --k)
        if (signOffPattern().matchesWhole(lines[k])) {
            signOff = k;
            break;
        }
    // The contact block is tried only without a sign-off; a sign-off whose tail fails the limits
    // below leaves the lines whole.
    if (signOff < 0)
        return cutContactBlock(lines);

    // The sign-off stays, and so does a name directly under it. After "Thanks,", "", "Ana" the
    // blank line is no name, so the cut falls right after "Thanks,".
    qsizetype cut = signOff + 1;
    if (cut < lines.size() && looksLikeNameLine(lines[cut]))
        ++cut;
    qsizetype tail = 0;
    for (qsizetype i = cut; i < lines.size(); ++i) {
        if (isBlankLine(lines[i]))
            continue;
        if (lines[i].trimmed().endsWith(u'?'))
            return lines;
        ++tail;
    }
    // Blank lines are not counted in `tail`. Zero means there is nothing to cut, and more than 14
    // lines are kept as message text.
    return tail >= 1 && tail <= 14 ? leadingLines(lines, cut) : lines;
}

QString foldedMessageText(const QString& text) {
    QStringList lines = cutSignature(cutFooter(cutQuotedReply(messageLines(text))));
    while (!lines.isEmpty() && isBlankLine(lines.last()))
        lines.removeLast();
    const QString folded = lines.join(u'\n').trimmed();
    return folded.isEmpty() ? text.trimmed() : folded;
}

} // namespace brx
