#include "windows/pages/NotebookControls.h"

#include "ui/TextLineSpacing.h"

#include <QQuickTextDocument>
#include <QTextDocument>

namespace brx::windows {

QString toDoLineText(const QString& who, const QString& what) {
    // Line breaks in either part stay line breaks; rich text reads "\n" as
    // a space.
    const auto escaped = [](const QString& text) {
        return text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
    };
    return QStringLiteral("<span style=\"font-weight:600\">") + escaped(who) + QStringLiteral("</span> \u00B7 ") +
           escaped(what);
}

QString markDoneText(const QString& what) { return QStringLiteral("Mark done: ") + what; }

void NotebookLook::spaceLines(QQuickTextDocument* document) {
    if (QTextDocument* text = document ? document->textDocument() : nullptr)
        spaceTextLines(text, kLineSpacing, text);
}

} // namespace brx::windows
