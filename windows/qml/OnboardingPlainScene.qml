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
    HorizonScene {
        id: horizon
        width: parent.width
        height: root.frame.horizonHeight
        sunRise: root.frame.sunRise
        daylight: root.frame.daylight
        // The sun rises and the light comes as the pages go by; under
        // reduced motion they take their place at once.
        Behavior on sunRise {
            enabled: !root.flow.reduceMotion
            NumberAnimation { duration: root.frame.skyEaseDuration; easing.type: Easing.InOutQuad }
        }
        Behavior on daylight {
            enabled: !root.flow.reduceMotion
            NumberAnimation { duration: root.frame.skyEaseDuration; easing.type: Easing.InOutQuad }
        }
    }
    TourShore {
        y: horizon.height
        width: parent.width
        height: root.frame.plainShoreHeight
        count: root.flow.pageCount
        current: root.flow.pageIndex
        daylight: root.frame.shoreDaylight
        Behavior on daylight {
            enabled: !root.flow.reduceMotion
            NumberAnimation { duration: root.frame.skyEaseDuration; easing.type: Easing.InOutQuad }
        }
        glass: false
        reduceMotion: root.flow.reduceMotion
        fade: Paper.listOpaqueSurface
    }
}
