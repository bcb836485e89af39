import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A sheet, alert or confirmation of the accounts page: a title, a message,
// an optional address field and up to two buttons. It shows while `shown`
// says so; a dismissal (Escape) counts as the cancelling answer. All
// texts come from the page; the title and message may hold an address or a
// server's words, so they are plain text.
C.Popup {
    id: root
    property bool shown: false
    property string title
    property string message
    property bool messageIsProblem: false
    property string confirmText
    property string cancelText
    property bool destructive: false
    property bool hasField: false
    property string fieldText
    property string placeholder
    // A link-style button at the start of the button row (empty: none).
    property string linkText
    property string linkHelp
    signal confirmed()
    signal linkPressed()
    signal cancelled()
    signal fieldEdited(string text)

    property bool answered: false

    modal: true
    anchors.centerIn: parent
    width: Math.min(440, parent ? parent.width - 32 : 440)
    padding: 16
    closePolicy: C.Popup.CloseOnEscape
    visible: shown
    onAboutToShow: answered = false
    // An alert that asks for an address takes the typing at once: Return
    // answers it, Escape dismisses it.
    onOpened: if (hasField) field.forceActiveFocus()
    onClosed: if (!answered && shown) root.cancelled()

    background: Rectangle {
        radius: 10
        color: Paper.panelOpaqueSurface
        border.color: Theme.hairline
    }

    contentItem: Column {
        spacing: 10

        Text {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
            font.weight: Font.DemiBold
        }
        Text {
            width: parent.width
            visible: text !== ""
            text: root.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: root.messageIsProblem ? Paper.coral : Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
        PaperTextField {
            id: field
            visible: root.hasField
            width: parent.width
            text: root.fieldText
            placeholderText: root.placeholder
            font.pointSize: Theme.bodySize * Theme.pointScale
            onTextEdited: root.fieldEdited(text)
            onAccepted: { root.answered = true; root.confirmed() }
        }
        LinkButton {
            visible: root.linkText !== ""
            text: root.linkText
            help: root.linkHelp
            onClicked: { root.answered = true; root.linkPressed() }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            layoutDirection: Qt.RightToLeft
            PrimaryButton {
                visible: root.confirmText !== ""
                text: root.confirmText
                tint: root.destructive ? Paper.coral : Paper.sea
                onClicked: { root.answered = true; root.confirmed() }
            }
            QuietButton {
                visible: root.cancelText !== ""
                text: root.cancelText
                onClicked: { root.answered = true; root.cancelled() }
            }
        }
    }
}
