import QtQuick
import Brenvix

// The brief of a meeting still to come: its title and meta line, each
// person with what is open between them and the user and the last e-mail
// with them, the files shared with them, what was said last time, and the
// bar that joins the call and starts notes. Its words come from its pane
// object.
Item {
    id: root
    required property MeetingBriefPane pane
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
                visible: root.pane.files.length > 0
                width: parent.width
                spacing: root.pane.lastTimeSpacing
                Text {
                    text: root.pane.filesHeading
                    textFormat: Text.PlainText
                    color: Paper.ink
                    font.pointSize: root.pane.headingSize * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                Repeater {
                    model: root.pane.files
                    delegate: Text {
                        id: file
                        required property var modelData
                        required property int index
                        width: content.width
                        text: file.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: file.modelData.openable ? Paper.sea : Paper.ink
                        font.pointSize: root.pane.lineSize * Theme.pointScale
                        Accessible.role: file.modelData.openable ? Accessible.Link : Accessible.StaticText
                        Accessible.name: file.modelData.name
                        MouseArea {
                            anchors.fill: parent
                            enabled: file.modelData.openable
                            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                            onClicked: root.pane.openFile(file.index)
                        }
                    }
                }
            }

            Column {
                visible: root.pane.showsLastTime
                width: parent.width
                spacing: root.pane.lastTimeSpacing
                Text {
                    text: root.pane.lastTimeHeading
                    textFormat: Text.PlainText
                    color: Paper.ink
                    font.pointSize: root.pane.headingSize * Theme.pointScale
                    font.weight: Font.DemiBold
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
                    delegate: Text {
                        required property string modelData
                        width: content.width
                        text: modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Paper.ink
                        font.pointSize: root.pane.itemSize * Theme.pointScale
                    }
                }
            }
        }
    }

    Row {
        id: bar
        visible: root.pane.bar.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.pane.barMargin
        spacing: root.pane.itemSpacing
        KitButton {
            objectName: "briefStartNotes"
            visible: root.pane.bar === "startAndJoin"
            kitStyle: KitLook.Soft
            tint: Paper.ink
            text: root.pane.startNotesWord
            help: root.pane.startNotesHelp
            onClicked: root.pane.startNotes()
        }
        KitButton {
            objectName: "briefJoinAndStart"
            visible: root.pane.bar === "startAndJoin"
            kitStyle: KitLook.Primary
            tint: Paper.ink
            text: root.pane.joinAndStartWord
            symbol: root.pane.notesSymbol
            onClicked: root.pane.joinAndStartNotes()
        }
        KitButton {
            objectName: "briefJoin"
            visible: root.pane.bar === "join"
            kitStyle: KitLook.Soft
            tint: Paper.ink
            text: root.pane.joinWord
            symbol: root.pane.joinSymbol
            onClicked: root.pane.join()
        }
        KitButton {
            objectName: "briefStart"
            visible: root.pane.bar === "start"
            kitStyle: KitLook.Primary
            tint: Paper.ink
            text: root.pane.startNotesWord
            symbol: root.pane.notesSymbol
            onClicked: root.pane.startNotes()
        }
    }
}
