#include "context/ToolText.h"

#include "foundation/TextCharacters.h"

namespace brx {

QString context::cleanToolText(QStringView text) {
    const QString visible = strippingInvisibles(text);
    QString out;
    out.reserve(visible.size());
    bool inSpace = false;
    for (const QChar c : visible) {
        if (c.isSpace()) {
            inSpace = true;
            continue;
        }
        // A run inside the text becomes one space; runs at either end go.
        if (inSpace && !out.isEmpty()) out += u' ';
        inSpace = false;
        out += c;
    }
    out.replace(QStringLiteral("<<<"), QStringLiteral("\u2039\u2039\u2039"));
    out.replace(QStringLiteral(">>>"), QStringLiteral("\u203a\u203a\u203a"));
    return out;
}

} // namespace brx
