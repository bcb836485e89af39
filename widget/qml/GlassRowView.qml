import QtQuick
import Brenvix

// One item on glass: the logo or symbol, the name with the due text, the
// title. The item row stands on lifted glass; the list rows on row glass.
// A logo drawn as ink (a one-colour template) takes the rows' ink, as the
// app's own logos do, so it reads on the dark glass of dusk and night.
Item {
    id: row
    required property var entry
    required property var modelData
    property bool listRow: false
    signal opened(string link)

    readonly property real icon: listRow ? entry.m.listIcon : entry.m.itemIcon
    readonly property real padX: listRow ? entry.m.listPaddingX : entry.m.itemPadding
    readonly property real padY: listRow ? entry.m.listPaddingY : entry.m.itemPadding
    implicitHeight: (listRow ? Math.max(icon, line.implicitHeight) : Math.max(icon, texts.implicitHeight)) + 2 * padY

    // Painted, so that the software renderer draws the half-point edge on
    // the trailing and bottom sides too.
    CardSurface {
        anchors.fill: parent
        radii: [row.listRow ? row.entry.m.listRadius : row.entry.m.itemRadius]
        fill: row.listRow ? row.entry.rowFill : row.entry.rowLiftedFill
        borderWidth: row.entry.m.edgeWidth
        border: row.entry.edge
    }
    Item {
        id: iconBox
        x: row.padX
        y: row.listRow ? (row.height - height) / 2 : row.padY
        width: row.icon
        height: row.icon
        SourceLogoImage {
            anchors.centerIn: parent
            visible: row.modelData.logo !== ""
            asset: row.modelData.logo
            ink: row.modelData.logoInk
            color: row.entry.rowInk
            width: row.icon * row.entry.m.logoShare
            height: width
        }
        Text {
            anchors.centerIn: parent
            visible: row.modelData.logo === ""
            textFormat: Text.PlainText
            text: row.modelData.glyph
            color: row.entry.vesk
            font.pixelSize: row.icon * row.entry.m.symbolShare
            font.weight: Font.DemiBold
        }
    }
    // The item row: name and due over the title.
    Column {
        id: texts
        visible: !row.listRow
        x: iconBox.x + iconBox.width + row.entry.m.itemSpacing
        y: row.padY
        width: row.width - x - row.padX
        spacing: 1
        Row {
            spacing: 4
            WidgetText {
                width: Math.min(implicitWidth, texts.width - (due.visible ? due.implicitWidth + 4 : 0))
                text: row.modelData.name
                color: row.entry.rowInk
                font.pixelSize: row.entry.m.itemNameFont
                font.weight: Font.DemiBold
            }
            WidgetText {
                id: due
                visible: row.modelData.due !== ""
                text: row.modelData.due
                color: row.entry.dusk
                font.pixelSize: row.entry.m.itemDueFont
                font.weight: Font.DemiBold
            }
        }
        WidgetText {
            width: texts.width
            maximumLineCount: 2
            text: row.modelData.title
            color: row.entry.rowInkSoft
            font.pixelSize: row.entry.m.itemTitleFont
        }
    }
    // A list row: everything on one line.
    Row {
        id: line
        visible: row.listRow
        x: iconBox.x + iconBox.width + row.entry.m.listSpacing
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - x - row.padX
        spacing: row.entry.m.listSpacing
        WidgetText {
            id: listName
            width: Math.min(implicitWidth, line.width * 0.45)
            text: row.modelData.name
            color: row.entry.rowInk
            font.pixelSize: row.entry.m.listNameFont
            font.weight: Font.DemiBold
        }
        WidgetText {
            width: Math.max(0, line.width - listName.width - (listDue.visible ? listDue.implicitWidth : 0) - 2 * line.spacing)
            text: row.modelData.title
            color: row.entry.rowInkSoft
            font.pixelSize: row.entry.m.listTitleFont
        }
        WidgetText {
            id: listDue
            visible: row.modelData.due !== ""
            elide: Text.ElideNone
            text: row.modelData.due
            color: row.entry.dusk
            font.pixelSize: row.entry.m.listDueFont
            font.weight: Font.DemiBold
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: row.modelData.link !== ""
        cursorShape: Qt.PointingHandCursor
        onClicked: row.opened(row.modelData.link)
    }
}
