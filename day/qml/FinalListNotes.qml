import QtQuick
import Brenvix

// The notes under the list: each a symbol and a sentence that wraps, in the
// sea blue (what closed while away in kelp green), then the left-out line;
// on a card of glass in the glass-sea look when there is something to say.
Item {
    id: root

    required property FinalListNotesModel notes
    readonly property var size: notes.layout

    implicitWidth: 520
    implicitHeight: column.implicitHeight + notes.padTop + notes.padBottom

    GlassSurface {
        anchors.fill: parent
        visible: root.notes.showsCard
        kind: GlassSurface.Card
        radius: root.size.radius
    }

    Column {
        id: column
        x: root.size.padSide
        y: root.notes.padTop
        width: root.width - 2 * root.size.padSide
        spacing: root.size.lineSpacing

        Repeater {
            model: root.notes.lines
            delegate: Column {
              id: note
              required property var modelData
              width: column.width
              spacing: root.size.pickerSpacing
              Row {
                id: line
                readonly property var modelData: note.modelData
                readonly property color ink: modelData.kelp ? Paper.kelp : Paper.sea
                width: column.width
                spacing: root.size.iconSpacing
                Text {
                    id: symbol
                    text: Kit.glyph(line.modelData.symbol)
                    textFormat: Text.PlainText
                    color: line.ink
                    font: Theme.glassFont(root.size.textStep, -1, -1, Theme.typeSize)
                    Accessible.ignored: true
                }
                Text {
                    width: line.width - symbol.width - line.spacing
                    text: line.modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: line.ink
                    font: Theme.glassFont(root.size.textStep, -1, -1, Theme.typeSize)
                }
              }
              // The tip's picker, read from its file when a tip first has one.
              Loader {
                id: picker
                x: root.size.pickerIndent
                width: note.width - x
                active: note.modelData.people && root.notes.picker !== null
                visible: active
                Component.onCompleted: setSource(Qt.resolvedUrl("FirstPicker.qml"), { view: root.notes.picker })
                Binding { target: picker.item; property: "view"; value: root.notes.picker; when: picker.item !== null && root.notes.picker !== null }
              }
            }
        }

        FirstNeedFile {
            width: column.width
            needed: root.notes.sourceHealth.shown
            visible: needed
            file: Qt.resolvedUrl("../../panel/qml/SourceHealthLine.qml")
            values: ({ line: root.notes.sourceHealth })
        }

        FirstNeedFile {
            width: column.width
            needed: root.notes.showsLeftOut && root.notes.leftOut.shown
            visible: needed
            file: Qt.resolvedUrl("LeftOutLine.qml")
            values: ({ line: root.notes.leftOut })
        }

        // Made while it has a text to show, from its file, read then.
        Loader {
            width: column.width
            active: root.notes.checkedRows.shown
            visible: active
            Component.onCompleted: setSource(Qt.resolvedUrl("CheckedRows.qml"), { rows: root.notes.checkedRows })
        }
    }
}
