import QtQuick
import Brenvix

// The keyboard shortcuts sheet: the title and a Close button (Escape presses
// it), then the rows on a rounded block, each its key caps and what they do,
// read out as one line.
FocusScope {
    id: root

    required property ShortcutsSheet sheet
    signal close()

    implicitWidth: sheet.sheetWidth > 0 ? sheet.sheetWidth : 560
    implicitHeight: content.implicitHeight + 2 * 12
    focus: true
    Keys.onEscapePressed: root.close()

    component KeyLabel: Rectangle {
        id: cap
        property string key

        implicitWidth: Math.max(22, capText.implicitWidth + 2 * root.sheet.keyPadding(key))
        implicitHeight: Math.max(20, capText.implicitHeight)
        radius: 5
        color: Theme.hoverWash
        border.color: Theme.hairline
        border.width: 1
        Text {
            id: capText
            anchors.centerIn: parent
            text: cap.key
            textFormat: Text.PlainText
            color: Theme.primary
            font.pointSize: 11 * Theme.pointScale
            font.weight: Font.DemiBold
        }
    }

    Column {
        id: content
        x: 12
        y: 12
        width: root.width - 24
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(title.implicitHeight, closeButton.implicitHeight)
            Text {
                id: title
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: root.sheet.title
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: 15 * Theme.pointScale
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
            QuietButton {
                id: closeButton
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.sheet.closeTitle
                help: root.sheet.closeHelp
                onClicked: root.close()
            }
        }

        Rectangle {
            width: parent.width
            height: Math.max(rows.implicitHeight, 2 * radius)
            radius: 14
            color: Theme.raisedFill

            Column {
                id: rows
                x: 12
                width: parent.width - 24
                // The key column: 112 wide, or as wide as the widest keys
                // (Ctrl, Alt and Space take more room than their symbols).
                readonly property real keysWidth: {
                    let widest = 112
                    for (let i = 0; i < repeater.count; ++i) {
                        const row = repeater.itemAt(i)
                        if (row)
                            widest = Math.max(widest, row.keysWidth)
                    }
                    return widest
                }

                Repeater {
                    id: repeater
                    model: root.sheet.rows
                    delegate: Column {
                        id: line
                        required property var modelData
                        required property int index
                        readonly property real keysWidth: keyRow.implicitWidth
                        width: rows.width

                        Item {
                            width: parent.width
                            height: Math.max(keyRow.implicitHeight, what.implicitHeight) + 2 * 8
                            Accessible.role: Accessible.StaticText
                            Accessible.name: line.modelData.spoken

                            Row {
                                id: keyRow
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 4
                                Repeater {
                                    model: line.modelData.keys
                                    delegate: Row {
                                        required property string modelData
                                        required property int index
                                        spacing: 4
                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            visible: line.modelData.range && index === 1
                                            text: root.sheet.rangeDash
                                            textFormat: Text.PlainText
                                            color: Theme.inkSecondary
                                            font.pointSize: Theme.captionSize * Theme.pointScale
                                            Accessible.ignored: true
                                        }
                                        KeyLabel {
                                            key: modelData
                                            Accessible.ignored: true
                                        }
                                    }
                                }
                            }
                            Text {
                                id: what
                                anchors.left: parent.left
                                anchors.leftMargin: rows.keysWidth + 12
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                text: line.modelData.what
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Theme.secondary
                                font.pointSize: Theme.bodySize * Theme.pointScale
                                Accessible.ignored: true
                            }
                        }
                        Rectangle {
                            visible: line.index < repeater.count - 1
                            width: parent.width
                            height: 1
                            color: Paper.rule
                            opacity: 0.5
                        }
                    }
                }
            }
        }
    }
}
