import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// One item of the simple look as one line: face and badge, who and what
// they ask, the agent's work or the watched wait under it, and "when" at
// the right. `row` is the row's content from C++; a click is `clicked`.
Item {
    id: root
    required property var row
    // The focus flags change alone, apart from the row's content.
    property bool selected: false
    property bool chosen: false
    signal clicked()

    readonly property color textInk: row.muted ? Theme.secondary : Theme.primary
    implicitWidth: 320
    implicitHeight: Math.max(28, texts.implicitHeight) + 20

    Accessible.role: Accessible.Button
    Accessible.name: row.label
    Accessible.selected: root.selected
    Accessible.onPressAction: root.clicked()

    Rectangle {
        id: plate
        anchors.fill: parent
        radius: 8
        color: root.selected ? Theme.solidFill : hover.hovered ? Theme.subtleFill : "transparent"
        border.width: root.selected ? 1 : 0
        border.color: root.chosen ? Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.45) : Theme.hairline
    }
    // The faint shadow under a selected row, in light looks only.
    Rectangle {
        visible: root.selected && !Paper.dark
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
            // At the face's bottom-trailing corner, moved 3 right and 3 down.
            x: parent.width - width + 3
            y: parent.height - height + 3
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

    // The line, then under it the agent's work and what is watched for,
    // each 3 apart when shown.
    Item {
        id: texts
        anchors.left: face.right
        anchors.leftMargin: 12
        anchors.right: when.visible ? when.left : parent.right
        anchors.rightMargin: 12
        y: 10
        implicitHeight: watchLine.active ? watchLine.y + watchLine.height
                        : workLine.active ? workLine.y + workLine.height : firstLine.height
        // Who and what they ask as one wrapping line: the name in the
        // row's medium weight, the ask going on after it. Two plain runs, so
        // no text of the item can add markup.
        Item {
            id: firstLine
            width: parent.width
            height: askRun.height
            Text {
                id: nameRun
                width: Math.max(0, Math.min(implicitWidth, parent.width))
                text: root.row.name
                textFormat: Text.PlainText
                color: root.textInk
                font.pointSize: 14 * Theme.pointScale
                font.weight: Font.Medium
                maximumLineCount: 1
                elide: Text.ElideRight
                onWidthChanged: askRun.forceLayout()
            }
            Text {
                id: askRun
                width: parent.width
                text: root.row.rest
                textFormat: Text.PlainText
                color: root.textInk
                font.pointSize: 14 * Theme.pointScale
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                // The first line starts where the name ends. A new width is
                // always laid out again: the text's own shortcut for a wider
                // box does not know of the indent.
                onWidthChanged: forceLayout()
                onLineLaidOut: (line) => {
                    if (line.number === 0 && nameRun.text !== "") {
                        line.x = nameRun.width
                        line.width = width - nameRun.width
                    }
                }
            }
        }
        Loader {
            id: workLine
            y: firstLine.height + 3
            active: root.row.hasWork
            visible: active
            width: parent.width
            sourceComponent: RowWorkLabel { work: root.row.work }
        }
        // What the system watches for, made only for a row that has it.
        Loader {
            id: watchLine
            y: (workLine.active ? workLine.y + workLine.height : firstLine.height) + 3
            active: root.row.watching !== ""
            visible: active
            width: parent.width
            sourceComponent: Row {
                id: watchRow
                spacing: 4
                Text {
                    id: clockMark
                    text: Kit.glyph("clock")
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: 12.5 * Theme.pointScale
                }
                Text {
                    // One line, cut at the column's edge.
                    width: Math.max(0, Math.min(implicitWidth, watchRow.width - clockMark.width - watchRow.spacing))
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
                C.ToolTip.delay: Theme.toolTipDelay
            }
        }
    }
    Text {
        id: when
        visible: root.row.when !== ""
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: texts.y + askRun.baselineOffset - baselineOffset
        text: root.row.when
        textFormat: Text.PlainText
        color: Theme.inkSecondary
        font.pointSize: 12 * Theme.pointScale
    }

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.clicked() }
}
