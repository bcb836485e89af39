import QtQuick
import Brenvix

// The page of the chosen home. A new home replaces the page, which fades in
// as the old one fades out. A home whose page is still to come shows its
// title and a note saying so.
Item {
    id: root
    required property ProductHomesView homes

    Repeater {
        // One page for the home in force: a change of home makes it anew.
        model: root.homes.page.length > 0 ? [root.homes.page] : []
        delegate: Item {
            id: page
            required property string modelData
            width: root.width
            height: root.height
            opacity: 0
            Component.onCompleted: opacity = 1
            Behavior on opacity {
                NumberAnimation {
                    duration: Theme.changeDuration
                    easing.type: Theme.changeEasing
                }
            }

            Column {
                x: root.homes.pageInset
                y: root.homes.pageInset
                width: parent.width - 2 * root.homes.pageInset
                spacing: 8
                Text {
                    width: parent.width
                    text: root.homes.pageTitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Paper.ink
                    font.family: Theme.glassFont(14, Font.DemiBold, 1).family
                    font.pointSize: root.homes.pageTitleSize * Theme.pointScale
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                }
                Text {
                    width: parent.width
                    text: root.homes.pageNote
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Paper.inkSoft
                    font: Theme.glassFont(4, -1, -1, Theme.typeSize)
                }
            }
        }
    }
}
