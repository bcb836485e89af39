import QtQuick
import Brenvix

// The reply box of the compact item card (windows/SimpleReply.h): the line
// that says where the reply goes with the look-first label at its end, then
// the editor over the coral marks of its flagged words. The box grows with
// the reply; Escape leaves the editor and keeps the text.
Column {
    id: root
    required property SimpleItemCardModel card
    readonly property var layout: card.layout
    readonly property bool showsLine: card.recipientsLine !== "" || card.lookLabel !== ""
    spacing: layout.replyRowSpacing

    Item {
        id: line
        width: parent.width
        height: Math.max(recipients.visible ? recipients.y + recipients.height : 0, label.y + label.height)
        visible: root.showsLine
        // The line and the label stand on one baseline: the label's first
        // line, under its padding, and the line's first line.
        readonly property real lineAscent: recipientsMetrics.ascent
        readonly property real labelAscent: label.visible ? root.layout.lookLabelPadY + labelMetrics.ascent : 0
        FontMetrics { id: recipientsMetrics; font: recipients.font }
        FontMetrics { id: labelMetrics; font: labelText.font }
        // Where the reply goes: one line cut in the middle, or, when the
        // reply may go to all, as many lines as it takes.
        LookMarked {
            id: recipients
            objectName: "recipients"
            y: Math.max(0, line.labelAscent - line.lineAscent)
            width: parent.width - (label.visible ? label.width + root.layout.lineSpacing : 0)
            height: implicitHeight
            visible: root.card.recipientsLine !== ""
            text: root.card.recipientsLine
            spans: root.card.recipientSpans
            wraps: root.card.recipientsWrap
            // Read whole, also when its middle is cut.
            Accessible.role: Accessible.StaticText
            Accessible.name: root.card.recipientsLine
            pulse: root.card.lookPulse
            tint: Paper.coral
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
        // The look-first label: the reason, then for three seconds after a
        // first Ctrl+Return the hint to press it again.
        Item {
            id: label
            objectName: "lookLabel"
            anchors.right: parent.right
            y: recipients.visible ? Math.max(0, line.lineAscent - line.labelAscent) : 0
            width: labelText.implicitWidth + 2 * root.layout.lookLabelPadX
            height: labelText.implicitHeight + 2 * root.layout.lookLabelPadY
            visible: root.card.lookLabel !== ""
            Accessible.name: root.card.lookLabelAccessible
            Rectangle {
                id: flash
                anchors.fill: parent
                radius: root.layout.lookPulseRadius
                color: Paper.coral
                opacity: 0
            }
            Text {
                id: labelText
                x: root.layout.lookLabelPadX
                y: root.layout.lookLabelPadY
                text: Kit.glyph("eye") + " " + root.card.lookLabel
                textFormat: Text.PlainText
                color: Paper.coral
                font.pointSize: root.layout.lookLabelSize * Theme.pointScale
            }
            Connections {
                target: root.card
                function onChanged() {
                    if (root.card.lookPulse !== label.seenPulse) {
                        label.seenPulse = root.card.lookPulse
                        pulse.restart()
                    }
                }
            }
            property int seenPulse: root.card.lookPulse
            SequentialAnimation {
                id: pulse
                NumberAnimation { target: flash; property: "opacity"; to: root.layout.lookPulsePeak; duration: root.layout.pulseMs; easing.type: Easing.InOutQuad }
                NumberAnimation { target: flash; property: "opacity"; to: 0; duration: root.layout.pulseMs; easing.type: Easing.InOutQuad }
            }
        }
    }

    // The box: the sizing text gives it its height, the marks lie under the
    // editor's words, the editor draws the text.
    Item {
        id: box
        objectName: "replyBox"
        width: parent.width
        height: Math.max(sizing.height, root.layout.replyMinHeight) + 2 * root.layout.replyPadY
        opacity: root.card.replyOpacity
        enabled: root.card.replyEnabled
        Accessible.name: root.card.replyLabel

        // The box's paper and border, and while editing a soft sea shadow.
        CardSurface {
            id: surface
            objectName: "replySurface"
            anchors.fill: parent
            anchors.margins: -margin
            fill: Theme.solidFill
            radii: [root.layout.replyRadius, root.layout.replyRadius, root.layout.replyRadius, root.layout.replyRadius]
            border: root.card.editing ? Paper.sea : Theme.hairline
            borderWidth: 1
            shadow: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.card.editing ? root.layout.editShadowOpacity : 0)
            shadowRadius: root.layout.editShadowRadius
            shadowY: 0
        }
        // The draft laid out as the editor lays it out (its font, width and
        // line spacing), one space after it so that a last empty line has
        // its height: it gives the box its height, so the box grows with
        // the draft instead of scrolling.
        LookMarked {
            id: sizing
            objectName: "replySizing"
            x: editor.x + editor.leftPadding
            y: editor.y + editor.topPadding
            width: editor.width - editor.leftPadding - editor.rightPadding
            height: implicitHeight + root.layout.textInsetBottom
            visible: false
            Accessible.ignored: true
            text: root.card.sizingText
            drawsText: false
            lineSpacing: root.layout.editorLineSpacing
            font: editor.font
        }
        LookMarked {
            objectName: "draftMarks"
            x: sizing.x
            y: sizing.y
            width: sizing.width
            height: editor.contentHeight
            visible: root.card.draftSpans.length > 0
            Accessible.ignored: true
            text: root.card.sizingText
            spans: root.card.draftSpans
            pulse: root.card.lookPulse
            drawsText: false
            tint: Paper.coral
            lineSpacing: root.layout.editorLineSpacing
            font: editor.font
        }
        TextEdit {
            id: editor
            objectName: "replyEditor"
            x: root.layout.replyPadX
            y: root.layout.replyPadY
            width: parent.width - 2 * root.layout.replyPadX
            height: parent.height - 2 * root.layout.replyPadY
            leftPadding: root.layout.textInsetX
            rightPadding: root.layout.textInsetX
            bottomPadding: root.layout.textInsetBottom
            text: root.card.draft
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            color: Theme.primary
            selectionColor: Paper.sea
            font.family: "serif"
            font.pointSize: root.layout.editorSize * Theme.pointScale
            readOnly: !root.card.replyEnabled
            Accessible.name: root.card.replyLabel
            Component.onCompleted: root.card.spaceLines(textDocument, root.layout.editorLineSpacing)
            onTextChanged: if (text !== root.card.draft) root.card.setDraft(text)
            onActiveFocusChanged: root.card.setEditing(activeFocus)
            Keys.onEscapePressed: (event) => {
                event.accepted = true
                root.card.leave()
                editor.focus = false
            }
            Connections {
                target: root.card
                function onEditAsked() { editor.forceActiveFocus() }
                // An action from the bar or Ctrl+Return ends editing: the
                // editor lets the focus go too.
                function onChanged() {
                    if (!root.card.editing && editor.activeFocus)
                        editor.focus = false
                }
            }
        }
    }
}
