/*
 * Turns a name, a selected flag and one of three looks into the words, glyph names and pixel sizes
 * of a chip. The setters emit the one shared changed signal only when a value differs, so a
 * repeated write from QML causes no new reads. The derived getters work from that state at each
 * call and cache nothing.
 */
#include "windows/PersonChip.h"

#include "windows/TextSizes.h"

namespace brx::windows {

PersonChipTexts personChipTexts(const QString& name, bool selected) {
    if (selected)
        return {QStringLiteral("Take %1 back out").arg(name), QStringLiteral("%1, first. Remove").arg(name)};
    const QString put = QStringLiteral("Put %1 first").arg(name);
    return {put, put};
}

QString personChipFaceSymbol(PersonChipStyle style, bool selected) {
    // Outside the glass look the face stays the initials whether or not the chip is selected.
    if (style != PersonChipStyle::glass)
        return {};
    return selected ? QStringLiteral("star.fill") : QStringLiteral("person");
}

void PersonChipLook::setName(const QString& name) {
    if (name == name_)
        return;
    name_ = name;
    emit changed();
}

void PersonChipLook::setSelected(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    emit changed();
}

QString PersonChipLook::styleName() const {
    switch (style_) {
    case PersonChipStyle::glass: return QStringLiteral("glass");
    case PersonChipStyle::plain: return QStringLiteral("plain");
    case PersonChipStyle::simple: return QStringLiteral("simple");
    }
    return {};
}

void PersonChipLook::setStyleName(const QString& style) {
    // A string that is neither "plain" nor "simple", the empty one included, selects glass.
    const PersonChipStyle next = style == u"plain"    ? PersonChipStyle::plain
                                 : style == u"simple" ? PersonChipStyle::simple
                                                      : PersonChipStyle::glass;
    if (next == style_)
        return;
    style_ = next;
    emit changed();
}

QString PersonChipLook::trailingSymbol() const {
    return selected_ ? QStringLiteral("xmark") : QStringLiteral("plus");
}

double PersonChipLook::nameSize(int typeSize) const {
    return scalesText() ? glassSize(GlassType::row, typeSizeNumbered(typeSize)) : baseSize(GlassType::row);
}

// Needs no fixed size for the simple look: personChipFaceSymbol names a glyph only for glass.
double PersonChipLook::faceGlyphSize(int typeSize) const { return glassSize(GlassGlyph::symbol, typeSizeNumbered(typeSize)); }

double PersonChipLook::trailingGlyphSize(int typeSize) const {
    return scalesText() ? glassSize(GlassGlyph::chevron, typeSizeNumbered(typeSize)) : baseSize(GlassGlyph::chevron);
}

} // namespace brx::windows
