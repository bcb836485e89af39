import QtQuick
import Brenvix

// The words of the page's heading in the sky band over the glass card.
// Still missing: the inks that read on the sky at the model's time (dark
// navy by day, pale at dusk, at night and in the dark look) and the horizon
// haze behind the words. Until the sea and sky behind the glass follow the
// hour, the band is the sea's fixed wash, so the words take the inks that
// read on it in every look, as the welcome page's do; a night ink on the
// daytime wash could not be read.
Column {
    id: root
    property string title
    property string detail
    property var moment: new Date()

    spacing: 5
    Accessible.role: Accessible.Heading
    Accessible.name: title + ". " + detail

    Text {
        width: root.width
        text: root.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Paper.ink
        font.bold: true
        font.pointSize: Theme.textSize(14, Theme.typeSize) * Theme.pointScale
    }
    Text {
        width: root.width
        text: root.detail
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.inkSecondary
        font.weight: Font.Medium
        font.pointSize: Theme.textSize(5, Theme.typeSize) * Theme.pointScale
    }
}
