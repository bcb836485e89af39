/*
 * Prepares message and meeting-note text for a quote and keeps the state of its fold. A message
 * loses its greeting first, then its blank lines if it is shown folded, and is turned into inline
 * Markdown last, so the line rules see the plain text. The setters stay silent when nothing
 * changed, which keeps bindings that feed measured heights back from notifying again and again.
 */
#include "ui/MessageQuote.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "platform/LinkOpener.h"
#include "ui/InlineMarkdown.h"

#include <QStringList>

namespace brx {

namespace {

bool isBlank(QStringView line) { return trimSpacesAndTabs(line).isEmpty(); }

bool isGreeting(const QString& line) {
    // Only the greeting's words ignore case: the names' letters match in
    // every case already, and closing them over case would cost the
    // pattern's compile most of a start's first cards.
    static const IcuRegex greeting(
        QStringLiteral(R"(^\s*(?i:hi|hey|hello|dear|good (?:morning|afternoon|evening))(\s+[\p{L}'.-]+){0,3}\s*[,!]\s*$)"));
    // Without a comma or exclamation mark only the lone word counts: "Hello" is a greeting, but
    // "Hello Anna" may be the start of a sentence and stays.
    static const IcuRegex bare(QStringLiteral(R"(^\s*(hi|hey|hello)\s*$)"), IcuRegex::CaseInsensitive);
    return greeting.matchesWhole(line) || bare.matchesWhole(line);
}

} // namespace

QString strippingGreeting(const QString& text) {
    QString unified = text;
    // CRLF goes first; replacing single carriage returns first would turn each CRLF into two line
    // feeds and so add blank lines.
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = unified.split(QLatin1Char('\n'));
    // A one-line message keeps its greeting, as that is all it says.
    if (lines.size() >= 2 && isGreeting(lines.front()))
        lines.removeFirst();
    QStringList kept;
    for (const QString& line : lines) {
        // Drops a blank line at the start or after another blank one: "Hi team,", "", "",
        // "Lunch?", "" ends as "Lunch?" once the loop below has cut the last blank.
        if (isBlank(line) && (kept.isEmpty() || isBlank(kept.back())))
            continue;
        kept << line;
    }
    while (!kept.isEmpty() && isBlank(kept.back()))
        kept.removeLast();
    return kept.isEmpty() ? text : kept.join(QLatin1Char('\n'));
}

QString droppingBlankLines(const QString& text) {
    QStringList kept;
    for (const QString& part : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!isBlank(part))
            kept << part;
    return kept.join(QLatin1Char('\n'));
}

void QuoteFold::setExpanded(bool expanded) {
    if (expanded == expanded_)
        return;
    expanded_ = expanded;
    // Both signals are needed: the toggle's words listen to the first, `showsToggle` to the
    // second.
    emit expandedChanged();
    emit changed();
}

void QuoteFold::setShownHeight(double height) {
    if (height == shownHeight_)
        return;
    shownHeight_ = height;
    emit changed();
}

void QuoteFold::setFullHeight(double height) {
    if (height == fullHeight_)
        return;
    fullHeight_ = height;
    emit changed();
}

QString QuoteFold::toggleTitle() const {
    return expanded_ ? QStringLiteral("Show less") : QStringLiteral("Show more");
}

QString QuoteFold::toggleHelp() const {
    return expanded_ ? QStringLiteral("Fold the message back to a few lines")
                     : QStringLiteral("Show the whole message");
}

QString QuoteFold::markdown(const QString& text) { return inlineMarkdown(text); }

QString QuoteFold::messageText(const QString& message) { return inlineMarkdown(strippingGreeting(message)); }

QString QuoteFold::foldedText(const QString& message) {
    return inlineMarkdown(droppingBlankLines(strippingGreeting(message)));
}

void QuoteFold::openLink(const QString& link) {
    // The `brx::` prefix reaches the free function; a plain `openLink` would find this member
    // instead.
    if (isClickableOutsideLink(QUrl(link, QUrl::StrictMode)))
        brx::openLink(Url{link});
}

void MeetingNotesQuote::setNotes(const MeetingNotes& notes) {
    if (notes == notes_)
        return;
    notes_ = notes;
    emit changed();
}

QString MeetingNotesQuote::text() const {
    return found() && notes_.text ? inlineMarkdown(*notes_.text) : QString();
}

} // namespace brx
