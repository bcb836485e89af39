// The gallery's pictures of a changing line of text, halfway through a
// change: the title's cross-fade ("Today" giving way to "You're done for
// today.") and the count of the to-do window's subtitle rising from 3 to 2,
// which under reduced motion only cross-fades.

#include "app/KitGallery.h"

#include <vector>

namespace changingtextgallery {

ComponentCase halfwayCase(const char* state, const char* before, const char* after, bool countsUp) {
    ComponentCase c{QStringLiteral("ChangingText"), QString::fromLatin1(state), {}, {}, QSize(420, 80),
                    galleryQml(QStringLiteral(R"(Rectangle {
    color: Theme.windowPaper
    width: 1; height: 1
    ChangingText {
        id: line
        x: 16; y: 24; width: 388
        still: true
        text: "%1"
        countsUp: %3
        color: Paper.ink
        font.pointSize: 22 * Theme.pointScale
        font.weight: Font.DemiBold
        Component.onCompleted: { text = "%2"; change = 0.5 }
    }
})")
                                   .arg(QString::fromUtf8(before), QString::fromUtf8(after),
                                        countsUp ? QStringLiteral("true") : QStringLiteral("false"))
                                   .toUtf8()
                                   .constData())};
    c.faintBecause = QStringLiteral("the picture is taken halfway through a change, both words at half strength");
    c.reduceMotionToo = countsUp;
    return c;
}

const GalleryCases changingTextCases{[] {
    return std::vector<ComponentCase>{
        halfwayCase("cross-fade-halfway", "Today", "You\u2019re done for today.", false),
        halfwayCase("counting-up-halfway", "Tuesday, December 15 \u00B7 3 left", "Tuesday, December 15 \u00B7 2 left",
                    true),
    };
}};

} // namespace changingtextgallery
