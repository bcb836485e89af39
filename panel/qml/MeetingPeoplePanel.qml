import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Brenvix

// The people of the open meeting under the day column's sky band: each with
// the last mail and a button to their page, then the files shared with
// them.
Rectangle {
    id: root

    property MeetingPeoplePanelView people: null

    color: Theme.windowPaper
    implicitWidth: 360
    implicitHeight: sky.implicitHeight + card.implicitHeight + 24

    ColumnSky {
        id: sky
        width: parent.width
        height: implicitHeight
        clear: false
        view: root.people ? root.people.sky : null
    }

    Flickable {
        anchors.top: sky.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: card.implicitHeight + 24
        clip: true
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Rectangle {
            id: card
            x: 12
            y: 12
            width: root.width - 24
            implicitHeight: column.implicitHeight + 40
            radius: 14
            color: Theme.solidFill

            ColumnLayout {
                id: column
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 14

                Text {
                    text: root.people ? root.people.heading : ""
                    textFormat: Text.PlainText
                    color: Theme.secondary
                    font.pointSize: 12.5 * Theme.pointScale
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Repeater {
                    model: root.people ? root.people.people : []
                    delegate: RowLayout {
                        id: person
                        required property var modelData
                        required property int index
                        spacing: 10
                        Layout.fillWidth: true
                        Avatar {
                            name: person.modelData.name
                            size: 30
                            Layout.alignment: Qt.AlignTop
                        }
                        ColumnLayout {
                            spacing: 2
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            Text {
                                text: person.modelData.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Theme.primary
                                font.pointSize: 13.5 * Theme.pointScale
                                font.weight: Font.DemiBold
                                Layout.fillWidth: true
                            }
                            Text {
                                visible: text !== ""
                                text: person.modelData.line
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Theme.secondary
                                font.pointSize: Theme.captionSize * Theme.pointScale
                                Layout.fillWidth: true
                            }
                        }
                        QuietButton {
                            text: root.people.pageTitle
                            tint: Paper.sea
                            help: person.modelData.help
                            Layout.alignment: Qt.AlignTop
                            onClicked: root.people.openPerson(person.index)
                        }
                    }
                }
                Text {
                    visible: root.people !== null && root.people.files.length > 0
                    text: root.people ? root.people.filesHeading : ""
                    textFormat: Text.PlainText
                    color: Theme.secondary
                    font.pointSize: 12.5 * Theme.pointScale
                    font.weight: Font.DemiBold
                    topPadding: 6
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Repeater {
                    model: root.people ? root.people.files : []
                    delegate: Text {
                        id: file
                        required property var modelData
                        required property int index
                        text: Kit.glyph("doc") + " " + modelData.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Paper.sea
                        font.pointSize: Theme.captionSize * Theme.pointScale
                        Layout.fillWidth: true
                        Accessible.role: Accessible.Link
                        Accessible.name: modelData.text
                        ToolTip.visible: fileHover.hovered
                        ToolTip.text: root.people.fileHelp
                        HoverHandler { id: fileHover; cursorShape: Qt.PointingHandCursor }
                        TapHandler { onTapped: root.people.openFile(file.index) }
                    }
                }
            }
        }
    }
}
