import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Brenvix

// What was learned this week, a quiet button into Settings, and this week's
// line; each only when it has a text.
Column {
    id: root
    required property CheckedRowsModel rows
    readonly property var size: rows.layout

    spacing: size.spacing
    visible: rows.shown

    T.AbstractButton {
        id: learned
        visible: root.rows.learned.length > 0
        enabled: root.rows.canOpenSettings
        width: Math.min(implicitWidth, root.width)
        implicitWidth: learnedRow.implicitWidth
        implicitHeight: learnedRow.implicitHeight
        hoverEnabled: true
        padding: 0
        Accessible.name: root.rows.learned
        Accessible.description: root.rows.learnedHelp
        C.ToolTip.visible: hovered
        C.ToolTip.text: root.rows.learnedHelp
        C.ToolTip.delay: Theme.toolTipDelay
        onClicked: root.rows.openLearned()
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        contentItem: Row {
            id: learnedRow
            spacing: root.size.iconSpacing
            Text {
                id: bulb
                text: Kit.glyph(root.size.learnedSymbol)
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font: Theme.font(root.size.font)
                Accessible.ignored: true
            }
            Text {
                width: Math.min(implicitWidth, root.width - bulb.width - learnedRow.spacing)
                text: root.rows.learned
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Paper.inkSoft
                font: Theme.font(root.size.font)
            }
        }
    }

    Row {
        id: week
        visible: root.rows.thisWeek.length > 0
        spacing: root.size.iconSpacing
        HoverHandler { id: weekHover }
        C.ToolTip.visible: weekHover.hovered
        C.ToolTip.text: root.rows.thisWeekHelp
        C.ToolTip.delay: Theme.toolTipDelay
        Text {
            id: seal
            anchors.verticalCenter: parent.verticalCenter
            text: Kit.glyph(root.size.thisWeekSymbol)
            textFormat: Text.PlainText
            color: Paper.inkSoft
            font: Theme.font(root.size.font)
            Accessible.ignored: true
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.width - seal.width - week.spacing)
            text: root.rows.thisWeek
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.inkSoft
            font: Theme.font(root.size.font)
        }
    }
}
