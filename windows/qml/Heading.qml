import QtQuick
import Brenvix

// A page's title and the sentence under it. In the plain look they are drawn
// here; in the glass look nothing shows on the page and the words go up to
// the window's sky band: the heading offers itself to the nearest holder
// above it that takes headings (offerHeading), which keeps the first.
Column {
    id: root
    property string title
    property string detail

    spacing: 8
    visible: !Environment.glassSea
    height: Environment.glassSea ? 0 : implicitHeight

    function offer() {
        for (let p = root.parent; p; p = p.parent) {
            if (typeof p.offerHeading === "function") {
                p.offerHeading(root)
                return
            }
        }
    }
    Component.onCompleted: if (Environment.glassSea) offer()
    Environment.onGlassSeaChanged: if (Environment.glassSea) offer()

    Text {
        width: root.width
        text: root.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.primary
        font: Theme.font(Theme.SerifDisplayFont)
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        width: root.width
        text: root.detail
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.secondary
        font.pointSize: Theme.textSize(Theme.Fill, Theme.typeSize) * Theme.pointScale
    }
}
