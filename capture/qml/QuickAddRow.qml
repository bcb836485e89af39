import QtQuick
import Brenvix

// One suggested row of quick add: its symbol (on a sea-tinted disc in the
// full look), its title and subtitle, and the Return key's cap while it is
// highlighted, where the look has one. The whole row takes the pointer.
Item {
    id: row
    property var look: ({})
    // The view's colours (QuickAddViewModel.colors).
    property var colors: ({})
    readonly property color sea: colors.sea || "transparent"
    property string title
    property string subtitle
    property string glyph
    property string keyHint
    property bool selected: false
    // The pointer over the row, at `at` in the window.
    signal pointerOver(point at)
    signal clicked()

    implicitHeight: content.implicitHeight + 2 * (look.rowPadY || 0)

    Rectangle {
        anchors.fill: parent
        radius: row.look.rowRadius || 0
        color: row.selected ? Qt.rgba(row.sea.r, row.sea.g, row.sea.b, row.look.rowSelectedOpacity || 0)
                            : "transparent"
    }
    Row {
        id: content
        x: row.look.rowPadX || 0
        width: parent.width - 2 * x
        anchors.verticalCenter: parent.verticalCenter
        spacing: row.look.rowSpacing || 0
        Rectangle {
            id: disc
            anchors.verticalCenter: parent.verticalCenter
            width: row.look.rowSymbolBox || 0
            height: width
            radius: width / 2
            color: Qt.rgba(row.sea.r, row.sea.g, row.sea.b, row.look.rowSymbolOpacity || 0)
            Text {
                anchors.centerIn: parent
                text: row.glyph
                textFormat: Text.PlainText
                color: row.sea
                font.pointSize: (row.look.rowSymbolSize || 1) * Theme.pointScale
                font.weight: Font.Medium
                Accessible.ignored: true
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - disc.width - content.spacing
                   - (cap.visible ? cap.width + (row.look.rowHintGap || 0) : 0)
            spacing: row.look.rowTextSpacing || 0
            Text {
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: row.colors.ink || "transparent"
                font.pointSize: (row.look.rowTitleSize || 1) * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                width: parent.width
                visible: row.subtitle !== ""
                text: row.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: row.colors.inkSecondary || "transparent"
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }
    }
    KeyHint {
        id: cap
        visible: row.selected && row.keyHint !== ""
        anchors.right: parent.right
        anchors.rightMargin: row.look.rowPadX || 0
        anchors.verticalCenter: parent.verticalCenter
        key: row.keyHint
        ink: row.colors.inkSecondary || "transparent"
        stroke: row.colors.hairline || "transparent"
    }
    // Where the pointer is, in the window, whenever it is over the row (also
    // when the row came under a pointer at rest: the view tells the two apart).
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
        onHoveredChanged: if (hovered) row.pointerOver(point.scenePosition)
        onPointChanged: if (hovered) row.pointerOver(point.scenePosition)
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.clicked()
    }
    Accessible.role: Accessible.ListItem
    Accessible.name: row.title
}
