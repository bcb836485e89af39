import QtQuick
import QtQuick.Templates as T
import Brenvix

// The way back from a page of the one-list look to the Today list: a round
// chevron button in the compact form, a "Today" pill otherwise. Escape
// presses it while it shows.
T.AbstractButton {
    id: root
    required property PageLookView look
    property bool compact: true

    hoverEnabled: true
    padding: 0
    implicitWidth: compact ? look.backCircle : pillLabel.implicitWidth + 2 * look.backPillInset
    implicitHeight: compact ? look.backCircle : look.backPillHeight
    Accessible.name: compact ? look.backAccessibleName : look.backLabel
    onClicked: look.backToToday()

    KitToolTip {
        text: root.look.backToolTip
        shown: root.hovered
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    Shortcut {
        context: Qt.WindowShortcut
        enabled: root.visible && root.enabled
        sequence: root.look.backKey
        onActivated: root.look.backToToday()
    }

    background: Rectangle {
        radius: height / 2
        color: root.look.backPill
        opacity: root.pressed ? root.look.backPressedOpacity
               : root.hovered ? root.look.backHoverOpacity : 1
    }
    contentItem: Item {
        Text {
            visible: root.compact
            anchors.centerIn: parent
            text: root.look.backGlyph
            textFormat: Text.PlainText
            color: root.look.backInk
            font.pointSize: root.look.backSymbolSize * Theme.pointScale
            font.weight: Font.DemiBold
        }
        Row {
            id: pillLabel
            visible: !root.compact
            anchors.centerIn: parent
            spacing: root.look.backLabelGap
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.look.backGlyph
                textFormat: Text.PlainText
                color: root.look.backInk
                font: Theme.glassFont(Theme.Callout, Font.DemiBold, -1, Theme.typeSize)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.look.backLabel
                textFormat: Text.PlainText
                color: root.look.backInk
                font: Theme.glassFont(Theme.Callout, Font.DemiBold, -1, Theme.typeSize)
            }
        }
    }
}
