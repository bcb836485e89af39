import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The heading of a group in the People column. With an action it is a flat
// button with its help; without one it is plain text that ignores the
// pointer. Eight points of space stand above it.
Item {
    id: root

    property string title
    property bool selected: false
    property bool opens: false
    property string help
    signal open()
    signal menu(real x, real y)

    readonly property bool hovering: root.opens && hover.hovered
    implicitWidth: 240
    implicitHeight: 8 + label.implicitHeight + 10

    PeopleFill {
        x: 0
        y: 8
        width: parent.width
        height: parent.height - 8
        visible: root.opens
        selected: root.selected
        hovering: root.hovering
    }
    HoverHandler {
        id: hover
        enabled: root.opens
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        enabled: root.opens
        onTapped: root.open()
    }
    TapHandler {
        enabled: root.opens
        acceptedButtons: Qt.RightButton
        onTapped: (point) => root.menu(point.position.x, point.position.y)
    }
    C.ToolTip.visible: root.opens && root.help !== "" && root.hovering
    C.ToolTip.text: root.help
    C.ToolTip.delay: Theme.toolTipDelay

    Accessible.role: root.opens ? Accessible.Button : Accessible.Heading
    Accessible.name: root.title
    Accessible.selected: root.opens && root.selected
    Accessible.onPressAction: if (root.opens) root.open()

    Text {
        id: label
        x: 12
        y: 8 + 5
        width: parent.width - 24
        text: root.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Paper.inkSoft
        font: Theme.glassFont(Theme.Footnote, Font.DemiBold, -1, Theme.typeSize)
    }
}
