#include "model/LoopAsk.h"

#include "foundation/HtmlMailText.h"
#include "foundation/Text.h"
#include "model/records/FirstName.h"
#include "model/Loop.h"

#include <QRegularExpression>

namespace brx {

TextMap<QString> groupHeadings(const std::vector<Loop>& loops) {
    TextMap<QString> headings;
    for (const Loop& loop : loops) {
        const QString label = trimmedText(loop.counterpartLabel());
        headings[loop.id] = label.isEmpty() ? QStringLiteral("For you") : label;
    }
    return headings;
}

QString askText(const Loop& loop) {
    // A mail's message is kept as light Markdown; the line is plain text.
    std::optional<QString> text = loop.preview;
    if (loop.message && !loop.message->isEmpty())
        text = loop.source == Loop::Source::gmail ? markdownPlainText(*loop.message) : *loop.message;
    if (text) {
        static const QRegularExpression sentence(QStringLiteral(R"([^.!?\n]*\?)"));
        const QRegularExpressionMatch question = sentence.match(*text);
        if (question.hasMatch()) {
            const QString asked = trimmedText(question.captured());
            if (asked.size() > 1)
                return asked;
        }
    }
    return loop.displayTitle();
}

QString shortenAsk(const QString& ask, const QString& counterpart) {
    QString text = ask;
    const QString whole = trimmedText(counterpart);
    for (const QString& name : {whole, firstName(whole)}) {
        // Building the pattern costs far more than looking: a text without
        // the name is left as it is.
        if (name.isEmpty() || !text.contains(name, Qt::CaseInsensitive))
            continue;
        const QRegularExpression named(QStringLiteral(R"(\b%1(?:['’]s)?\b)").arg(QRegularExpression::escape(name)),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::UseUnicodePropertiesOption);
        text.remove(named);
    }
    static const QRegularExpression blanks(QStringLiteral(R"(\s{2,})"));
    static const QRegularExpression danglingWith(QStringLiteral(R"(\s+with\s*$)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    text.replace(blanks, QStringLiteral(" "));
    text.remove(danglingWith);
    return trimmedText(text);
}

QString askLine(const Loop& loop) {
    if (loop.kind == Loop::Kind::handoff && loop.steps)
        if (const std::optional<qsizetype> next = loop.nextStepIndex(); next && *next < qsizetype(loop.steps->size()))
            return QStringLiteral("Next: ") + (*loop.steps)[std::size_t(*next)].title;
    return shortenAsk(askText(loop), loop.counterpart);
}

QString reviewLine(const Loop& loop, const QString& firstName) {
    QString middle = QStringLiteral("'s waiting: ");
    if (loop.kind == Loop::Kind::review) {
        if (loop.source == Loop::Source::calendar)
            middle = QStringLiteral(" invited you: ");
        else if (loop.source == Loop::Source::linear)
            middle = QStringLiteral(" in Linear: ");
        else if (hasIdPrefix(loop.id, LoopIdPrefix::githubChanges))
            middle = QStringLiteral(" requested changes: ");
        else
            middle = QStringLiteral("'s waiting on your review: ");
    }
    return firstName + middle + loop.title;
}

} // namespace brx
