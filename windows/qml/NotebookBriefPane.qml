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
                            font: Theme.glassFont(Theme.Message, Font.DemiBold, -1, Theme.typeSize)
                        }
                        Text {
                            visible: person.modelData.lastBetween.length > 0
                            width: parent.width
                            text: person.modelData.lastBetween
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Paper.inkSoft
                            font: Theme.glassFont(Theme.Callout, -1, -1, Theme.typeSize)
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
                                Accessible.onPressAction: root.pane.showItem(item.modelData.id)
                                Row {
                                    id: itemRow
                                    width: parent.width
                                    spacing: root.pane.itemSpacing
                                    // The label and the words as one run, so
                                    // a wrapped line starts at the edge.
                                    Text {
                                        id: itemText
                                        width: Math.min(implicitWidth, itemRow.width - (logo.visible ? logo.width + itemRow.spacing : 0))
                                        text: root.pane.itemRun(item.modelData.label, item.modelData.text, Paper.inkSoft)
                                        textFormat: Text.StyledText
                                        wrapMode: Text.Wrap
                                        color: Paper.ink
                                        font: Theme.glassFont(Theme.Message, -1, -1, Theme.typeSize)
                                    }
                                    SourceLogo {
                                        id: logo
                                        visible: item.modelData.logo.length > 0
                                        y: itemText.baselineOffset - height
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
                    font: Theme.glassFont(Theme.Callout, -1, -1, Theme.typeSize)
                    Accessible.role: Accessible.Button
                    Accessible.name: root.pane.notesFrom
                    Accessible.onPressAction: root.pane.openEarlier()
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
