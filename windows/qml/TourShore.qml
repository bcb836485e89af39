import QtQuick
import Brenvix

// The shore along the first run's pages: a station per page, the bird on the
// page shown. The window sets the height (44 on the glass card, 40 under the
// plain header) and the width.
Item {
    id: root
    property int count: 0
    property int current: 0
    property double daylight: 1
    // What the plain strip's sand fades into: the window behind it.
    property color fade: Theme.windowPaper

    Accessible.role: Accessible.Indicator
    Accessible.name: canvas.label

    TourShoreCanvas {
        id: canvas
        anchors.fill: parent
        count: root.count
        current: root.current
        daylight: root.daylight
        glass: Environment.glassSea
        reduceMotion: Appearance.reduceMotion
        dark: Paper.dark
        fade: root.fade
    }
}
