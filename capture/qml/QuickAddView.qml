import QtQuick
import Brenvix

// The quick-add view: the field, then the result line once a command ran
// (with Undo in the simple look while its notice can be undone), else the
// suggested rows, else the hint (the full look's). Return, the arrows and
// Escape go to the view's model; the pointer entering a row highlights it
// in the full look, and a click runs it.
FocusScope {
    id: root
    property QuickAddViewModel view
    readonly property var look: view ? view.look : ({})
    readonly property var colors: view ? view.colors : ({})

    function takeFocus() { input.forceActiveFocus() }

    width: look.width || 0
    implicitHeight: column.implicitHeight
    onImplicitHeightChanged: if (view) view.measured(implicitHeight)
    Component.onCompleted: {
        // Typing goes straight into the field.
        input.forceActiveFocus()
        if (view)
            view.measured(implicitHeight)
    }
    Keys.onEscapePressed: if (view) view.escape()

    // Painted, so that the software renderer draws the glass pane's
    // half-point edge on the trailing and bottom sides too.
    CardSurface {
        anchors.fill: parent
        radii: [root.look.radius || 0]
        fill: root.colors.pane || "transparent"
        borderWidth: root.look.edgeWidth || 0
        border: root.colors.edge || "transparent"
    }

    Column {
        id: column
        width: parent.width

        Item {
            width: parent.width
            height: fieldRow.implicitHeight + 2 * (root.look.fieldPadY || 0)
            Row {
                id: fieldRow
                x: root.look.fieldPadX || 0
                width: parent.width - 2 * x
                anchors.verticalCenter: parent.verticalCenter
                spacing: root.look.fieldSpacing || 0
                Text {
                    id: plus
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.view ? root.view.fieldGlyph : ""
                    textFormat: Text.PlainText
                    color: root.colors.sea || "transparent"
                    font.pointSize: (root.look.fieldSymbolSize || 1) * Theme.pointScale
                    Accessible.ignored: true
                }
                TextInput {
                    id: input
                    anchors.verticalCenter: parent.verticalCenter
                    width: fieldRow.width - plus.width - fieldRow.spacing
                    focus: true
                    enabled: root.view ? !root.view.hasResult : false
                    text: root.view ? root.view.query : ""
                    onTextEdited: if (root.view) root.view.query = text
                    color: root.colors.ink || "transparent"
                    clip: true
                    selectByMouse: true
                    font.pointSize: (root.look.fieldFontSize || 1) * Theme.pointScale
                    Keys.onReturnPressed: if (root.view) root.view.submit()
                    Keys.onEnterPressed: if (root.view) root.view.submit()
                    Keys.onUpPressed: (event) => { event.accepted = root.view !== null && root.view.moveSelection(-1) }
                    Keys.onDownPressed: (event) => { event.accepted = root.view !== null && root.view.moveSelection(1) }
                    // What the line was read as, marked behind its words.
                    LookMarked {
                        z: -1
                        visible: root.view !== null && root.view.marks.length > 0
                        // One line: the marked line is narrower than the field.
                        width: input.width
                        anchors.verticalCenter: parent.verticalCenter
                        text: input.text
                        spans: root.view ? root.view.marks : []
                        pulse: 0
                        drawsText: false
                        tint: root.colors.sea || "transparent"
                        font: input.font
                        enabled: false
                        Accessible.ignored: true
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: input.text === ""
                        text: root.view ? root.view.placeholder : ""
                        textFormat: Text.PlainText
                        color: root.colors.inkFaint || "transparent"
                        font: input.font
                    }
                    Accessible.role: Accessible.EditableText
                    Accessible.name: root.view ? root.view.placeholder : ""
                }
            }
        }

        // Between the field and what shows under it, if anything does.
        Rectangle {
            visible: result.visible || choices.visible || hintBox.visible
            width: parent.width
            height: 1
            color: root.colors.hairline || "transparent"
            opacity: root.look.dividerOpacity || 0
        }

        Item {
            id: result
            visible: root.view ? root.view.hasResult : false
            width: parent.width
            height: visible ? resultRow.implicitHeight + 2 * (root.look.resultPadY || 0) : 0
            opacity: visible ? 1 : 0
            // The result comes with the quick spring, in either look.
            Behavior on opacity {
                NumberAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
            }
            Row {
                id: resultRow
                x: root.look.fieldPadX || 0
                width: parent.width - 2 * x
                anchors.verticalCenter: parent.verticalCenter
                spacing: root.look.resultSpacing || 0
                readonly property color ink: root.view && root.view.failed ? root.colors.coral : (root.colors.kelp || "transparent")
                Text {
                    text: root.view ? root.view.resultGlyph : ""
                    textFormat: Text.PlainText
                    color: resultRow.ink
                    font.pointSize: (root.look.resultFontSize || 1) * Theme.pointScale
                    font.weight: Font.Medium
                    Accessible.ignored: true
                }
                Text {
                    width: Math.min(implicitWidth, resultRow.width - x - (undo.visible ? undo.width + dot.width + 2 * resultRow.spacing : 0))
                    text: root.view ? root.view.added : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: resultRow.ink
                    font.pointSize: (root.look.resultFontSize || 1) * Theme.pointScale
                    font.weight: Font.Medium
                }
                Text {
                    id: dot
                    visible: undo.visible
                    text: "\u00b7"
                    textFormat: Text.PlainText
                    color: root.colors.secondary || "transparent"
                    font.pointSize: (root.look.resultFontSize || 1) * Theme.pointScale
                }
                LinkButton {
                    id: undo
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.view ? root.view.canUndo : false
                    text: root.view ? root.view.undoText : ""
                    onClicked: root.view.undo()
                }
            }
        }

        Item {
            id: choices
            visible: root.view ? !root.view.hasResult && rows.count > 0 : false
            width: parent.width
            height: visible ? rowsColumn.implicitHeight + 2 * (root.look.rowsPad || 0) : 0
            Column {
                id: rowsColumn
                x: root.look.rowsPad || 0
                y: x
                width: parent.width - 2 * x
                spacing: root.look.rowsSpacing || 0
                Repeater {
                    id: rows
                    model: root.view ? root.view.rows : null
                    delegate: QuickAddRow {
                        width: rowsColumn.width
                        look: root.look
                        colors: root.colors
                        title: model.title
                        subtitle: model.subtitle
                        glyph: model.glyph
                        keyHint: root.view ? root.view.keyHint : ""
                        selected: root.view ? index === root.view.selection : false
                        onPointerOver: (at) => { if (root.view) root.view.pointerOver(index, at) }
                        onClicked: if (root.view) root.view.clickRow(index)
                    }
                }
            }
        }

        Item {
            id: hintBox
            visible: root.view ? !root.view.simple && !root.view.hasResult && rows.count === 0 : false
            width: parent.width
            height: visible ? hint.implicitHeight + 2 * (root.look.hintPadY || 0) : 0
            Text {
                id: hint
                x: root.look.fieldPadX || 0
                width: parent.width - 2 * x
                anchors.verticalCenter: parent.verticalCenter
                text: root.view ? root.view.hint : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: root.colors.inkSecondary || "transparent"
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }
    }
}
