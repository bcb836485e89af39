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

            Loader {
                anchors.fill: parent
                active: page.modelData === "voice"
                sourceComponent: VoiceTypingPage {
                    page: root.homes.makeVoicePage(this)
                }
            }

            ProductSheet {
                visible: page.modelData !== "voice"
                anchors.fill: parent
                look: root.homes.look
                title: root.homes.pageTitle
                Text {
                    x: root.homes.look.headerLeading
                    width: parent.width - 2 * x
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
