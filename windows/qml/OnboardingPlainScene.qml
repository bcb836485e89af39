import QtQuick
import Brenvix

// The welcome window's plain look behind its page: the horizon over the
// shore strip, on the list's paper. Made from its file by the view while
// the plain look shows.
Item {
    id: root
    required property OnboardingFlow flow
    required property OnboardingFrame frame

    Rectangle {
        anchors.fill: parent
        color: Paper.listOpaqueSurface
    }
    // The sun and the light follow a change of page in one slow ease.
    property real shownSunRise: root.frame.sunRise
    property real shownDaylight: root.frame.daylight
    property real shownShoreDaylight: root.frame.shoreDaylight
    Behavior on shownSunRise {
        NumberAnimation { duration: root.flow.reduceMotion ? 0 : root.frame.sceneDuration; easing.type: Easing.InOutQuad }
    }
    Behavior on shownDaylight {
        NumberAnimation { duration: root.flow.reduceMotion ? 0 : root.frame.sceneDuration; easing.type: Easing.InOutQuad }
    }
    Behavior on shownShoreDaylight {
        NumberAnimation { duration: root.flow.reduceMotion ? 0 : root.frame.sceneDuration; easing.type: Easing.InOutQuad }
    }
    HorizonScene {
        id: horizon
        width: parent.width
        height: root.frame.horizonHeight
        sunRise: root.shownSunRise
        daylight: root.shownDaylight
    }
    TourShore {
        y: horizon.height
        width: parent.width
        height: root.frame.plainShoreHeight
        count: root.flow.pageCount
        current: root.flow.pageIndex
        daylight: root.shownShoreDaylight
        fade: Paper.listOpaqueSurface
    }
}
