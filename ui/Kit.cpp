/*
 * Gives QML the small texts and colours of the shared controls, through static methods that keep
 * no state. Glyphs, initials and the mark's shapes and colours are passed on from the symbol,
 * avatar and BrandMark helpers, while ledText and changedPart do their own work on strings.
 */
#include "ui/Kit.h"

#include "shared/BrandMark.h"
#include "ui/Avatar.h"
#include "ui/Symbols.h"

#include <algorithm>

namespace brx {

QString Kit::glyph(const QString& symbol) { return symbolGlyph(symbol); }

QString Kit::markPath(double width, double height) {
    return BrandMark::svgPathText(BrandMark::path(QRectF(0, 0, width, height)));
}
QString Kit::markDomePath(double width, double height) {
    return BrandMark::svgPathText(BrandMark::dome(QRectF(0, 0, width, height)));
}
QString Kit::markBarsPath(double width, double height) {
    return BrandMark::svgPathText(BrandMark::bars(QRectF(0, 0, width, height)));
}
QColor Kit::markSun() { return BrandMark::sunColor(); }
QColor Kit::markWater() { return BrandMark::waterColor(); }
QString Kit::ledText(const QString& lead, const QColor& leadInk, const QString& rest) {
    if (lead.isEmpty())
        return rest.toHtmlEscaped();
    QString shown = lead.toHtmlEscaped();
    // Must follow the escaping, which would otherwise turn the & of the entity into text.
    shown.replace(QStringLiteral("  "), QStringLiteral("&nbsp; "));
    // HexArgb keeps the ink's alpha, which the default colour name leaves out.
    return QStringLiteral("<font color=\"") + leadInk.name(QColor::HexArgb) + QStringLiteral("\">") + shown +
           QStringLiteral("</font>") + rest.toHtmlEscaped();
}

QString Kit::markName() { return QStringLiteral("Brenvix"); }

QString Kit::avatarText(const QString& name) {
    const QString initials = avatarInitials(name);
    return initials.isEmpty() ? QStringLiteral("?") : initials;
}

// Measures the shared start first, then the shared end in what is left. "set 5 pm" against "set 6
// pm" gives head "set", was " 5", now " 6" and tail " pm".
QVariantMap Kit::changedPart(const QString& before, const QString& after) {
    const qsizetype shortest = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shortest && before[head] == after[head])
        ++head;
    // Not between the two halves of a surrogate pair; and a space before the
    // change goes with it (a line drawn alone loses its last spaces).
    if (head > 0 && head < shortest && before[head - 1].isHighSurrogate())
        --head;
    while (head > 0 && after[head - 1].isSpace())
        --head;
    qsizetype tail = 0;
    // The limit keeps head and tail from overlapping in the shorter text: "aa" against "aaa" has
    // head "aa", no tail and now "a".
    while (tail < shortest - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    // A tail that starts with the second half of a pair gives it back to the changed part.
    if (tail > 0 && tail < shortest - head && after[after.size() - tail].isLowSurrogate())
        --tail;
    return {{QStringLiteral("head"), after.left(head)},
            {QStringLiteral("was"), before.mid(head, before.size() - head - tail)},
            {QStringLiteral("now"), after.mid(head, after.size() - head - tail)},
            {QStringLiteral("tail"), after.right(tail)}};
}

} // namespace brx
