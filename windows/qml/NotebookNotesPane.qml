import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The notes pane of a stored meeting, on a notebook page: the user's notes
// in an editor that grows, the summary's sections, the to-dos, the
// transcript on demand, and a bar with "Copy notes" and the pane's menu.
// Everything it says comes from its pane object.
Item {
    id: root
    required property MeetingNotesPane pane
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
        focusItems: ({ "transcript": transcript })

        Column {
            id: content
            width: parent.width
            spacing: 24

            Column {
                width: parent.width
                NotebookEditor {
                    id: editor
                    objectName: "notesEditor"
                    width: parent.width + 10
                    visible: root.pane.editor !== null
                    text: root.pane.editor ? root.pane.editor.text : ""
                    prompt: root.pane.editor ? root.pane.editor.placeholder : ""
                    onEdited: (typed) => { if (root.pane.editor && typed !== root.pane.editor.text) root.pane.editor.text = typed }
                }
                Text {
                    visible: root.pane.editor !== null && root.pane.editor.problem.length > 0
                    width: parent.width
                    text: root.pane.editor ? root.pane.editor.problem : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Paper.coral
                    font: Theme.glassFont(Theme.Footnote, -1, -1, Theme.typeSize)
                }
            }

            Repeater {
                model: root.pane.sections
                delegate: Column {
                    required property var modelData
                    width: content.width
                    spacing: 4
                    NotebookHeading {
                        width: parent.width
                        text: modelData.heading
                    }
                    Repeater {
                        model: modelData.points
                        delegate: NotebookLine {
                            required property string modelData
                            width: content.width
                            text: modelData
                        }
                    }
                }
            }

            NotebookToDo {
                width: parent.width
                view: root.pane.toDo
            }

            // The transcript comes and goes with the click's motion (the
            // spring, or the short ease under reduced motion).
            Column {
                id: transcript
                visible: root.pane.showsTranscript || opacity > 0
                enabled: root.pane.showsTranscript
                opacity: root.pane.showsTranscript ? 1 : 0
                Behavior on opacity {
                    NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                }
                width: parent.width
                spacing: 10
                NotebookHeading {
                    text: root.pane.transcriptHeading
                }
                TranscriptBubbles {
                    objectName: "transcriptBubbles"
                    width: parent.width
                    turns: root.pane.transcript
                    scroller: page.flickable
                }
            }
        }

        // While the meeting's recap card waits, its pill stands in the bar
        // in place of "Copy notes" and its entries join the menu; put off or
        // skipped, the pill gives way to "Copy notes" with the click's
        // motion (the spring, or the short ease under reduced motion).
        bar: NotebookBar {
            Item {
                readonly property Item shown: root.pane.recap.shown ? recapPill : copyPill
                width: shown.width
                height: shown.height
                Behavior on width {
                    NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                }
                InkPill {
                    id: copyPill
                    objectName: "copyNotes"
                    text: root.pane.copyWord
                    symbol: root.pane.copySymbol
                    enabled: root.pane.loaded && !root.pane.recap.shown
                    opacity: root.pane.recap.shown ? 0 : 1
                    visible: opacity > 0
                    Behavior on opacity {
                        NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                    }
                    onClicked: root.pane.copy()
                }
                InkPill {
                    id: recapPill
                    objectName: "recapFollowUp"
                    text: root.pane.recap.followUpWord
                    symbol: root.pane.recap.followUpSymbol
                    opacity: root.pane.recap.shown ? 1 : 0
                    visible: opacity > 0
                    enabled: root.pane.recap.shown
                    Behavior on opacity {
                        NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                    }
                    onClicked: root.pane.recap.openRecap()
                }
            }
            NotebookMore {
                id: more
                objectName: "notesMore"
                label: root.pane.moreWord
                C.MenuItem {
                    text: root.pane.transcriptWord
                    visible: root.pane.hasTranscript
                    height: visible ? implicitHeight : 0
                    onTriggered: root.pane.toggleTranscript()
                }
                C.MenuItem {
                    objectName: "recapCopyNotes"
                    text: root.pane.copyEntry
                    visible: root.pane.recap.shown
                    height: visible ? implicitHeight : 0
                    enabled: root.pane.loaded
                    onTriggered: root.pane.copy()
                }
                // The "Later" submenu, there only while the card waits.
                Instantiator {
                    model: root.pane.recap.shown ? 1 : 0
                    delegate: NotebookRecapLater {
                        view: root.pane.recap
                    }
                    onObjectAdded: (index, object) => more.menu.insertMenu(2, object)
                    onObjectRemoved: (index, object) => more.menu.removeMenu(object)
                }
                C.MenuItem {
                    objectName: "recapPutAway"
                    text: root.pane.recap.putAwayWord
                    visible: root.pane.recap.shown
                    height: visible ? implicitHeight : 0
                    onTriggered: root.pane.recap.putAway()
                }
                C.MenuSeparator {}
                C.MenuItem {
                    objectName: "deleteEntry"
                    text: root.pane.deleteEntry
                    onTriggered: root.pane.askDelete()
                }
            }
        }
    }

    C.Dialog {
        id: confirm
        objectName: "deleteConfirm"
        visible: root.pane.askingDelete
        modal: true
        anchors.centerIn: parent
        width: Math.min(420, root.width - 32)
        closePolicy: C.Popup.CloseOnEscape
        onClosed: root.pane.cancelDelete()
        background: Rectangle {
            radius: 10
            color: Paper.panelOpaqueSurface
            border.color: Theme.hairline
        }
        header: Text {
            padding: 16
            bottomPadding: 4
            text: root.pane.deleteTitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
            font.weight: Font.DemiBold
        }
        contentItem: Text {
            text: root.pane.deleteProblem
            visible: text.length > 0
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.coral
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
        footer: Row {
            padding: 16
            topPadding: 8
            spacing: 8
            layoutDirection: Qt.RightToLeft
            PrimaryButton {
                objectName: "confirmDelete"
                text: root.pane.deleteWord
                tint: Paper.coral
                onClicked: root.pane.confirmDelete()
            }
            KitButton {
                text: root.pane.cancelWord
                onClicked: root.pane.cancelDelete()
            }
        }
    }
}
