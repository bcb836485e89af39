import QtQuick
import Brenvix

// A plan a coding agent wrote: its rows (headings in the strong label font),
// each at most two lines, and a muted last row with the count of lines not
// shown. Row texts are styled text that the card escaped; no link or
// picture in them loads.
Rectangle {
    id: root

    // The rows as the card gives them: maps with "text" and "heading".
    property var rows: []
    // "1 more line", "3 more lines", or empty.
    property string more

    implicitWidth: column.implicitWidth + 22
    implicitHeight: column.implicitHeight + 18
    radius: 10
    color: Theme.hoverWash

    // Links open through the link opener, which refuses every scheme it
    // does not allow.
    QuoteFold { id: links }

    Column {
        id: column
        x: 11
        y: 9
        width: root.width - 22
        spacing: 3

        Repeater {
            model: root.rows
            Text {
                required property var modelData
                width: column.width
                text: modelData.text
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.primary
                linkColor: Paper.paperAliasColorA
                font.pointSize: (modelData.heading ? 12.5 : Theme.bodySize) * Theme.pointScale
                font.weight: modelData.heading ? Font.DemiBold : Font.Normal
                onLinkActivated: link => links.openLink(link)
            }
        }
        Text {
            visible: root.more !== ""
            width: column.width
            text: root.more
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }
}
