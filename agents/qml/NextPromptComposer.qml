import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The next prompt of a coding agent held on its card: the ready-made prompts
// (when there are any) above the field and Send. Every word and number is
// the composer's; the typed text lives there too, so it outlives this view.
// Return sends, Shift+Return breaks the line.
Column {
    id: root

    property NextPromptComposerModel composer: null

    spacing: composer ? composer.spacing : 7
    Accessible.role: Accessible.Grouping
    Accessible.name: composer ? composer.accessibleName : ""

    // The suggestions.
    Column {
        visible: root.composer !== null && root.composer.suggestions.length > 0
        width: root.width
        spacing: root.composer ? root.composer.suggestionsSpacing : 4
        Text {
            text: root.composer ? root.composer.suggestionsTitle : ""
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pointSize: Theme.tinySize * Theme.pointScale
            font.weight: Font.DemiBold
            font.letterSpacing: root.composer ? root.composer.titleTracking : 0
        }
        Flow {
            width: parent.width
            spacing: root.composer ? root.composer.buttonSpacing : 6
            Repeater {
                model: root.composer ? root.composer.suggestions : []
                SoftButton {
                    required property string modelData
                    tint: Paper.sea
                    text: modelData
                    help: root.composer.suggestionHelp
                    onClicked: root.composer.useSuggestion(modelData)
                }
            }
        }
    }

    // The field and Send, aligned at the bottom.
    Item {
        width: root.width
        implicitHeight: Math.max(fieldScroll.height, send.implicitHeight)
        // Up to its most lines the field grows; past them it scrolls, and
        // the line being typed stays in view.
        C.ScrollView {
            id: fieldScroll
            objectName: "PromptScroll"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            width: parent.width - send.width - (root.composer ? root.composer.buttonSpacing : 6)
            height: Math.min(field.implicitHeight, (root.composer ? root.composer.maxLines : 5) * field.lineHeight
                                                   + field.topPadding + field.bottomPadding)
            C.ScrollBar.horizontal.policy: C.ScrollBar.AlwaysOff

            C.TextArea {
                id: field
                objectName: "PromptField"
                // The height of one line as the field lays it out.
                readonly property real lineHeight: lineCount > 0 ? contentHeight / lineCount : metrics.height
                text: root.composer ? root.composer.text : ""
                placeholderText: root.composer ? root.composer.placeholder : ""
                placeholderTextColor: Theme.inkSecondary
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                color: Theme.primary
                font.pointSize: (root.composer ? root.composer.fontSize : 12.5) * Theme.pointScale
                leftPadding: root.composer ? root.composer.fieldPaddingX : 11
                rightPadding: leftPadding
                topPadding: root.composer ? root.composer.fieldPaddingY : 8
                bottomPadding: topPadding
                onTextChanged: if (root.composer && text !== root.composer.text) root.composer.text = text
                Keys.onReturnPressed: (event) => {
                    if (event.modifiers & Qt.ShiftModifier) {
                        event.accepted = false
                        return
                    }
                    root.composer.send()
                }
                Keys.onEnterPressed: (event) => root.composer.send()
                FontMetrics {
                    id: metrics
                    font: field.font
                }
                // Painted, so that the software renderer draws the field's
                // thin border on every edge wherever the field falls.
                background: CardSurface {
                    radii: [root.composer ? root.composer.fieldRadius : 8]
                    fill: Theme.hoverWash
                    borderWidth: root.composer ? root.composer.fieldBorderWidth : 0.8
                    border: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b,
                                    root.composer ? (field.activeFocus ? root.composer.focusedBorderOpacity
                                                                       : root.composer.borderOpacity) : 0.35)
                }
            }
        }
        PrimaryButton {
            id: send
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            tint: Paper.sea
            text: root.composer ? root.composer.sendTitle : ""
            shortcut: root.composer ? root.composer.sendShortcut : ""
            help: root.composer ? root.composer.sendHelp : ""
            enabled: root.composer !== null && root.composer.canSend
            onClicked: root.composer.send()
        }
    }

    Connections {
        target: root.composer
        function onFocusField() {
            field.forceActiveFocus()
            field.cursorPosition = field.length
        }
    }
}
