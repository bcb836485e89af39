import QtQuick
import Brenvix

// The page of the chosen home, which fades in when its home is chosen. Each
// home's page is made at its first showing and kept, hidden, while another
// home shows; a later showing binds the same items to the fresh state the
// home's page starts with on every visit. A home whose page is still to come
// shows its title and a note saying so.
Item {
    id: root
    required property ProductHomesView homes

    Repeater {
        model: root.homes.builtHomes
        delegate: Item {
            id: slot
            required property string modelData
            readonly property bool current: root.homes.page === slot.modelData
            // This visit's state of the home's page.
            readonly property var pageState: root.homes.pages[slot.modelData] ?? null
            // Made at the first showing, then kept.
            property bool made: false
            width: root.width
            height: root.height
            visible: current
            opacity: 0

            function show() {
                if (!slot.current)
                    return
                slot.made = true
                fadeIn.restart()
            }
            onCurrentChanged: show()
            Component.onCompleted: show()

            NumberAnimation {
                id: fadeIn
                target: slot
                property: "opacity"
                from: 0
                to: 1
                duration: Theme.changeDuration
                easing.type: Theme.changeEasing
            }

            Loader {
                anchors.fill: parent
                active: slot.made && slot.pageState !== null
                        && (slot.modelData === "inbox" || slot.modelData === "agents")
                sourceComponent: CardsPage {
                    page: slot.pageState
                }
            }

            Loader {
                anchors.fill: parent
                active: slot.made && slot.pageState !== null && slot.modelData === "here"
                sourceComponent: HeadsUpPage {
                    page: slot.pageState
                }
            }

            Loader {
                anchors.fill: parent
                active: slot.made && slot.pageState !== null && slot.modelData === "meetings"
                sourceComponent: MeetingsPage {
                    page: slot.pageState
                }
            }

            Loader {
                anchors.fill: parent
                active: slot.made && slot.pageState !== null && slot.modelData === "voice"
                sourceComponent: VoiceTypingPage {
                    page: slot.pageState
                }
            }
        }
    }

    ProductSheet {
        anchors.fill: parent
        visible: root.homes.page.length > 0 && root.homes.builtHomes.indexOf(root.homes.page) < 0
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
