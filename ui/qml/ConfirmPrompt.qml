import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A confirmation: a title, a message, a confirming button and "Cancel".
// Shown while `shown` holds; the owner's prompt object decides what the
// answers and a dismissal do.
C.Dialog {
    id: root

    property bool shown: false
    property string message
    property string confirmTitle
    property string cancelTitle
    signal confirmed()
    signal cancelled()
    signal dismissedWithoutAnswer()

    property bool answered: false

    visible: shown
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
    }
    contentItem: Text {
        text: root.message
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
            text: root.confirmTitle
            tint: Paper.paperAliasColorA
            onClicked: { root.answered = true; root.confirmed(); root.close() }
        }
        QuietButton {
            text: root.cancelTitle
            onClicked: { root.answered = true; root.cancelled(); root.close() }
        }
    }
}
