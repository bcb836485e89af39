#pragma once

// Markdown text read as the plain words it shows.

#include <QString>
#include <QStringView>

namespace brx {

// Every markdown link ("[label](target)") replaced by its label, every run of
// white space by one blank, and the blanks at both ends trimmed.
QString plainTextOfMarkdown(QStringView text);

} // namespace brx
