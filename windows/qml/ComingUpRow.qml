import QtQuick
import Brenvix

// A coming-up meeting: in the compact layout its start, title and faces on
// one line; in the full layout the title, the time line with faces and the
// first row's countdown, the waiting line and the action that fits now.
Item {
    id: root
    required property ComingUpRowView row
    // The colour of the row's pill buttons, and whether they are the sky's
    // pills (words in the row's ink on that colour) rather than the sea's
    // filled buttons.
    property color pill: Paper.sea
    property bool skyPills: false
    // Its words' strong and soft ink: the paper's, or the sky's where the
    // row lies on the sky.
    property color ink: Paper.ink
    property color inkSoft: Paper.inkSoft

    MeetingRowLook { id: look }

    implicitHeight: (root.row.full ? fullLayout.height + 2 * look.fullInset
                                   : compactLayout.height + 2 * look.compactInset)

    Accessible.role: Accessible.Button
    Accessible.name: root.row.title
    Accessible.selected: root.row.selected
    Accessible.onPressAction: root.row.open()

    Rectangle {
        anchors.fill: parent
        radius: look.radius
        color: Paper.inkSoft
        opacity: root.row.fill
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    MouseArea {
        anchors.fill: parent
        onClicked: root.row.open()
    }

    component Faces: Row {
        id: faces
        property real size
        spacing: look.faceOverlap * size
        Accessible.role: Accessible.StaticText
        Accessible.name: root.row.facesLabel
        Repeater {
            model: root.row.faces
            delegate: Avatar {
                required property var modelData
                size: faces.size
                name: modelData.name
                photo: modelData.photo
                Accessible.ignored: true
            }
        }
        Rectangle {
            visible: root.row.moreFaces.length > 0
            height: faces.size
            width: Math.max(faces.size, more.implicitWidth + (more.text.length >= 3 ? 8 : 0))
            radius: height / 2
            color: Qt.rgba(root.inkSoft.r, root.inkSoft.g, root.inkSoft.b, look.moreWashOpacity)
            Accessible.ignored: true
            Text {
                id: more
                anchors.centerIn: parent
                text: root.row.moreFaces
                textFormat: Text.PlainText
                // The soft ink on its own wash reads too faint on the night
                // sky: the strong ink keeps the count readable.
                color: root.ink
                font.pointSize: look.moreSize * Theme.pointScale
                font.weight: Font.DemiBold
            }
        }
    }

    component Pill: Item {
        id: pillButton
        property string text
        signal clicked()
        implicitWidth: root.skyPills ? sky.implicitWidth : filled.implicitWidth
        implicitHeight: root.skyPills ? sky.implicitHeight : filled.implicitHeight
        SkyPill {
            id: sky
            visible: root.skyPills
            text: pillButton.text
            pill: root.pill
            ink: root.ink
            onClicked: pillButton.clicked()
        }
        KitButton {
            id: filled
            visible: !root.skyPills
            kitStyle: KitLook.Primary
            tint: root.pill
            text: pillButton.text
            onClicked: pillButton.clicked()
        }
    }

    Row {
        id: compactLayout
        visible: !root.row.full
        x: look.sideInset
        y: look.compactInset
        width: root.width - 2 * look.sideInset
        spacing: look.compactSpacing
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: look.timeColumn
            text: root.row.startText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: root.inkSoft
            font.pointSize: look.smallSize * Theme.pointScale
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - look.timeColumn - compactFaces.width - 2 * look.compactSpacing
            text: root.row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: root.ink
            font.pointSize: look.titleSize * Theme.pointScale
        }
        Faces {
            id: compactFaces
            anchors.verticalCenter: parent.verticalCenter
            size: look.compactFace
        }
    }

    Column {
        id: fullLayout
        visible: root.row.full
        x: look.sideInset
        y: look.fullInset
        width: root.width - 2 * look.sideInset
        spacing: look.fullSpacing
        Text {
            width: parent.width
            text: root.row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: root.ink
            font.pointSize: look.titleSize * Theme.pointScale
            font.weight: Font.DemiBold
        }
        Row {
            spacing: look.lineSpacing
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.row.live
                text: root.row.nowWord
                textFormat: Text.PlainText
                // The recording red reads too faint as text; the kit's
                // coral ink says the same and can be read.
                color: Paper.coral
                font.pointSize: look.smallSize * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.row.timeLine
                textFormat: Text.PlainText
                color: root.inkSoft
                font.pointSize: look.smallSize * Theme.pointScale
            }
            Faces {
                anchors.verticalCenter: parent.verticalCenter
                size: look.fullFace
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.row.countdown.length > 0
                width: countdownText.implicitWidth + 14
                height: countdownText.implicitHeight + 2
                radius: height / 2
                color: Paper.seaWash
                Text {
                    id: countdownText
                    anchors.centerIn: parent
                    text: root.row.countdown
                    textFormat: Text.PlainText
                    color: Paper.sea
                    font.pointSize: look.pillSize * Theme.pointScale
                    font.weight: Font.Medium
                }
            }
        }
        Text {
            width: parent.width
            visible: text.length > 0
            text: root.row.waiting
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: root.row.waitingTheirs ? root.ink : root.inkSoft
            font.pointSize: look.smallSize * Theme.pointScale
        }
        Item {
            visible: root.row.action.length > 0
            width: parent.width
            height: actions.height + 2
            Row {
                id: actions
                y: 2
                spacing: look.lineSpacing
                // Taking notes: the red dot and the running timer.
                Row {
                    visible: root.row.action === "takingNotes"
                    spacing: look.lineSpacing
                    Accessible.role: Accessible.StaticText
                    Accessible.name: look.takingNotesWords + " " + root.row.takingNotesText
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: look.dotSize
                        height: width
                        radius: width / 2
                        color: look.recordingRed
                    }
                    Text {
                        text: look.takingNotesWords + " " + root.row.takingNotesText
                        textFormat: Text.PlainText
                        color: root.inkSoft
                        font.pointSize: look.smallSize * Theme.pointScale
                        font.weight: Font.Medium
                    }
                }
                Pill {
                    visible: root.row.action === "joinAndNotes"
                    text: look.joinAndNotesWords
                    onClicked: root.row.joinAndStartNotes()
                }
                QuietButton {
                    visible: root.row.action === "joinAndNotes"
                    text: look.startNotesWords
                    help: look.alreadyOnCallHelp
                    onClicked: root.row.startNotes()
                }
                Pill {
                    visible: root.row.action === "startNotes"
                    text: look.startNotesWords
                    onClicked: root.row.startNotes()
                }
                Pill {
                    visible: root.row.action === "join"
                    text: look.joinWords
                    onClicked: root.row.join()
                }
            }
        }
        Text {
            visible: text.length > 0
            text: root.row.joinProblem
            textFormat: Text.PlainText
            color: Paper.coral
            font.pointSize: look.smallSize * Theme.pointScale
        }
    }
}
