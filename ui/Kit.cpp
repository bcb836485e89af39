#include "ui/Kit.h"

#include "ui/Avatar.h"
#include "ui/Symbols.h"

namespace brx {

QString Kit::glyph(const QString& symbol) { return symbolGlyph(symbol); }

QString Kit::avatarText(const QString& name) {
    const QString initials = avatarInitials(name);
    return initials.isEmpty() ? QStringLiteral("?") : initials;
}

} // namespace brx
