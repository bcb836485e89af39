// The key facts of a mail thread: the text the model reads and the checks of
// its answer.

#include "triage/ThreadFacts.h"

#include "ai/DraftingBlocks.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "model/records/EmailMessage.h"

#include <QStringList>

#include <algorithm>

namespace brx::triage {

namespace {

constexpr std::size_t kMessagesWritten = 15;
constexpr qsizetype kThreadMessageCharacters = 1500;
constexpr std::size_t kFactsKept = 5;
constexpr qsizetype kFactCharacters = 110;
// A fact must keep within both this and the character limit.
constexpr qsizetype kFactWords = 18;
constexpr qsizetype kCopiedRun = 8;

bool isWhiteSpace(char32_t c) {
    return QChar::isSpace(c);
}

// The text with every run of white space made one space.
QString singleSpaced(QStringView text) {
    // White space at the ends is reduced to one space, not removed, so callers trim first. Text is
    // copied by whole code points, which keeps surrogate pairs together.
    QString out;
    out.reserve(text.size());
    bool inSpace = false;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype width = 0;
        const char32_t c = codePointAt(text, i, &width);
        if (isWhiteSpace(c)) {
            if (!inSpace) out += u' ';
            inSpace = true;
        } else {
            out += text.sliced(i, width);
            inSpace = false;
        }
        i += width;
    }
    return out;
}

// The number of words when split at single spaces.
qsizetype spaceWords(const QString& line) {
    return line.split(u' ', Qt::SkipEmptyParts).size();
}

} // namespace

QString threadFactsInput(const std::vector<EmailMessage>& messages, const QString& accountAddress,
                        const TextList& otherAddresses, const QString& firstName, const QTimeZone& zone,
                        const QLocale& locale) {
    // The account's other addresses count as the user too, so mail sent under an alias is not
    // shown to the model as another person's.
    TextSet own{lowercased(accountAddress)};
    for (const QString& address : otherAddresses)
        own.insert(lowercased(address));

    QString who =
        firstName.isEmpty() ? accountAddress : firstName + QStringLiteral(" <") + accountAddress + u'>';
    if (!otherAddresses.empty()) {
        QStringList others(otherAddresses.begin(), otherAddresses.end());
        who += QStringLiteral(", who also writes as ") + others.join(QStringLiteral(", "));
    }
    QStringList lines{QStringLiteral("The user is ") + who + u'.', QString(),
                      QStringLiteral("Thread, oldest first:")};

    // The sizes are unsigned, so the subtraction is made only when there are more messages than
    // the limit. With 20 messages this is 5, and the messages at 5 to 19 are written.
    const std::size_t first = messages.size() > kMessagesWritten ? messages.size() - kMessagesWritten : 0;
    for (std::size_t i = first; i < messages.size(); ++i) {
        const EmailMessage& m = messages[i];
        lines << QString() << QStringLiteral("---");
        const QString& address = m.from.email;
        if (own.contains(lowercased(address)))
            lines << QStringLiteral("From: the user");
        else
            lines << QStringLiteral("From: ") + (m.from.name.isEmpty() ? address : m.from.name) +
                         QStringLiteral(" <") + address + u'>';
        lines << QStringLiteral("Date: ") + drafting::messageDate(m.date, zone, locale);
        if (!m.attachments.empty()) {
            QStringList names;
            for (const EmailAttachment& attachment : m.attachments)
                names << attachment.name;
            lines << QStringLiteral("Attached: ") + names.join(QStringLiteral(", "));
        }
        // The snippet stands in when a message has no body text.
        lines << QString() << cutText(m.body.isEmpty() ? m.snippet : m.body, kThreadMessageCharacters);
    }
    lines << QStringLiteral("---") << QString() << QStringLiteral("Write the key facts.");
    return lines.join(u'\n');
}

TextList parseThreadFacts(const QString& answer, const QString& sent) {
    // The two-character break comes first in the pattern, so a carriage return with its line feed
    // ends one line, not two.
    static const IcuRegex lineBreak(QStringLiteral(R"(\r\n|[\r\n\x{2028}\x{2029}])"));
    TextList kept;
    QStringList lines;
    qsizetype from = 0;
    for (const TextRange& range : lineBreak.matches(answer)) {
        lines << answer.sliced(from, range.start - from);
        from = range.end;
    }
    // The rest after the last break is a line too. An empty answer gives one empty line here,
    // which the check turns down.
    lines << answer.sliced(from);
    for (const QString& line : lines) {
        const std::optional<QString> fact = checkedFact(line, sent);
        // Repeats are compared after cleaning, so "- Lunch is at noon" and "Lunch is at noon."
        // count as the same fact.
        if (!fact || std::ranges::find(kept, *fact) != kept.end()) continue;
        kept.push_back(*fact);
        // The limit counts facts kept, so lines turned down do not use up a place.
        if (kept.size() == kFactsKept) break;
    }
    return kept;
}

