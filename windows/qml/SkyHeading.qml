import QtQuick
import Brenvix

// The words of the page's heading in the sky band over the glass card, in
// the inks that read on the sky at the model's time (dark navy by day, pale
// at dusk, at night and in the dark look).
// Still missing: the horizon haze behind the words.
Column {
    id: root
    property string title
    property string detail
    property var moment: new Date()

    spacing: 5
    SkyColors {
        id: sky
        moment: root.moment
    }
    Accessible.role: Accessible.Heading
    Accessible.name: title + ". " + detail

    Text {
        width: root.width
        text: root.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: sky.headerInk
        font.bold: true
        font.pointSize: Theme.textSize(14, Theme.typeSize) * Theme.pointScale
    }
    Text {
        width: root.width
        text: root.detail
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        // The strong ink too: the soft one fades where the sun's glow lies
        // behind the words.
        color: sky.headerInk
        font.weight: Font.Medium
        font.pointSize: Theme.textSize(5, Theme.typeSize) * Theme.pointScale
    }
}
