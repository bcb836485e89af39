#include "windows/AccountsRowRule.h"

#include "list/ListNotices.h"

namespace brx::accounts {

namespace {

// The part of `text` before its first ". ", without a final full stop.
QString firstSentenceOf(const QString& text) {
    const qsizetype end = text.indexOf(QStringLiteral(". "));
    QString first = end < 0 ? text : text.left(end);
    if (first.endsWith(u'.'))
        first.chop(1);
    return first;
}

QString trimmedOfStopsAndBlanks(QString text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    auto isTrimmed = [](QChar c) { return c == u'.' || c.isSpace(); };
    while (from < to && isTrimmed(text.at(from)))
        ++from;
    while (to > from && isTrimmed(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

} // namespace

QString withoutAccountsPlace(const QString& text) {
    QString out = text;
    out.remove(QStringLiteral(" in Settings → Accounts"));
    return out;
}

RowState stateWithText(RowKind kind, const QString& text) {
    const QString shown = withoutAccountsPlace(text);
    return {kind, shown, shown};
}

RowState stateFromProblem(const QString& problem) {
    return {RowKind::problem, shortProblemText(problem), withoutAccountsPlace(problem)};
}

QString shortProblemText(const QString& problem) {
    const QString full = withoutAccountsPlace(problem);
    const QString headline = list::problemHeadline(problem);
    if (firstSentenceOf(problem) == headline)
        return full;
    const QString first = firstSentenceOf(full);
    // What follows the first sentence: past its full stop when it has one.
    QString rest = full.mid(first.size());
    const QString after = trimmedOfStopsAndBlanks(rest);
    if (after.isEmpty() || after == u"Reconnect")
        return headline;
    return full;
}

} // namespace brx::accounts