std::optional<QString> checkedFact(const QString& line, const QString& sent) {
    static const IcuRegex bullet(QStringLiteral(R"(^\s*(?:[-•*–]|\d+[.)])\s*)"));
    static const IcuRegex theUser(QStringLiteral(R"(\bthe user\b)"), IcuRegex::CaseInsensitive);

    QString text = line;
    if (const std::optional<IcuRegex::Match> m = bullet.firstMatch(text)) text = text.sliced(m->range.end);
    // Takes emphasis marks off the ends only; marks inside the line stay. "- **Budget is 40**"
    // loses its bullet above and its stars here, and ends up as "Budget is 40."
    text =
        trimmedWhere(text, [](char32_t c) { return isWhiteSpace(c) || c == U'*' || c == U'_'; }).toString();
    text = singleSpaced(text);

    // Tested after cleaning, so "- none" is recognised as well.
    if (text.isEmpty() || equalsIgnoringCase(text, u"NONE")) return std::nullopt;
    if (characterCount(text) > kFactCharacters || spaceWords(text) > kFactWords) return std::nullopt;
    // Straight and curly double quotation marks turn a line down, while apostrophes pass, so
    // "don't" is allowed.
    if (text.contains(u'"') || text.contains(u'\u201C') || text.contains(u'\u201D')) return std::nullopt;
    if (theUser.search(text)) return std::nullopt;
    // Numbers are compared as whole tokens, not by value or by part: if the thread has 10:30 but
    // no separate 10, a fact that says 10 is dropped.
    const TextSet threadNumbers = numbersIn(sent);
    for (const QString& number : numbersIn(text))
        if (!threadNumbers.contains(number)) return std::nullopt;
    if (copiesRun(text, sent)) return std::nullopt;
    // Added after the length check, so a kept fact can be one character longer than the limit: 110
    // characters without an end mark become 111.
    if (!text.endsWith(u'.') && !text.endsWith(u'?') && !text.endsWith(u'!')) text += u'.';
    return text;
}

TextSet numbersIn(const QString& text) {
    // A separator belongs to a number only when a digit follows, so the full stop after "by 5." is
    // left out while "10:30" stays one number.
    static const IcuRegex number(QStringLiteral(R"(\d+(?:[.,:]\d+)*)"));
    TextSet out;
    for (const TextRange& range : number.matches(text)) {
        QString n = text.sliced(range.start, range.end - range.start);
        n.remove(u',');
        // Only a zero fraction of two digits goes: "1,200.00" becomes "1200", but "3.50" stays as
        // it is.
        if (n.endsWith(u".00")) n.chop(3);
        out.insert(n);
    }
    return out;
}

TextList threadWords(const QString& text) {
    const QString lower = lowercased(text);
    TextList words;
    QString word;
    qsizetype i = 0;
    while (i < lower.size()) {
        qsizetype width = 0;
        const char32_t c = codePointAt(lower, i, &width);
        // Everything else ends a word, hyphens and line breaks included: "Sign-off isn't done"
        // gives sign, off, isn't, done.
        if (QChar::isLetter(c) || QChar::isDigit(c) || c == U'\'' || c == U'\u2019') {
            word += QStringView(lower).sliced(i, width);
        } else if (!word.isEmpty()) {
            words.push_back(word);
            word.clear();
        }
        i += width;
    }
    // A text that ends in a word has no separator after it to store that word.
    if (!word.isEmpty()) words.push_back(word);
    return words;
}

bool copiesRun(const QString& fact, const QString& sent) {
    const TextList f = threadWords(fact);
    // A fact with fewer words than one run cannot contain a copied run.
    if (f.size() < std::size_t(kCopiedRun)) return false;
    // Each word has a space on both sides, here and in the run searched for, so a match starts and
    // ends at whole words: "art" is not found inside "start". As punctuation and line breaks are
    // gone, a run may also match across sentences.
    QString thread = QStringLiteral(" ");
    for (const QString& w : threadWords(sent))
        thread += w + u' ';
    // Tries a run from each word that has enough words after it. A fact of 10 words gives three
    // runs, starting at words 0, 1 and 2.
    for (std::size_t i = 0; i + kCopiedRun <= f.size(); ++i) {
        QString run = QStringLiteral(" ");
        for (std::size_t k = i; k < i + kCopiedRun; ++k)
            run += f[k] + u' ';
        if (thread.contains(run)) return true;
    }
    return false;
}

} // namespace brx::triage
