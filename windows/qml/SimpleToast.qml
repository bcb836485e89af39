import QtQuick
import QtQuick.Templates as T
import Brenvix

// The transient line at the bottom of a simple-look page
// (windows/SimpleToast.h): a pending send's words with Undo, or the latest
// toast with its offer and Undo. A new toast (a new identity) slides in
// from the bottom with a fade; the line that goes sinks to the bottom as it
// fades, with the words and buttons it last showed.
Item {
    id: root
    property SimpleToastModel toast: null

    readonly property bool shown: toast !== null && toast.shown
    // What the line last showed, kept while it leaves.
    property string words
    property bool withOffer: false
    property bool withUndo: false
    property string offerWords
    Binding { target: root; property: "words"; value: root.toast ? root.toast.text : ""; when: root.shown; restoreMode: Binding.RestoreNone }
    Binding { target: root; property: "withOffer"; value: root.toast !== null && root.toast.showsOffer; when: root.shown; restoreMode: Binding.RestoreNone }
    Binding { target: root; property: "withUndo"; value: root.toast !== null && root.toast.showsUndo; when: root.shown; restoreMode: Binding.RestoreNone }
    Binding { target: root; property: "offerWords"; value: root.toast ? root.toast.offerTitle : ""; when: root.shown; restoreMode: Binding.RestoreNone }

    // The page gives the line its width; the row inside is as wide as its
    // words and buttons, up to that.
    implicitWidth: 480
    implicitHeight: row.height
    opacity: shown ? 1 : 0
    visible: opacity > 0
    enabled: shown
    Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
    transform: Translate { y: root.shown || Appearance.reduceMotion ? 0 : (1 - root.opacity) * 24 }

    Item {
        id: row
        objectName: "toastRow"
        readonly property string identity: root.toast ? root.toast.identity : ""
        readonly property real buttonsWidth: (offer.visible ? offer.implicitWidth + parts.spacing : 0)
                                             + (undo.visible ? undo.implicitWidth + parts.spacing : 0)
        // The words' natural width, measured apart from the wrapping text
        // so that its width does not feed back into itself.
        TextMetrics {
            id: natural
            font: message.font
            text: message.text
        }
        width: Math.min(root.width > 0 ? root.width : 480,
                        leadingPad + Math.ceil(natural.advanceWidth) + 1 + buttonsWidth + trailingPad)
        height: Math.max(message.height, offer.visible ? offer.height : 0, undo.visible ? undo.height : 0) + 20
        anchors.horizontalCenter: parent.horizontalCenter
        readonly property real leadingPad: root.toast ? root.toast.leading : 16
        readonly property real trailingPad: root.toast ? root.toast.trailing : 16
        Accessible.role: Accessible.AlertMessage
        Accessible.name: message.text

        // The row that is there when the line is made is simply there; each
        // newer one arrives.
        property bool settled: false
        Component.onCompleted: settled = true
        onIdentityChanged: if (settled && identity !== "") arrive.restart()
        ParallelAnimation {
            id: arrive
            NumberAnimation { target: row; property: "opacity"; from: 0; to: 1; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            NumberAnimation { target: row; property: "y"; from: 24; to: 0; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        }

        // The grey capsule over its soft shadow, 8 points below it.
        CardSurface {
            id: surface
            anchors.fill: parent
            anchors.margins: -margin
            fill: Paper.dark ? Qt.rgba(0.24, 0.24, 0.24, 1) : Qt.rgba(0.10, 0.10, 0.10, 1)
            radii: [10, 10, 10, 10]
            shadow: Qt.rgba(0, 0, 0, 0.18)
            shadowRadius: 12
            shadowY: 8
        }

        Row {
            id: parts
            x: row.leadingPad
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14
            Text {
                id: message
                objectName: "toastText"
                anchors.verticalCenter: parent.verticalCenter
                // As wide as the words, up to what the page leaves beside
                // the buttons.
                width: row.width - row.leadingPad - row.trailingPad - row.buttonsWidth
                text: root.words
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: "white"
                font.pointSize: 13 * Theme.pointScale
            }
            ToastButton {
                id: offer
                objectName: "toastOffer"
                visible: root.withOffer
                text: root.offerWords
                help: root.toast ? root.toast.offerHelp : ""
                onClicked: root.toast.acceptOffer()
            }
            ToastButton {
                id: undo
                objectName: "toastUndo"
                visible: root.withUndo
                text: root.toast ? root.toast.undoTitle : ""
                help: root.toast ? root.toast.undoHelp : ""
                onClicked: root.toast.undo()
            }
        }
    }

    // The row's plain buttons: 13-point semibold in the fixed light blue,
    // 6 points of padding beside and 4 above and below.
    component ToastButton: T.AbstractButton {
        id: button
        property string help
        anchors.verticalCenter: parent.verticalCenter
        hoverEnabled: true
        leftPadding: 6; rightPadding: 6; topPadding: 4; bottomPadding: 4
        implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        Accessible.name: text
        contentItem: Text {
            text: button.text
            textFormat: Text.PlainText
            color: root.toast ? root.toast.buttonInk : "white"
            opacity: button.down ? 0.7 : 1
            font.pointSize: 13 * Theme.pointScale
            font.weight: Font.DemiBold
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        KitToolTip { text: button.help; shown: button.hovered }
    }
}
