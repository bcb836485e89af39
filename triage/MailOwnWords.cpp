/*
 * Cuts a mail body down to its sender's own words by walking it line by line: the first line that
 * a stop test accepts ends the walk, a phone line is merely skipped, and blank lines left at the
 * end are trimmed afterwards.
 */
#include "triage/MailOwnWords.h"

#include <QRegularExpression>
#include <QStringList>

namespace brx {

namespace {

bool startsQuotedMail(const QString& line, const QString& trimmed) {
    static const QRegularExpression underscores(QStringLiteral("^_{3,}$"));
    return trimmed.startsWith(QLatin1String("-----Original Message-----"), Qt::CaseInsensitive) ||
           underscores.match(trimmed).hasMatch() || line.startsWith(u'>');
}

bool startsNotice(const QString& trimmed) {
    // Matched on one line at a time, so a notice that wraps before the word "confidential" does
    // not stop the walk.
    static const QRegularExpression notice(
        QStringLiteral("^(confidentiality notice|this (e-?mail|message)\\b.*\\bconfidential)"),
        QRegularExpression::CaseInsensitiveOption);
    return notice.match(trimmed).hasMatch();
}

bool sentFromPhone(const QString& trimmed) {
    static const QRegularExpression phone(
        QStringLiteral("^(sent from my \\w+|sent from (outlook|yahoo mail|gmail) for \\w+|get outlook for \\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    return phone.match(trimmed).hasMatch();
}

} // namespace

QString mailWithoutQuotes(const QString& text) {
    QString normalised = text;
    // Pairs go first; otherwise each CRLF would turn into two line feeds and add a blank line.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(u'\r', u'\n');
    QStringList kept;
    for (const QString& line : normalised.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (line == QLatin1String("-- ") || line == QLatin1String("--") || startsQuotedMail(line, trimmed) ||
            startsNotice(trimmed))
            break;
        // Text below a phone line is still kept.
        if (sentFromPhone(trimmed))
            continue;
        kept << line;
    }
    while (!kept.isEmpty() && kept.last().trimmed().isEmpty())
        kept.removeLast();
    return kept.join(u'\n');
}

} // namespace brx
