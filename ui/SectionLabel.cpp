/*
 * Works out the sizes, paddings, colours and fades that section headings and scroll views are
 * drawn with. The free functions are pure arithmetic on their arguments and the theme.
 * SectionLabelLayout stores only its inputs and works out the look again on every read, so nothing
 * cached can go stale. A changed input goes through tell, which announces the input and then lets
 * tellLook announce the look and the title separately, each only when its values have moved.
 */
#include "ui/SectionLabel.h"

#include "ui/Appearance.h"
#include "ui/PaperColors.h"

#include <algorithm>

namespace brx {

SectionLabelLook sectionLabelLook(bool glassSea, double inset, TypeSize typeSize) {
    if (glassSea) {
        const double size = glassSize(GlassType::footnote, typeSize);
        // An inset of 16 pads 14 at each side; an inset of 1 gives 0 instead of −1.
        const double side = std::max(inset - 2, 0.0);
        return {.fontSize = size,
                .weight = QFont::DemiBold,
                .trailingWeight = QFont::DemiBold,
                .trailingSize = size,
                // Faded only as far as the soft ink still reads 4.5:1 on
                // the sea's lightest band.
                .trailingOpacity = 0.85,
                .spacing = 5,
                .header = true,
                .padLeft = side,
                .padRight = side,
                .padTop = 14,
                .padBottom = 4};
    }
    // The type size plays no part in this branch. Fields left out keep the struct's defaults: full
    // trailing opacity, no bottom padding, not a heading.
    const FontLook title = themeFont(ThemeFont::tinyStrong);
    return {.fontSize = title.size,
            .weight = title.weight,
            .trailingWeight = themeFont(ThemeFont::caption).weight,
            .trailingSize = themeFont(ThemeFont::caption).size,
            // A row's usual spacing.
            .spacing = 6,
            .upperCase = true,
            .tracking = 0.6,
            .trailingAtEnd = true,
            .padLeft = inset,
            .padRight = inset,
            .padTop = 4};
}

ScrollEdges scrollEdges(double offset, double contentHeight, double viewHeight) {
    // With 500 of content in a view of 300, offset 0 leaves content below (300 < 499), while
    // offset 199 does not (499 < 499 fails).
    return {.above = offset > 1, .below = viewHeight + offset < contentHeight - 1};
}

ScrollFades scrollEdgeFades(double offset, double contentHeight, double viewHeight) {
    const ScrollEdges edges = scrollEdges(offset, contentHeight, viewHeight);
    return {.top = edges.above ? 20.0 : 0.0, .bottom = edges.below ? 14.0 : 0.0};
}

SectionLabelLayout::SectionLabelLayout(QObject* parent) : QObject(parent) {
    // A change of appearance can alter sizes and colours with no input touched, so it enters at
    // tellLook and inputChanged stays silent.
    connect(&Appearance::shared(), &Appearance::changed, this, &SectionLabelLayout::tellLook);
    // Asked once with the answers dropped and nothing emitted, so that later calls compare against
    // the starting values.
    toldLook_.news(*this, &SectionLabelLayout::lookChanged);
    toldTitle_.news(*this, &SectionLabelLayout::titleChanged);
}

void SectionLabelLayout::tell() {
    emit inputChanged();
    tellLook();
}

void SectionLabelLayout::tellLook() {
    if (toldLook_.news(*this, &SectionLabelLayout::lookChanged))
        emit lookChanged();
    if (toldTitle_.news(*this, &SectionLabelLayout::titleChanged))
        emit titleChanged();
}

void SectionLabelLayout::setGlassSea(bool on) {
    // Setting the same value again stops here, so a binding that repeats itself signals nothing.
    if (on == glassSea_)
        return;
    glassSea_ = on;
    tell();
}

void SectionLabelLayout::setInset(double inset) {
    if (inset == inset_)
        return;
    inset_ = inset;
    tell();
}

void SectionLabelLayout::setTitle(const QString& title) {
    if (title == title_)
        return;
    title_ = title;
    tell();
}

SectionLabelLook SectionLabelLayout::look() const { return sectionLabelLook(glassSea_, inset_, appearanceTypeSize()); }

QColor SectionLabelLayout::titleColor() const {
    const Paper::Look paper = appearanceLook();
    return toQColor(glassSea_ ? Paper::resolve(Paper::Role::inkSoft, paper) : themeColor(ThemeColor::secondary, paper));
}

QColor SectionLabelLayout::trailingColor() const {
    const Paper::Look paper = appearanceLook();
    return toQColor(glassSea_ ? Paper::resolve(Paper::Role::inkSoft, paper) : themeColor(ThemeColor::inkSecondary, paper));
}

QString SectionLabelLayout::shownTitle() const {
    return look().upperCase ? title_.toUpper() : title_;
}

} // namespace brx
