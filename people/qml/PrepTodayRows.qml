import QtQuick
import Brenvix

// The day plan's row per meeting still to prep today: a sparkle, the row's
// text and the prep button (or where a prep runs). Draws nothing without a
// row.
Column {
    id: root

    property PrepTodayRowsModel rows
    readonly property var layout: rows ? rows.layout : ({})

    visible: rows !== null && rows.rows.length > 0
    spacing: layout.rowSpacing || 0
    Accessible.role: Accessible.List

    Repeater {
        model: root.rows ? root.rows.rows : []
        delegate: Item {
            id: row
            required property var modelData
            width: root.width
            // The mark, the words and the trailing control on one baseline,
            // the lowest of theirs.
            readonly property real firstBaseline: Math.max(mark.baselineOffset, line.baselineOffset,
                                                      trailing.baselineOffset)
            height: Math.max(line.y + line.height, trailing.y + trailing.height)

            Text {
                id: mark
                width: root.layout.symbolWidth
                y: row.firstBaseline - baselineOffset
                horizontalAlignment: Text.AlignHCenter
                text: Kit.glyph(root.layout.symbol)
                textFormat: Text.PlainText
                color: Paper.sea
                font.pointSize: root.layout.symbolSize * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                id: line
                x: mark.width + root.layout.spacing
                y: row.firstBaseline - baselineOffset
                width: Math.max(0, row.width - x - trailing.width - root.layout.spacing)
                text: row.modelData.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.secondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
            Item {
                id: trailing
                baselineOffset: prepping.visible ? prepping.baselineOffset : button.baselineOffset
                anchors.right: parent.right
                y: row.firstBaseline - baselineOffset
                width: prepping.visible ? prepping.implicitWidth : button.implicitWidth
                height: prepping.visible ? prepping.implicitHeight : button.implicitHeight
                Text {
                    id: prepping
                    visible: row.modelData.prepping !== ""
                    text: row.modelData.prepping
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    color: Paper.sea
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
                QuietButton {
                    id: button
                    visible: row.modelData.prepping === "" && row.modelData.button !== ""
                    text: row.modelData.button
                    help: row.modelData.help
                    tint: Paper.sea
                    onClicked: root.rows.prep(row.modelData.id)
                }
            }
        }
    }
}
