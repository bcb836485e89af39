import QtQuick
import Brenvix

// The prep steps of everyone a prep target concerns: a heading, a note and
// one editor per owner, in order.
Column {
    id: root

    property PrepStepsSheetModel sheet
    readonly property var layout: sheet ? sheet.layout : ({})

    width: layout.width || 0
    padding: layout.margin || 0
    spacing: layout.spacing || 0

    Text {
        width: root.width - 2 * root.padding
        text: root.sheet ? root.sheet.heading : ""
        textFormat: Text.PlainText
        color: Theme.primary
        font: Theme.font(Theme.BodyStrongFont)
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        width: root.width - 2 * root.padding
        text: root.sheet ? root.sheet.note : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    Repeater {
        model: root.sheet ? root.sheet.editors : []
        delegate: PrepStepsEditor {
            required property var modelData
            width: root.width - 2 * root.padding
            editor: modelData
        }
    }
}
