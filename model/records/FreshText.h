#pragma once

// What the writer of a mail newly wrote: its text without the quoted history
// below it. Pure; safe on any thread.

#include <QString>

namespace brx {

// The lines of the body before the first "-----Original Message-----" line,
// the first attribution line ("On …" ending in "wrote:", also when the mail
// program wrapped it over the next two lines) or the first quoted line
// (starting ">"), joined with line breaks and trimmed.
QString freshText(const QString& body);

} // namespace brx
