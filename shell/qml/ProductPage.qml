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

            // The home's own page, made for this showing; null while it is
            // still to come.
            readonly property var built: root.homes.makePage(page.modelData, page)

            Loader {
                id: cardsLoader
                readonly property var built: page.built
                anchors.fill: parent
                active: page.built !== null && (page.modelData === "inbox" || page.modelData === "agents")
                sourceComponent: CardsPage {
                    page: cardsLoader.built
                }
            }

            Loader {
                id: hereLoader
                readonly property var built: page.built
                anchors.fill: parent
                active: page.built !== null && page.modelData === "here"
                sourceComponent: HeadsUpPage {
                    page: hereLoader.built
                }
            }

            Loader {
                anchors.fill: parent
                active: root.homes.meetingsPage !== null
                sourceComponent: MeetingsPage {
                    page: root.homes.meetingsPage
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
                anchors.fill: parent
                visible: page.built === null && root.homes.meetingsPage === null && page.modelData !== "voice"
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
