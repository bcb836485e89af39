import QtQuick
import QtQuick.Controls.Basic
import Brenvix

// The dated history of a card's person: a stamp, a dot on a thin rule and a
// line for each row; a row that stands for another item opens it. Nothing
// at all when the card has no person.
Item {
    id: root

    property PersonTimelineView timeline

    readonly property bool shown: timeline !== null && timeline.shown

    visible: shown
    implicitWidth: shown ? rows.implicitWidth : 0
    implicitHeight: shown ? rows.implicitHeight : 0
    Accessible.role: Accessible.List
    Accessible.name: timeline ? timeline.accessibleName : ""

    Rectangle {
        visible: root.shown && root.timeline.showsRule
        x: root.timeline ? root.timeline.ruleInset : 0
        y: root.timeline ? root.timeline.ruleEnds : 0
        width: root.timeline ? root.timeline.ruleWidth : 0
        height: Math.max(0, rows.height - 2 * (root.timeline ? root.timeline.ruleEnds : 0))
        color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.2)
    }
    Column {
        id: rows
        width: root.width > 0 ? root.width : implicitWidth
        Repeater {
            model: root.shown ? root.timeline.rows : []
            delegate: Item {
                id: row
                required property var modelData
                width: rows.width
                implicitWidth: line.x + line.implicitWidth
                implicitHeight: Math.max(stamp.implicitHeight + root.timeline.stampDrop,
                                         root.timeline.dotDrop + root.timeline.dotSize,
                                         line.implicitHeight) + 2 * root.timeline.rowPadding
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData.stamp + ", " + modelData.text

                Text {
                    id: stamp
                    x: 0
                    y: root.timeline.rowPadding + root.timeline.stampDrop
                    width: root.timeline.stampWidth
                    horizontalAlignment: Text.AlignRight
                    text: row.modelData.stamp
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
                Rectangle {
                    id: dot
                    x: root.timeline.stampWidth + root.timeline.spacing
                    y: root.timeline.rowPadding + root.timeline.dotDrop
                    width: root.timeline.dotSize
                    height: width
                    radius: width / 2
                    color: row.modelData.isNext ? Paper.sea : "transparent"
                    border.width: 1.5
                    border.color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.8)
                }
                Text {
                    id: line
                    x: dot.x + dot.width + root.timeline.spacing
                    y: root.timeline.rowPadding
                    width: Math.max(0, row.width - x)
                    text: row.modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.secondary
                    font.pointSize: root.timeline.textSize * Theme.pointScale
                    ToolTip.visible: row.modelData.opens && opener.containsMouse
                    ToolTip.text: root.timeline.openHelp
                    ToolTip.delay: Theme.toolTipDelay
                    MouseArea {
                        id: opener
                        anchors.fill: parent
                        enabled: row.modelData.opens
                        hoverEnabled: true
                        cursorShape: row.modelData.opens ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: root.timeline.open(row.modelData.id)
                    }
                    Accessible.role: row.modelData.opens ? Accessible.Button : Accessible.StaticText
                    Accessible.name: text
                    Accessible.onPressAction: if (row.modelData.opens) root.timeline.open(row.modelData.id)
                }
            }
        }
    }
}
