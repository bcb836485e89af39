import QtQuick

// One item of the plain look: its symbol, the name with the due text, the
// title; a link to its card when it has one.
Item {
    id: row
    required property var entry
    required property var modelData
    signal opened(string link)
    implicitHeight: Math.max(symbol.height, texts.implicitHeight)
    Text {
        id: symbol
        width: row.entry.m.rowSymbolWidth
        height: row.entry.m.rowSymbolHeight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        text: row.modelData.glyph
        color: row.entry.vesk
        font.pixelSize: row.entry.m.rowSymbolFont
        font.weight: Font.DemiBold
    }
    Column {
        id: texts
        x: symbol.width + row.entry.m.rowSpacing
        width: row.width - x
        Row {
            spacing: 4
            WidgetText {
                width: Math.min(implicitWidth, texts.width - (due.visible ? due.implicitWidth + 4 : 0))
                text: row.modelData.name
                color: row.entry.ink
                font.pixelSize: row.entry.m.rowNameFont
                font.weight: Font.DemiBold
            }
            WidgetText {
                id: due
                visible: row.modelData.due !== ""
                text: row.modelData.due
                color: row.entry.dusk
                font.pixelSize: row.entry.m.rowDueFont
                font.weight: Font.DemiBold
            }
        }
        WidgetText {
            width: texts.width
            text: row.modelData.title
            color: row.entry.inkSoft
            font.pixelSize: row.entry.m.rowTitleFont
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: row.modelData.link !== ""
        cursorShape: Qt.PointingHandCursor
        onClicked: row.opened(row.modelData.link)
    }
}
