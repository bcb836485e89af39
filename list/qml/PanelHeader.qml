import QtQuick
import Brenvix

// The panel's header: the title and the subtitle, and in the tray's
// drop-down (classic look) the button that opens the main window in its
// top-trailing corner.
// Still missing: the horizon header's sky, shells and still water; until
// they come the header is its two lines of words (and the window button,
// not over a sky, keeps the colour that reads on the plain panel).
Item {
    id: root
    required property PanelViewModel panel
    // The words' inks: the sky's when the header lies over the window's sky.
    property color ink: Paper.ink
    property color inkSoft: Theme.inkSecondary

    implicitHeight: words.implicitHeight

    Column {
        id: words
        width: root.width
        topPadding: root.panel.headerTopInset + 14
        bottomPadding: 10
        leftPadding: 18
        rightPadding: root.panel.windowButton ? 50 : 18
        spacing: 2

        Text {
            width: words.width - words.leftPadding - words.rightPadding
            text: root.panel.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: root.ink
            font.pointSize: root.panel.titleSize * Theme.pointScale
            font.weight: Font.DemiBold
        }
        Text {
            width: words.width - words.leftPadding - words.rightPadding
            visible: text !== ""
            text: root.panel.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: root.inkSoft
            font.pointSize: root.panel.subtitleSize * Theme.pointScale
        }
    }

    WindowButton {
        visible: root.panel.windowButton
        button: root.panel.windowButtonModel
        x: root.width - width - button.margin
        y: button.margin
    }
}
