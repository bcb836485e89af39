import QtQuick
import QtQuick.Templates as T
import Brenvix

// The wrote-again line of an item card: the sentence, a dot and the
// underlined "Keep aside" link, in the soft ink at the card's size. Given
// the width it has, the sentence wraps within it beside the link. It fades in
// and out as the card's line comes and goes, and draws nothing without one.
Item {
    id: root
    required property WroteAgainLineModel line
    // The width the line may take; 0: as wide as its words.
    property real availableWidth: 0

    Binding {
        target: root.line
        property: "reduceMotion"
        value: Appearance.reduceMotion
    }

    readonly property real fontPoints: line.size * Theme.pointScale

    implicitWidth: row.implicitWidth
    // The row keeps its room until its fade out ends.
    implicitHeight: visible ? row.implicitHeight : 0
    opacity: line.shown ? 1 : 0
    visible: opacity > 0
    enabled: line.shown
    Behavior on opacity {
        NumberAnimation {
            duration: root.line.fadeMilliseconds
            easing.type: root.line.fadeEasing
        }
    }

    Row {
        id: row
        spacing: root.line.spacing

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: root.availableWidth > 0
                   ? Math.min(implicitWidth, Math.max(0, root.availableWidth - separator.implicitWidth
                                                          - keep.implicitWidth - 2 * row.spacing))
                   : implicitWidth
            wrapMode: Text.Wrap
            text: root.line.text
            textFormat: Text.PlainText
            color: Paper.inkSoft
            font.pointSize: root.fontPoints
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            id: separator
            anchors.verticalCenter: parent.verticalCenter
            text: root.line.separator
            textFormat: Text.PlainText
            color: Paper.inkSoft
            font.pointSize: root.fontPoints
            Accessible.ignored: true
        }
        T.AbstractButton {
            id: keep
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: title.implicitWidth
            implicitHeight: title.implicitHeight + 2
            padding: 0
            hoverEnabled: true
            Accessible.name: root.line.keepAsideTitle
            Accessible.description: root.line.keepAsideHelp
            T.ToolTip.visible: hovered
            T.ToolTip.text: root.line.keepAsideHelp
            T.ToolTip.delay: Theme.toolTipDelay
            onClicked: root.line.keepAside()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            contentItem: Item {
                Text {
                    id: title
                    text: root.line.keepAsideTitle
                    textFormat: Text.PlainText
                    color: Paper.inkSoft
                    font.pointSize: root.fontPoints
                }
                Rectangle {
                    anchors.top: title.bottom
                    width: title.width
                    height: 1
                    color: Paper.inkSoft
                    opacity: root.line.underlineOpacity
                }
            }
        }
    }
}
