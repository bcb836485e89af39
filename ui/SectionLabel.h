#pragma once

// The heading line above a section of a list (a title and an optional
// trailing count or note), and the fades at the edges of a scroll view. The
// numbers live here; QML draws them.

#include "ui/Theme.h"

namespace brx {

// How a section label is laid out in one look or the other.
struct SectionLabelLook {
    double fontSize = 0;       // points, for the title and (glass sea) the trailing text
    int weight = 400;          // QFont::Weight of the title
    double trailingSize = 0;   // points
    double trailingOpacity = 1;
    double spacing = 0;        // between title and trailing; negative: the default
    bool upperCase = false;    // the title shown in capitals
    double tracking = 0;       // letter spacing of the title, points
    bool trailingAtEnd = false; // a spacer pushes the trailing text to the far edge
    bool header = false;        // marked as a heading for assistive technology
    double padLeft = 0, padRight = 0, padTop = 0, padBottom = 0;
    friend bool operator==(const SectionLabelLook&, const SectionLabelLook&) = default;
};

// The glass-sea look: one semibold line in the footnote size (following the
// text size), trailing text a little faded, padded by inset − 2 (never less
// than 0), 14 above and 4 below. The plain look: a small capitalised title,
// the trailing text at the far edge in the caption size, padded by inset
// and 4 above.
SectionLabelLook sectionLabelLook(bool glassSea, double inset, TypeSize typeSize = TypeSize::large);

// The fades of a scroll view at one scroll position.
struct ScrollFades {
    double top = 0;    // height of the fade at the top: 20 while content lies above
    double bottom = 0; // height of the fade at the bottom: 14 while content lies below
    friend bool operator==(const ScrollFades&, const ScrollFades&) = default;
};
ScrollFades scrollEdgeFades(double offset, double contentHeight, double viewHeight);

} // namespace brx
