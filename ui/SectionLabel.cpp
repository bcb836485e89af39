#include "ui/SectionLabel.h"

#include <algorithm>

namespace brx {

SectionLabelLook sectionLabelLook(bool glassSea, double inset, TypeSize typeSize) {
    if (glassSea) {
        const double size = glassSize(GlassType::footnote, typeSize);
        const double side = std::max(inset - 2, 0.0);
        return {.fontSize = size,
                .weight = QFont::DemiBold,
                .trailingSize = size,
                .trailingOpacity = 0.6,
                .spacing = 5,
                .header = true,
                .padLeft = side,
                .padRight = side,
                .padTop = 14,
                .padBottom = 4};
    }
    const FontLook title = themeFont(ThemeFont::tinyStrong);
    return {.fontSize = title.size,
            .weight = title.weight,
            .trailingSize = themeFont(ThemeFont::caption).size,
            .spacing = -1,
            .upperCase = true,
            .tracking = 0.6,
            .trailingAtEnd = true,
            .padLeft = inset,
            .padRight = inset,
            .padTop = 4};
}

ScrollFades scrollEdgeFades(double offset, double contentHeight, double viewHeight) {
    const bool above = offset > 1;
    const bool below = contentHeight - 1 > offset + viewHeight;
    return {.top = above ? 20.0 : 0.0, .bottom = below ? 14.0 : 0.0};
}

} // namespace brx
