import QtQuick
import Brenvix

// The page of the chosen home, which fades in when its home is chosen. Each
// home's page is made once and kept, hidden, while another home shows; a
// showing binds its items to the fresh state the home's page starts with on
// every visit. Once the first page is up, the pages not yet shown are made
// ahead, one at a time, in the time between frames (a page chosen while it
// is being made is finished at once). A home whose page is still to come
// shows its title and a note saying so.
Item {
    id: root
    required property ProductHomesView homes

    // Starts making the next page not yet made, if any.
    function makeNext() {
        for (let i = 0; i < pages.count; ++i) {
            const slot = pages.itemAt(i)
            if (slot && slot.made && !slot.ready)
                return
        }
        for (let i = 0; i < pages.count; ++i) {
            const slot = pages.itemAt(i)
            if (slot && !slot.made) {
                root.homes.prepare(slot.modelData)
                slot.made = true
                return
            }
        }
    }

    Repeater {
        id: pages
        model: root.homes.builtHomes
        delegate: Item {
            id: slot
            required property string modelData
            readonly property bool current: root.homes.page === slot.modelData
            // This visit's state of the home's page.
            readonly property var pageState: root.homes.pages[slot.modelData] ?? null
            // Made at the first showing or ahead of it, then kept.
            property bool made: false
            readonly property bool ready: cards.status === Loader.Ready || here.status === Loader.Ready
                                          || meetings.status === Loader.Ready || voice.status === Loader.Ready
            width: root.width
            height: root.height
            // The page left fades out over the page chosen.
            visible: current || fadeOut.running
            enabled: current
            opacity: 0

            function show() {
                if (!slot.current)
                    return
                slot.made = true
                fadeOut.stop()
                fadeIn.restart()
            }
            onCurrentChanged: {
                if (slot.current) {
                    show()
                } else if (slot.opacity > 0) {
                    fadeIn.stop()
                    fadeOut.restart()
                }
            }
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
            NumberAnimation {
                id: fadeOut
                target: slot
                property: "opacity"
                to: 0
                duration: Theme.changeDuration
                easing.type: Theme.changeEasing
            }

            Loader {
                id: cards
                anchors.fill: parent
                asynchronous: !slot.current
                onLoaded: Qt.callLater(root.makeNext)
                active: slot.made && slot.pageState !== null
                        && (slot.modelData === "inbox" || slot.modelData === "agents")
                sourceComponent: CardsPage {
                    page: slot.pageState
                }
            }

            Loader {
                id: here
                anchors.fill: parent
                asynchronous: !slot.current
                onLoaded: Qt.callLater(root.makeNext)
                active: slot.made && slot.pageState !== null && slot.modelData === "here"
                sourceComponent: HeadsUpPage {
                    page: slot.pageState
                }
            }

            Loader {
                id: meetings
                anchors.fill: parent
                asynchronous: !slot.current
                onLoaded: Qt.callLater(root.makeNext)
                active: slot.made && slot.pageState !== null && slot.modelData === "meetings"
                sourceComponent: MeetingsPage {
                    page: slot.pageState
                }
            }

            Loader {
                id: voice
                anchors.fill: parent
                asynchronous: !slot.current
                onLoaded: Qt.callLater(root.makeNext)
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
            font: Theme.glassFont(Theme.Body, -1, -1, Theme.typeSize)
        }
    }
}
