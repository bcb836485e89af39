import QtQuick
import QtQuick.Templates as T
import Brenvix

// The transient line at the bottom of a simple-look page
// (windows/SimpleToast.h): a pending send's words with Undo, or the latest
// toast with its offer and Undo. A row comes in from the bottom edge, its
// whole height, as it fades in, and goes out to it as it fades out, with
// the words and buttons it last showed: when the line ends, and when a
// newer toast (a new identity) takes its place, which comes in as the old
// one goes.
Item {
    id: root
    property SimpleToastModel toast: null

    readonly property bool shown: toast !== null && toast.shown

    // The page gives the line its width; the row inside is as wide as its
    // words and buttons, up to that.
    implicitWidth: 480
    implicitHeight: current.height
    visible: current.shown > 0 || leaving.shown > 0
    enabled: shown

    // What a row shows, read from the line at once.
    function shows() {
        return {
            identity: toast.identity, words: toast.text, withOffer: toast.showsOffer, withUndo: toast.showsUndo,
            offerWords: toast.offerTitle, offerHelp: toast.offerHelp, undoHelp: toast.undoHelp,
            leading: toast.leading, trailing: toast.trailing
        }
    }
    // The row that is there when the line is made is simply there; from
    // then on a row of another identity comes in while the one it replaces
    // goes, and a line that ends takes its row away with what it last
    // showed.
    function follow() { current.follow(shown ? shows() : null, "identity") }
    Connections {
        target: root.toast
        function onChanged() { root.follow() }
    }
    onToastChanged: follow()
    Component.onCompleted: current.settle(shown ? shows() : null)

    ToastRow {
        id: current
        objectName: "toastRow"
        leavingRow: leaving
    }
    // The row a newer one took the place of, while it goes.
    ToastRow {
        id: leaving
        objectName: "toastRowLeaving"
        enabled: false
    }

    // One row: its grey capsule, the words, the offer and Undo.
    component ToastRow: EdgeRow {
        id: row
        readonly property real leadingPad: values.leading !== undefined ? values.leading : 16
        readonly property real trailingPad: values.trailing !== undefined ? values.trailing : 16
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
        Accessible.role: Accessible.AlertMessage
        Accessible.name: message.text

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
                text: row.values.words || ""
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
                visible: row.values.withOffer === true
                text: row.values.offerWords || ""
                help: row.values.offerHelp || ""
                onClicked: root.toast.acceptOffer()
            }
            ToastButton {
                id: undo
                objectName: "toastUndo"
                visible: row.values.withUndo === true
                isUndo: true
                text: root.toast ? root.toast.undoTitle : ""
                help: row.values.undoHelp || ""
                onClicked: root.toast.undo()
            }
        }
    }

    // The row's plain buttons: 13-point semibold in the fixed light blue.
    // Undo alone shows the pointing hand and keeps 6 points of padding
    // beside it and 4 above and below; the offer is its words alone.
    component ToastButton: T.AbstractButton {
        id: button
        property string help
        property bool isUndo: false
        anchors.verticalCenter: parent.verticalCenter
        hoverEnabled: true
        leftPadding: isUndo ? 6 : 0
        rightPadding: isUndo ? 6 : 0
        topPadding: isUndo ? 4 : 0
        bottomPadding: isUndo ? 4 : 0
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
        HoverHandler { enabled: button.isUndo; cursorShape: Qt.PointingHandCursor }
        KitToolTip { text: button.help; shown: button.hovered }
    }
}
