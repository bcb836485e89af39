import QtQuick
import Brenvix

// Rows of the service's reading of Gmail: a title over a detail line, with
// a hairline between rows. Everything shown comes from the service or the
// user's mail and is drawn as plain text.
Column {
    id: root

    required property ServerReadingRows rows

    spacing: 0

    Repeater {
        model: root.rows
        delegate: Column {
            id: row

            required property int index
            required property string title
            required property string detail

            width: root.width
            spacing: 0

            Rectangle {
                visible: row.index > 0
                width: parent.width
                height: 1
                color: Theme.hairline
            }
            Column {
                width: parent.width
                topPadding: 8
                bottomPadding: 8
                spacing: 2

                Text {
                    width: parent.width
                    text: row.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.primary
                    font.pointSize: Theme.bodySize * Theme.pointScale
                }
                Text {
                    width: parent.width
                    text: row.detail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
            }
        }
    }
}
