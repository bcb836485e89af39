import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A setup step's note over the welcome window's page, with Close, which
// ends the step. Made from its file by the view while a note is up.
//   Loader { id: place; active: flow.setupTitle !== ""
//            Component.onCompleted: setSource("SetupNoteDialog.qml", { parent: place, note: flow, flow: flow }) }
C.Dialog {
    // What the note says: its setupTitle and setupText (the flow, or the
    // frame that lays the flow out).
    required property var note
    // The flow whose setup step the note belongs to.
    required property var flow

    visible: true
    modal: true
    anchors.centerIn: parent
    width: Math.min(420, parent.width - 32)
    title: note.setupTitle
    standardButtons: C.Dialog.Close
    onClosed: flow.setup = ""
    contentItem: Text {
        text: note.setupText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.primary
    }
}
