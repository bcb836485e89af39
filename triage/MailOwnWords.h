#pragma once

// The sender's own words of a mail, without what a mail client adds or
// quotes beneath them.

#include <QString>

namespace brx {

// The text with line breaks as line feeds, cut at the first of: the quoted
// earlier mail (a "-----Original Message-----" line, a line of underscores,
// or a quoted ">" line), a confidentiality notice, or the signature (a "-- "
// line); lines saying the mail was sent from a phone are dropped, and so are
// the empty lines that end it.
QString mailWithoutQuotes(const QString& text);

} // namespace brx
