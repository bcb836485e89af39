// The questions of a message, highlighted.

#include "list/QuestionHighlight.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

namespace brx::list {

namespace {

// The sentence boundaries of a text: 0, every boundary, size().
std::vector<qsizetype> sentenceBoundaries(QStringView text) {
    // Starts with 0 and ends with the text's size, so each neighbouring pair bounds one sentence.
    // Should the iterator fail to open, the whole text counts as one sentence; an empty text gives
    // 0 alone and so no sentence.
    std::vector<qsizetype> out{0};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createSentenceInstance(icu::Locale::getRoot(), status));
    if (U_SUCCESS(status) && it && !text.isEmpty()) {
        // The text is read in place, not copied, and its boundaries count UTF-16 units as QString
        // does. The iterator is let go before the text it reads is closed.
        UText* ut = utext_openUChars(nullptr, reinterpret_cast<const UChar*>(text.utf16()), text.size(), &status);
        it->setText(ut, status);
        if (U_SUCCESS(status))
            for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next())
                out.push_back(b);
        it.reset();
        utext_close(ut);
    }
    if (out.back() != text.size())
        out.push_back(text.size());
    return out;
}

QString cssColor(const QColor& c) {
    // The colours go out as 0 to 255 but alpha as a fraction with three decimals: half-clear black
    // is rgba(0,0,0,0.500).
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 3);
}

} // namespace

QString cleanMessageText(const QString& text) {
    static const IcuRegex link(QStringLiteral("\\[([^\\]]+)\\]\\([^)]+\\)"));
    const QStringView all(text);
    QString out;
    qsizetype from = 0;
    // Ranges count from the slice, not from the whole text. In "see [doc](u) ok" the match runs
    // from 4 to 12 and the label from 5 to 8; then from becomes 12 and the search goes on in "
    // ok".
    while (const std::optional<IcuRegex::Match> m = link.firstMatch(all.sliced(from))) {
        const TextRange label = *m->groups[0];
        out += all.sliced(from, m->range.start);
        out += all.sliced(from + label.start, label.end - label.start);
        from += m->range.end;
    }
    out += all.sliced(from);
    return out.simplified();
}

std::vector<QString> questionSentences(const QString& text) {
    const QString cleaned = cleanMessageText(text);
    const std::vector<qsizetype> bounds = sentenceBoundaries(cleaned);
    std::vector<QString> out;
    for (std::size_t i = 1; i < bounds.size(); ++i) {
        const QString sentence = trimmedText(QStringView(cleaned).sliced(bounds[i - 1], bounds[i] - bounds[i - 1]));
        if (!sentence.isEmpty() && sentence.contains(u'?'))
            out.push_back(sentence);
    }
    return out;
}

std::vector<TextSpan> questionHighlightSpans(const QString& text) {
    // Cleaned the same way as in questionSentences, so the sentences found there can be looked up
    // here.
    const QString cleaned = cleanMessageText(text);
    std::vector<bool> marked(std::size_t(cleaned.size()), false);
    for (const QString& question : questionSentences(text)) {
        // Finds the first place alone, so a question asked twice marks the same stretch twice and
        // its second place stays plain.
        const qsizetype at = cleaned.indexOf(question);
        if (at < 0)
            continue;
        std::fill(marked.begin() + at, marked.begin() + at + question.size(), true);
    }
    std::vector<TextSpan> spans;
    // A new span begins where the mark changes; joined again, the spans give the whole cleaned
    // text, and an empty text gives no span.
    for (qsizetype i = 0; i < cleaned.size(); ++i) {
        if (spans.empty() || spans.back().highlighted != marked[std::size_t(i)])
            spans.push_back({QString(), marked[std::size_t(i)]});
        spans.back().text += cleaned[i];
    }
    return spans;
}

QString questionHighlighted(const QString& text, const QColor& highlight, const QColor& ink) {
    QString out;
    for (const TextSpan& span : questionHighlightSpans(text)) {
        if (span.highlighted)
            out += QStringLiteral("<span style=\"background-color:") + cssColor(highlight) +
                   QStringLiteral("; color:") + cssColor(ink) + QStringLiteral("\">") + span.text.toHtmlEscaped() +
                   QStringLiteral("</span>");
        else
            out += span.text.toHtmlEscaped();
    }
    return out;
}

} // namespace brx::list
