import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The pane of a meeting being recorded: notes written during the call, and
// a bar with the bars of what is heard, the time elapsed, the live
// transcript above the bar, the heads-up for the call's chat and Stop.
Item {
    id: root
    required property NotebookLiveView pane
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

        NotebookEditor {
            objectName: "liveNotes"
            width: parent.width + 10
            text: root.pane.notes
            prompt: root.pane.prompt
            onEdited: (typed) => { if (typed !== root.pane.notes) root.pane.notes = typed }
        }

        bar: Column {
            spacing: 10

            // The live transcript, newest turn in view.
            Item {
                id: panel
                objectName: "liveTranscript"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 420
                height: root.pane.transcriptHeight
                visible: opacity > 0
                enabled: root.pane.showsTranscript
                opacity: root.pane.showsTranscript ? 1 : 0
                scale: root.pane.showsTranscript ? 1 : 0.96
                transformOrigin: Item.Bottom
                Accessible.role: Accessible.Pane
                Accessible.name: root.pane.transcriptLabel
                Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
                Behavior on scale { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }

                GlassShadow {
                    anchors.fill: parent
                    anchors.margins: -reach
                    cornerRadius: 16
                    shadowOpacity: 0.16
                    shadowRadius: 14
                    shadowY: 6
                }
                GlassSurface {
                    anchors.fill: parent
                    kind: GlassSurface.RowLifted
                    radius: 16
                }
                TranscriptBubbles {
                    id: bubbles
                    anchors.fill: parent
                    anchors.margins: 14
                    clip: true
                    compact: true
                    turns: root.pane.transcript
                    onCountChanged: positionViewAtEnd()
                    Component.onCompleted: positionViewAtEnd()
                }
            }

            NotebookBar {
                anchors.horizontalCenter: parent.horizontalCenter

                // What is heard: green while the call is heard, orange while
                // only the user's side is.
                Item {
                    objectName: "hearing"
                    width: bars.width + 10
                    height: 32
                    KitToolTip {
                        text: root.pane.hearingHelp
                        shown: hearingHover.hovered
                    }
                    HoverHandler {
                        id: hearingHover
                    }
                    Accessible.role: Accessible.Indicator
                    Accessible.name: root.pane.hearingHelp
                    VoiceBars {
                        id: bars
                        objectName: "hearingBars"
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        height: 14
                        count: 5
                        level: root.pane.level
                        color: root.pane.silent ? "orange" : NotebookLook.green
                    }
                }

                Text {
                    objectName: "elapsed"
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 4
                    rightPadding: 4
                    text: root.pane.elapsed
                    textFormat: Text.PlainText
                    color: Paper.ink
                    font: root.pane.elapsedFont
                }

                SoftPill {
                    objectName: "transcriptButton"
                    symbol: "text.bubble"
                    help: root.pane.transcriptHelp
                    onClicked: root.pane.toggleTranscript()
                }

                NotebookMore {
                    objectName: "liveMore"
                    label: root.pane.frame.moreWord
                    C.MenuItem {
                        text: root.pane.headsUpWord
                        onTriggered: root.pane.copyHeadsUp()
                    }
                    C.MenuItem {
                        objectName: "allowCallAudio"
                        text: root.pane.allowAudioWord
                        visible: root.pane.showsAllowAudio
                        height: visible ? implicitHeight : 0
                        onTriggered: root.pane.allowCallAudio()
                    }
                }

                InkPill {
                    objectName: "stop"
                    text: root.pane.stopWord
                    symbol: "stop.fill"
                    onClicked: root.pane.stop()
                }
            }
        }
    }
}
