import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A confirmation: a title, a message, a confirming button and "Cancel",
// shown while its prompt object says so; the prompt decides what the
// answers and a dismissal do.
C.Dialog {
    id: root

    required property ConfirmationPrompt confirmation
    signal confirmed()
    signal cancelled()
    signal dismissedWithoutAnswer()

    property bool answered: false

    visible: confirmation.shown
    title: confirmation.title
    modal: true
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 32 : 420)
    closePolicy: C.Popup.CloseOnEscape
    leftPadding: 16
    rightPadding: 16
    onAboutToShow: answered = false
    onClosed: if (!answered) root.dismissedWithoutAnswer()

    background: Rectangle {
        radius: 10
        color: Paper.panelOpaqueSurface
        border.color: Theme.hairline
    }
    header: Text {
        padding: 16
        bottomPadding: 4
        text: root.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.primary
        font.pointSize: Theme.bodySize * Theme.pointScale
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    contentItem: Text {
        text: root.confirmation.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.inkSecondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    footer: Row {
        padding: 16
        topPadding: 8
        spacing: 8
        layoutDirection: Qt.RightToLeft
        PrimaryButton {
            text: root.confirmation.confirmTitle
            tint: Paper.paperAliasColorA
            onClicked: { root.answered = true; root.confirmed(); root.close() }
        }
        QuietButton {
            text: root.confirmation.cancelTitle
            onClicked: { root.answered = true; root.cancelled(); root.close() }
        }
    }
}
