/*
 * Turns the chat's text steps into plain ints for QML and wraps an answer block in its link color
 * and line spacing.
 */
#include "chat/ChatLook.h"

#include "ui/Theme.h"

namespace brx::chat {

int ChatLook::headingType() { return int(GlassType::lead); }
int ChatLook::titleType() { return int(GlassType::callout); }
int ChatLook::bodyType() { return int(GlassType::body); }
int ChatLook::smallType() { return int(GlassType::footnote); }
int ChatLook::chipType() { return int(GlassType::caption); }
int ChatLook::glyph() { return int(GlassGlyph::symbol); }

QString ChatLook::answerMarkup(const QString& styled, const QColor& link) const {
    // Both values go into one arg call, so a "%1" in the answer's own text is never substituted.
    return QStringLiteral("<style>a { color: %1; }</style>"
                          "<div style=\"line-height: 2px; -qt-line-height-type: line-distance;\">%2</div>")
        .arg(link.name(QColor::HexRgb), styled);
}

} // namespace brx::chat
