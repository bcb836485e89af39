#include "windows/pages/NotebookControls.h"

namespace brx::windows {

QString toDoLineText(const QString& who, const QString& what) {
    // Line breaks in either part stay line breaks; StyledText reads "\n" as
    // a space.
    const auto escaped = [](const QString& text) {
        return text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
    };
    return QStringLiteral("<b>") + escaped(who) + QStringLiteral("</b> \u00B7 ") + escaped(what);
}

QString markDoneText(const QString& what) { return QStringLiteral("Mark done: ") + what; }

} // namespace brx::windows
