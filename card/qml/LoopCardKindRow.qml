import QtQuick
import QtQuick.Layouts
import Brenvix

// The short row of a review, an invitation, a reminder or a hand-off's
// steps: its buttons (the primary one first), the Later menu, a spacer of
// at least 4 points and the row's extras. Every title, help and choice is
// the row object's; a press goes back to it.
RowLayout {
    id: root

    property LoopCardView card: null
    // The row's name as the card gives it ("review", "invitation"...).
    property string row

    spacing: 4

    KindRowView {
        id: kindRow
        card: root.card
    }

    Repeater {
        model: kindRow.lead
        delegate: KitButton {
            required property var modelData
            Layout.alignment: Qt.AlignVCenter
            // Answers to an invitation keep their full width.
            Layout.minimumWidth: kindRow.leadKeepsSize ? implicitWidth : 0
            kitStyle: modelData.primary ? KitLook.Primary : KitLook.Quiet
            tint: modelData.primary ? Paper.paperAliasColorA : undefined
            text: modelData.title
            shortcut: modelData.shortcut
            help: modelData.help
            enabled: modelData.enabled
            onClicked: kindRow.press(modelData.id)
        }
    }
    LoopCardLater {
        visible: root.card !== null
        Layout.alignment: Qt.AlignVCenter
        // The Later menu keeps its own size.
        Layout.minimumWidth: implicitWidth
        choices: root.card ? root.card.choices : null
    }
    // The extras, after their spacer of at least 4 points.
    Item {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        // At the narrowest, the extras are the More button alone.
        Layout.minimumWidth: spacer + narrowest
        implicitWidth: extras.implicitWidth + spacer
        implicitHeight: extras.implicitHeight
        readonly property real spacer: 4
        readonly property real narrowest: 26

        CardExtras {
            id: extras
            width: Math.max(0, parent.width - parent.spacer)
            x: parent.width - implicitWidth
            anchors.verticalCenter: parent.verticalCenter
            extras: kindRow.extras
            onTriggered: (title, choice) => kindRow.runExtra(title, choice)
        }
    }
}
