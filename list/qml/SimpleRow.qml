import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// One item of the simple look as one line: face and badge, who and what
// they ask, the agent's work or the watched wait under it, and "when" at
// the right. `row` is the row's content from C++; a click is `clicked`.
Item {
    id: root
    required property var row
    signal clicked()

    readonly property color textInk: row.muted ? Theme.secondary : Theme.primary
    implicitWidth: 320
    implicitHeight: Math.max(28, texts.implicitHeight) + 20

    Accessible.role: Accessible.Button
    Accessible.name: row.label
    Accessible.selected: row.selected
    Accessible.onPressAction: root.clicked()

    Rectangle {
        id: plate
        anchors.fill: parent
        radius: 8
        color: root.row.selected ? Theme.solidFill : hover.hovered ? Theme.subtleFill : "transparent"
        border.width: root.row.selected ? 1 : 0
        border.color: root.row.chosen ? Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.45) : Theme.hairline
    }
    // The faint shadow under a selected row, in light looks only.
    Rectangle {
        visible: root.row.selected && !Paper.dark
        anchors.fill: plate
        anchors.topMargin: 1
        anchors.bottomMargin: -1
        z: -1
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.06)
    }

    Item {
        id: face
        x: 12
        y: 10
        width: 28
        height: 28
        Avatar {
            anchors.fill: parent
            size: 28
            name: root.row.faceName
            symbol: root.row.faceSymbol
            photo: root.row.facePhoto
        }
        Rectangle {
            visible: root.row.badge !== ""
            width: 14
            height: 14
            radius: 7
            x: parent.width - width / 2 - 4 + 3
            y: parent.height - height / 2 - 4 + 3
            color: Theme.windowPaper
            Text {
                anchors.centerIn: parent
                text: Kit.glyph(root.row.badge)
                textFormat: Text.PlainText
                color: Theme.primary
                opacity: 0.75
                font.pointSize: 7 * Theme.pointScale
                font.weight: Font.Bold
            }
        }
    }

    Column {
        id: texts
        anchors.left: face.right
        anchors.leftMargin: 12
        anchors.right: when.visible ? when.left : parent.right
        anchors.rightMargin: 12
        y: 10
        spacing: 3
        Text {
            id: firstLine
            width: parent.width
            // Our own markup of escaped parts (the name's weight), never the item's.
            text: root.row.line
            textFormat: Text.RichText
            color: root.textInk
            font.pointSize: 14 * Theme.pointScale
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Loader {
            active: root.row.hasWork
            visible: active
            width: parent.width
            sourceComponent: RowWorkLabel { work: root.row.work }
        }
        Row {
            visible: root.row.watching !== ""
            spacing: 4
            Text {
                text: Kit.glyph("clock")
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.pointSize: 12.5 * Theme.pointScale
            }
            Text {
                text: root.row.watching
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.pointSize: 12.5 * Theme.pointScale
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            HoverHandler { id: watchHover }
            C.ToolTip.visible: watchHover.hovered
            C.ToolTip.text: root.row.watchingHelp
            C.ToolTip.delay: 500
        }
    }
    Text {
        id: when
        visible: root.row.when !== ""
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: texts.y + firstLine.y + firstLine.baselineOffset - baselineOffset
        text: root.row.when
        textFormat: Text.PlainText
        color: Theme.inkSecondary
        font.pointSize: 12 * Theme.pointScale
    }

    HoverHandler { id: hover }
    TapHandler { onTapped: root.clicked() }
}
