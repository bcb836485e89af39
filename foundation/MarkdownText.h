#pragma once

// Markdown text read as the plain words it shows.

#include <QString>
#include <QStringView>

namespace brx {

// Every markdown link ("[label](target)") replaced by its label, every run of
// white space by one blank, and the blanks at both ends trimmed.
QString plainTextOfMarkdown(QStringView text);

// The same, with its lines kept: only runs of spaces become one, and only
// spaces are trimmed at both ends.
QString plainLinesOfMarkdown(QStringView text);

} // namespace brx
