#pragma once

// HTML character references in text from outside (Slack messages, mail).

#include <QString>
#include <QStringView>

namespace brx {

// The text of one character reference `match`, written whole: "&", then "#"
// and decimal digits, "#x" (or "#X") and hexadecimal digits, or a name of
// ASCII letters, then ";". A number that names a Unicode scalar value gives
// that character; a name of the table of 26 known names (case as written)
// gives its text; anything else gives the match unchanged.
QString decodeHTMLEntity(QStringView match);

// The text with every character reference replaced by decodeHTMLEntity, in
// one pass from the start: what a replacement gives is never read again, so
// "&amp;lt;" becomes "&lt;".
QString decodeHTMLEntities(QStringView text);

} // namespace brx
