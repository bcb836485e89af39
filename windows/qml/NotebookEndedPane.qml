import QtQuick
import Brenvix

// A meeting that ended without notes, on a notebook page: the to-dos tied
// to it, "No notes from this one" with the notes offer, and the recap
// card's pill and menu in the bar while the card waits. Its words come from
// its pane object.
Item {
    id: root
    required property MeetingEndedPane pane
    property bool oneList: false
    property real topInset: 0
    // How wide the page's bar is, for the chat corner laid over the pane.
    readonly property real barWidth: page.barWidth

    NotebookPage {
        id: page
        anchors.fill: parent
        frame: root.pane.frame
        oneList: root.oneList
        topInset: root.topInset

        Column {
            width: parent.width
            spacing: root.pane.spacing

            NotebookToDo {
                width: parent.width
                view: root.pane.toDo
            }

            Column {
                width: parent.width
                spacing: root.pane.offerSpacing
                Text {
                    width: parent.width
                    text: root.pane.noNotesWord
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Paper.inkSoft
                    font: Theme.glassFont(Theme.Message, -1, -1, Theme.typeSize)
                }
                SoftPill {
                    objectName: "endedStartNotes"
                    visible: root.pane.offer === "start"
                    text: root.pane.startNotesWord
                    takeNotes: true
                    help: root.pane.startNotesHelp
                    onClicked: root.pane.startNotes()
                }
                SoftPill {
                    objectName: "endedTurnOn"
                    visible: root.pane.offer === "turnOn"
                    text: root.pane.turnOnWord
                    onClicked: root.pane.turnOnNotes()
                }
            }
        }

        // Put off or skipped, the recap card's bar fades away with the
        // click's motion (the spring, or the short ease under reduced
        // motion); a card that comes back brings it back the same way.
        bar: NotebookBar {
            objectName: "endedBar"
            opacity: root.pane.recap.shown ? 1 : 0
            visible: opacity > 0
            enabled: root.pane.recap.shown
            Behavior on opacity {
                NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            }
            NotebookToDoRecap {
                view: root.pane.recap
                moreWord: root.pane.frame.moreWord
            }
        }
    }
}
