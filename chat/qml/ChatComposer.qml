import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Templates as T
import Brenvix

// The question box: in the compact pane the agent picker first; the field
// (1 to 6 lines) that holds the pane's draft; in the compact pane the
// new-chat button; then Stop while an answer runs, else Ask.
Rectangle {
    id: root

    property ChatPaneModel pane
    readonly property bool focused: field.activeFocus
    function focusField() { field.forceActiveFocus(); }

    implicitHeight: Math.max(field.implicitHeight, ChatLook.roundButton) + 2 * ChatLook.boxVertical
    radius: ChatLook.boxRadius
    color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, focused ? ChatLook.boxFocusWash : ChatLook.boxWash)
    border.width: focused ? 1 : 0
    border.color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.5)

    TapHandler {
        enabled: root.pane !== null && !root.pane.running
        onTapped: field.forceActiveFocus()
    }

    Connections {
        target: root.pane
        function onDraftChanged() {
            if (field.text !== root.pane.draft) {
                field.text = root.pane.draft;
                field.cursorPosition = field.length;
            }
        }
        function onFocusComposer() { field.forceActiveFocus(); }
        function onReleaseComposer() { field.focus = false; }
    }
    // A box made after its pane was asked to take the keys takes them.
    Component.onCompleted: if (root.pane && root.pane.takeFocusOnShow()) field.forceActiveFocus()

    Row {
        id: row
        x: ChatLook.boxLeading
        y: ChatLook.boxVertical
        width: parent.width - ChatLook.boxLeading - ChatLook.boxTrailing
        height: parent.height - 2 * ChatLook.boxVertical
        spacing: 6

        ChatAgentPicker {
            id: picker
            visible: root.pane !== null && !root.pane.full
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 5
            pane: root.pane
        }
        C.TextArea {
            id: field
            objectName: "chatComposerField"
            width: row.width - (picker.visible ? picker.width + row.spacing : 0)
                   - (newChat.visible ? newChat.width + row.spacing : 0) - ChatLook.roundButton - row.spacing
            anchors.bottom: parent.bottom
            topPadding: 5
            bottomPadding: 5
            leftPadding: 0
            rightPadding: 0
            background: null
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            placeholderText: root.pane ? root.pane.prompt : ""
            placeholderTextColor: Paper.inkFaint
            color: Paper.ink
            font.pointSize: Theme.textSize(ChatLook.bodyType, Theme.typeSize) * Theme.pointScale
            enabled: root.pane !== null && root.pane.fieldEnabled
            Accessible.name: placeholderText
            Component.onCompleted: if (root.pane) text = root.pane.draft
            onTextChanged: if (root.pane && text !== root.pane.draft) root.pane.draft = text
            onActiveFocusChanged: if (root.pane) root.pane.setComposing(activeFocus)
            // Grows to six lines, then scrolls.
            height: Math.min(implicitHeight, topPadding + bottomPadding
                             + ChatLook.boxLines * Math.ceil(fontMetrics.lineSpacing))
            FontMetrics { id: fontMetrics; font: field.font }
            Keys.onPressed: event => {
                if (root.pane && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                                  || event.key === Qt.Key_Escape))
                    event.accepted = root.pane.keyPressed(event.key, event.modifiers);
            }
        }
        IconButton {
            id: newChat
            anchors.bottom: parent.bottom
            visible: root.pane !== null && !root.pane.full && root.pane.compactNewChatShown
            symbol: "square.and.pencil"
            help: root.pane ? root.pane.newChatHelp : ""
            onClicked: root.pane.startNew()
        }
        T.AbstractButton {
            id: action
            objectName: "chatComposerAction"
            readonly property bool stopping: root.pane !== null && root.pane.running
            readonly property bool filled: !stopping && root.pane !== null && root.pane.canSend
            anchors.bottom: parent.bottom
            width: ChatLook.roundButton
            height: ChatLook.roundButton
            enabled: stopping || filled
            hoverEnabled: true
            Accessible.name: !root.pane ? "" : stopping ? root.pane.stopName : root.pane.sendName
            KitToolTip {
                text: !root.pane ? "" : action.stopping ? root.pane.stopHelp : root.pane.sendHelp
                shown: action.hovered
            }
            HoverHandler { cursorShape: action.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
            onClicked: stopping ? root.pane.stop() : root.pane.send()
            background: Rectangle {
                radius: width / 2
                opacity: action.enabled ? 1 : 0.5
                color: action.filled ? Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, action.down ? 0.8 : 1)
                                     : Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, action.down ? 0.2 : 0.12)
            }
            contentItem: Text {
                text: Kit.glyph(action.stopping ? "stop.fill" : "arrow.up")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: action.filled ? Theme.cardSurface : Paper.inkSoft
                font.pointSize: Theme.glyphSize(ChatLook.glyph, Theme.typeSize) * Theme.pointScale
                font.bold: true
            }
        }
    }
}
