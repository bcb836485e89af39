import QtQuick
import Brenvix

// The pane of a meeting that ended without notes: its title and meta line,
// the to-dos tied to it, "No notes from this one" with the notes offer, and
// the recap card's pill and menu in the bar while the card waits. Its words
// come from its pane object.
Item {
    id: root
    required property MeetingEndedPane pane
    property var metaLines: []
    property real topInset: 0

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.bottomMargin: bar.visible ? bar.height + root.pane.barMargin : 0
        contentHeight: content.height + root.topInset + root.pane.margin
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: root.pane.margin
            y: root.topInset
            width: Math.min(root.pane.contentWidth, flick.width - 2 * root.pane.margin)
            spacing: root.pane.spacing

            Column {
                width: parent.width
                spacing: root.pane.metaSpacing
                Text {
                    width: parent.width
                    text: root.pane.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Paper.ink
                    font.pointSize: root.pane.titleSize * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                Repeater {
                    model: root.metaLines
                    delegate: Text {
                        required property string modelData
                        width: content.width
                        text: modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Paper.inkSoft
                        font.pointSize: root.pane.metaSize * Theme.pointScale
                    }
                }
            }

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
                    font.pointSize: root.pane.noNotesSize * Theme.pointScale
                }
                KitButton {
                    objectName: "endedStartNotes"
                    visible: root.pane.offer === "start"
                    kitStyle: KitLook.Soft
                    tint: Paper.ink
                    text: root.pane.startNotesWord
                    symbol: root.pane.notesSymbol
                    help: root.pane.startNotesHelp
                    onClicked: root.pane.startNotes()
                }
                KitButton {
                    objectName: "endedTurnOn"
                    visible: root.pane.offer === "turnOn"
                    kitStyle: KitLook.Soft
                    tint: Paper.ink
                    text: root.pane.turnOnWord
                    onClicked: root.pane.turnOnNotes()
                }
            }
        }
    }

    NotebookToDoRecap {
        id: bar
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.pane.barMargin
        view: root.pane.recap
        moreWord: root.pane.moreWord
    }
}
