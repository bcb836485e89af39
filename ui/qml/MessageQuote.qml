import QtQuick
import Brenvix

// A quoted message: a thin bar on the leading side, an optional caption,
// and the text folded to a few lines with "Show more" when it is cut off.
// `text` and `folded` are styled text from QuoteFold (every character of
// the message escaped); links open through the link opener only.
Item {
    id: root

    property string text
    property string folded
    property string label
    property int lines: 3
    // Unfolded: the whole text shows.
    property alias expanded: fold.expanded
    // The height follows a fold or a new text with a short animation; off
    // where the quote sits in a list that places rows by its height.
    property bool growsSmoothly: true

    implicitWidth: column.implicitWidth + 10
    implicitHeight: column.implicitHeight

    QuoteFold {
        id: fold
        shownHeight: quote.height
        fullHeight: measure.height
    }

    Rectangle {
        width: 2
        height: parent.height
        radius: 1
        color: Theme.hairline
    }

    Column {
        id: column
        x: 10
        width: parent.width - 10
        spacing: 4

        Text {
            visible: root.label !== ""
            text: root.label
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
        Text {
            id: quote
            width: parent.width
            text: fold.expanded || root.folded === "" ? root.text : root.folded
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            maximumLineCount: fold.expanded ? 100000 : root.lines
            elide: Text.ElideRight
            lineHeight: Theme.quoteLineHeight
            color: Theme.secondary
            linkColor: Paper.paperAliasColorA
            font.pointSize: Theme.bodySize * Theme.pointScale
            onLinkActivated: link => fold.openLink(link)

            // The same text unlimited, to know whether the fold cuts it.
            Text {
                id: measure
                visible: false
                width: parent.width
                text: root.folded === "" ? root.text : root.folded
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                lineHeight: quote.lineHeight
                font: quote.font
            }
            HoverHandler {
                enabled: quote.hoveredLink !== ""
                cursorShape: Qt.PointingHandCursor
            }
        }
        LinkButton {
            visible: fold.showsToggle
            text: fold.toggleTitle
            help: fold.toggleHelp
            titleSize: Theme.captionSize
            onClicked: fold.toggle()
        }
    }

    Behavior on implicitHeight {
        enabled: root.growsSmoothly
        NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
    }
}
