import QtQuick
import Brenvix

// The brief of a meeting still to come, on a notebook page: each person
// with what is open between them and the user and the last e-mail with
// them, what was said last time, and the bar
// that joins the call and starts notes. Its words come from its pane object.
Item {
    id: root
    required property MeetingBriefPane pane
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
            id: content
            width: parent.width
            spacing: root.pane.spacing

            Repeater {
                model: root.pane.people
                delegate: Row {
                    id: person
                    required property var modelData
                    width: content.width
                    spacing: root.pane.personSpacing
                    Avatar {
                        name: person.modelData.name
                        size: root.pane.avatarSize
                    }
                    Column {
                        width: parent.width - root.pane.avatarSize - root.pane.personSpacing
                        spacing: root.pane.lastTimeSpacing
                        Text {
                            topPadding: root.pane.lastTimeSpacing
                            width: parent.width
                            text: person.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Paper.ink
                            font.pointSize: root.pane.nameSize * Theme.pointScale
                            font.weight: Font.DemiBold
                        }
                        Text {
                            visible: person.modelData.lastBetween.length > 0
                            width: parent.width
                            text: person.modelData.lastBetween
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Paper.inkSoft
                            font.pointSize: root.pane.lineSize * Theme.pointScale
                        }
                        Repeater {
                            model: person.modelData.items
                            delegate: Item {
                                id: item
                                required property var modelData
                                width: parent.width
                                height: itemRow.height
                                Accessible.role: Accessible.Button
                                Accessible.name: item.modelData.line
                                Row {
                                    id: itemRow
                                    width: parent.width
                                    spacing: root.pane.itemSpacing
                                    Text {
                                        id: label
                                        visible: item.modelData.label.length > 0
                                        text: item.modelData.label
                                        textFormat: Text.PlainText
                                        color: Paper.inkSoft
                                        font.pointSize: root.pane.itemSize * Theme.pointScale
                                    }
                                    Text {
                                        id: itemText
                                        width: Math.min(implicitWidth, itemRow.width - (label.visible ? label.width + itemRow.spacing : 0)
                                                        - (logo.visible ? logo.width + itemRow.spacing : 0))
                                        text: item.modelData.text
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        color: Paper.ink
                                        font.pointSize: root.pane.itemSize * Theme.pointScale
                                    }
                                    SourceLogo {
                                        id: logo
                                        visible: item.modelData.logo.length > 0
                                        y: (label.visible ? label : itemText).baselineOffset - height
                                        asset: item.modelData.logo
                                        ink: item.modelData.logoInk
                                        size: root.pane.logoSize
                                    }
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: root.pane.showItem(item.modelData.id)
                                }
                            }
                        }
                    }
                }
            }

            Column {
                visible: root.pane.showsLastTime
                width: parent.width
                spacing: root.pane.lastTimeSpacing
                NotebookHeading {
                    width: parent.width
                    text: root.pane.lastTimeHeading
                }
                Text {
                    objectName: "briefNotesFrom"
                    visible: root.pane.notesFrom.length > 0
                    bottomPadding: root.pane.lastTimeSpacing
                    text: root.pane.notesFrom
                    textFormat: Text.PlainText
                    color: Paper.inkSoft
                    font.pointSize: root.pane.lineSize * Theme.pointScale
                    Accessible.role: Accessible.Button
                    Accessible.name: root.pane.notesFrom
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.pane.openEarlier()
                    }
                }
                Repeater {
                    model: root.pane.notes
                    delegate: NotebookLine {
                        required property string modelData
                        width: content.width
                        text: modelData
                    }
                }
            }
        }

        bar: NotebookBar {
            visible: root.pane.bar.length > 0
            SoftPill {
                objectName: "briefStartNotes"
                visible: root.pane.bar === "startAndJoin"
                text: root.pane.startNotesWord
                help: root.pane.startNotesHelp
                onClicked: root.pane.startNotes()
            }
            InkPill {
                objectName: "briefJoinAndStart"
                visible: root.pane.bar === "startAndJoin"
                text: root.pane.joinAndStartWord
                takeNotes: true
                onClicked: root.pane.joinAndStartNotes()
            }
            SoftPill {
                objectName: "briefJoin"
                visible: root.pane.bar === "join"
                text: root.pane.joinWord
                symbol: root.pane.joinSymbol
                onClicked: root.pane.join()
            }
            InkPill {
                objectName: "briefStart"
                visible: root.pane.bar === "start"
                text: root.pane.startNotesWord
                takeNotes: true
                onClicked: root.pane.startNotes()
            }
        }
    }
}
