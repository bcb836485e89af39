import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// One draft option: a small capsule chip with a thin outline that fills
// softly while the pointer is over it or while it is pressed. The capsule
// is the hit area. Only the hover's fill is animated.
C.AbstractButton {
    id: chip

    property string help
    // The drawing's numbers (CardDraftView.look).
    required property var look
    // The hover's share of the fill, animated; a press fills at once.
    property real hoverLevel: hovered ? 1 : 0
    Behavior on hoverLevel {
        NumberAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
    }

    padding: 0
    leftPadding: look.chipPadX
    rightPadding: look.chipPadX
    topPadding: look.chipPadY
    bottomPadding: look.chipPadY
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: help

    contentItem: Text {
        text: chip.text
        textFormat: Text.PlainText
        color: Theme.secondary
        font.pointSize: chip.look.chipTextSize * Theme.pointScale
        font.weight: Font.Medium
    }
    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Theme.subtleFill
            opacity: chip.down ? 1 : chip.hoverLevel
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, chip.look.chipOutlineOpacity)
        }
    }
    PlainToolTip {
        visible: chip.hovered && chip.help !== ""
        text: chip.help
    }
}
