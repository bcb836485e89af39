import QtQuick
import Brenvix

// A list of changes a coding agent asks leave to write: the header line,
// then its added entries in green and changed ones in terracotta, one line
// each in a fixed-width font, and a muted last row with the count of lines
// not shown. A screen reader reads the whole view as one element.
Rectangle {
    id: root

    property string header
    // Maps with "text" and "added".
    property var rows: []
    property string more
    property string spoken

    implicitWidth: column.implicitWidth + 22
    implicitHeight: column.implicitHeight + 18
    radius: 10
    color: Theme.hoverWash

    Accessible.role: Accessible.StaticText
    Accessible.name: root.spoken

    Column {
        id: column
        x: 11
        y: 9
        width: root.width - 22
        spacing: 2

        Text {
            width: column.width
            text: root.header
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            color: Theme.secondary
            font.pointSize: Theme.captionSize * Theme.pointScale
            Accessible.ignored: true
        }
        Repeater {
            model: root.rows
            Text {
                required property var modelData
                width: column.width
                text: modelData.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: modelData.added ? Paper.kelp : Paper.coral
                font.family: "monospace"
                font.pointSize: Theme.captionSize * Theme.pointScale
                Accessible.ignored: true
            }
        }
        Text {
            visible: root.more !== ""
            width: column.width
            text: root.more
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
            Accessible.ignored: true
        }
    }
}
