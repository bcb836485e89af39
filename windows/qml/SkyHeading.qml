import QtQuick
import Brenvix

// The words of the page's heading in the sky band over the glass card, in
// the inks that read on the sky at the model's time (dark navy by day, pale
// at dusk, at night and in the dark look), over the horizon haze that keeps
// them readable where the sky alone would not.
Item {
    id: root
    property string title
    property string detail
    property var moment: new Date()

    implicitHeight: words.implicitHeight
    SkyColors {
        id: sky
        moment: root.moment
    }
    SkyHazes {
        id: layout
    }
    Accessible.role: Accessible.Heading
    Accessible.name: title + ". " + detail

    HorizonHaze {
        x: -layout.headingReach
        width: root.width + 2 * layout.headingReach
        height: Math.max(words.height, layout.horizonHeight) + layout.headingBelow
        y: words.height + layout.headingBelow - height
        now: root.moment
        whiteInk: sky.whiteInk
    }

    Column {
        id: words
        width: root.width
        spacing: 5
        Text {
            width: root.width
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: sky.headerInk
            font.bold: true
            font.pointSize: Theme.textSize(Theme.PageTitle, Theme.typeSize) * Theme.pointScale
            Accessible.ignored: true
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
            font.pointSize: Theme.textSize(Theme.Callout, Theme.typeSize) * Theme.pointScale
            Accessible.ignored: true
        }
    }
}
