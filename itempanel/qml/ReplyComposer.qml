import QtQuick
import Brenvix

// The "Your reply" bubble at the trailing edge: a growing plain-text editor
// over the item's typed reply (it never scrolls), the look-first wash under
// its flagged words (painted from the editor's own character rectangles, so
// it sits under the very glyphs), the focus ring and the sea shadow while it
// is edited, the pencil straddling its top-leading corner, then the "esc when
// done" hint and the rewrite chips. Escape ends editing and keeps the text.
//   ReplyComposer { width: column.width; view: replyComposerView }
Column {
    id: root

    required property ReplyComposerView view
    // The editor, for whoever needs its text layout.
    readonly property alias editor: editor

    visible: view.shown
    spacing: view.blockSpacing

    Item {
        id: bubbleRow
        width: root.width
        height: bubble.height

        Item {
            id: bubble

            readonly property real room: bubbleRow.width - root.view.leadRoom - root.view.rowSpacing
            readonly property real textHeight: Math.max(editor.implicitHeight,
                                                        root.view.editing ? root.view.editingMinHeight : 0)

            width: Math.max(0, Math.min(root.view.maxWidth, room,
                                        sizer.implicitWidth + 2 * root.view.textInsetX + 2 * root.view.padX))
            height: textHeight + 2 * root.view.padY
            x: bubbleRow.width - width
            enabled: !root.view.locked
            opacity: root.view.bubbleOpacity
            Accessible.role: Accessible.EditableText
            Accessible.name: root.view.label

            Behavior on opacity {
                NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            }

            // The sea shadow while editing: rings fading outwards.
            Repeater {
                model: 3
                Rectangle {
                    required property int index
                    readonly property real spread: root.view.shadowRadius * (index + 1) / 3
                    x: -spread
                    y: -spread
                    width: bubble.width + 2 * spread
                    height: bubble.height + 2 * spread
                    radius: root.view.radius + spread
                    color: "transparent"
                    border.width: root.view.shadowRadius / 3
                    border.color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b,
                                          root.view.shadowOpacity * (3 - index) / 6)
                    opacity: root.view.editing ? 1 : 0
                    Behavior on opacity {
                        NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                    }
                }
            }

            Rectangle {
                anchors.fill: parent
                radius: root.view.radius
                color: Paper.seaField
            }

            // The natural width of the text (one space more, as a trailing
            // line feed still takes a line); draws nothing.
            Text {
                id: sizer
                visible: false
                text: root.view.sizingText
                textFormat: Text.PlainText
                font: editor.font
                Accessible.ignored: true
            }

            // The look-first wash, under the editor's glyphs.
            Item {
                id: marks
                x: editor.x
                y: editor.y
                width: editor.width
                height: editor.height
                visible: root.view.markRects.length > 0
                Accessible.ignored: true

                Repeater {
                    model: root.view.markRects
                    Rectangle {
                        required property rect modelData
                        x: modelData.x
                        y: modelData.y
                        width: modelData.width
                        height: modelData.height
                        radius: root.view.markRadius
                        color: Paper.coralWash
                    }
                }

                SequentialAnimation {
                    id: pulse
                    NumberAnimation {
                        target: marks; property: "opacity"; to: 0.25
                        duration: Theme.changeDuration; easing.type: Theme.changeEasing
                    }
                    NumberAnimation {
                        target: marks; property: "opacity"; to: 1
                        duration: Theme.changeDuration; easing.type: Theme.changeEasing
                    }
                }
                Connections {
                    target: root.view
                    // The pulse count last seen; taken once, never bound.
                    property int seen: -1
                    Component.onCompleted: seen = root.view.lookPulse
                    function onChanged() {
                        if (root.view.lookPulse !== seen) {
                            seen = root.view.lookPulse
                            pulse.restart()
                        }
                    }
                }
            }

            TextEdit {
                id: editor
                x: root.view.padX
                y: root.view.padY
                width: bubble.width - 2 * root.view.padX
                height: bubble.textHeight
                leftPadding: root.view.textInsetX
                rightPadding: root.view.textInsetX
                topPadding: 0
                bottomPadding: root.view.textInsetBottom
                text: root.view.draft
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                readOnly: root.view.locked
                selectByMouse: true
                color: Paper.seaFieldInk
                selectionColor: Paper.sea
                selectedTextColor: Paper.seaField
                font.pointSize: root.view.replyFontSize * Theme.pointScale
                onTextChanged: {
                    if (text !== root.view.draft)
                        root.view.setDraft(text)
                    layOutMarks()
                }
                onWidthChanged: layOutMarks()
                onContentHeightChanged: layOutMarks()
                // The washes follow the glyphs wherever the text moves them.
                function layOutMarks() {
                    root.view.layOutMarks(textDocument, leftPadding, topPadding)
                }
                onActiveFocusChanged: root.view.setEditing(activeFocus)
                Component.onCompleted: {
                    root.view.spaceLines(textDocument)
                    layOutMarks()
                    if (root.view.editing)
                        forceActiveFocus()
                }

                HoverHandler { cursorShape: root.view.locked ? Qt.ArrowCursor : Qt.IBeamCursor }
            }

            Connections {
                target: root.view
                function onMarksChanged() { editor.layOutMarks() }
            }

            // Follows the body: it may ask for editing (the editor takes the
            // focus) or end it (the editor lets the focus go).
            Connections {
                target: root.view
                function onChanged() {
                    if (root.view.editing && !editor.activeFocus)
                        editor.forceActiveFocus()
                    else if (!root.view.editing && editor.activeFocus)
                        editor.focus = false
                }
            }

            Rectangle {
                anchors.fill: parent
                radius: root.view.radius
                color: "transparent"
                border.width: root.view.ringWidth
                border.color: Paper.sea
                opacity: root.view.editing ? 1 : 0
                Behavior on opacity {
                    NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                }
            }

            // Leave the draft: only its key works (Escape), while editing.
            Shortcut {
                sequences: [StandardKey.Cancel]
                enabled: root.view.editing
                onActivated: root.view.leave()
            }
        }

        // The pencil, straddling the bubble's top-leading corner. Its
        // tool tip stays while it is off (while the reply is going out).
        Item {
            id: pencil
            visible: root.view.editShown
            x: bubble.x + root.view.pencilDx
            y: root.view.pencilDy
            width: root.view.pencilSide
            height: root.view.pencilSide
            Accessible.role: Accessible.Button
            Accessible.name: root.view.editLabel
            Accessible.onPressAction: root.view.pressEdit()

            // The circle in the sea wash with a rule inside its edge and a
            // soft shadow: black at 12%, radius 3, 1 down.
            CardSurface {
                anchors.fill: parent
                anchors.margins: -margin
                fill: Paper.seaWash
                radii: [pencil.width / 2]
                border: Paper.rule
                borderWidth: 1
                shadow: Qt.rgba(0, 0, 0, root.view.pencilShadowOpacity)
                shadowRadius: root.view.pencilShadowRadius
                shadowY: root.view.pencilShadowDy
            }
            Text {
                anchors.centerIn: parent
                text: Kit.glyph(root.view.pencil)
                textFormat: Text.PlainText
                color: Paper.sea
                font.pointSize: root.view.pencilSize * Theme.pointScale
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
            HoverHandler {
                id: pencilHover
                cursorShape: root.view.editEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
            TapHandler {
                enabled: root.view.editEnabled
                onTapped: root.view.pressEdit()
            }
            PlainToolTip {
                visible: pencilHover.hovered && root.view.editHelp !== ""
                text: root.view.editHelp
            }
        }
    }

    Text {
        width: root.width
        visible: opacity > 0
        opacity: root.view.editing ? 1 : 0
        text: root.view.hint
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        color: Theme.inkSecondary
        font.pointSize: Theme.captionSize * Theme.pointScale
        Behavior on opacity {
            NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        }
    }

    Item {
        visible: root.view.chips.length > 0
        width: root.width
        height: chips.implicitHeight
        Row {
            id: chips
            x: parent.width - width
            spacing: root.view.chipSpacing
            opacity: root.view.chipsOpacity
            Behavior on opacity {
                NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            }
            Repeater {
                model: root.view.chips
                PanelButton {
                    required property var modelData
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    text: modelData.title
                    help: modelData.help
                    kind: CapsuleLook.Quiet
                    size: CapsuleLook.Mini
                    enabled: root.view.chipsEnabled
                    onClicked: root.view.pressChip(modelData.title)
                }
            }
        }
    }
}
