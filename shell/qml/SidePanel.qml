import QtQuick
import Brenvix

// The pane beside the list in a wide main window: the open item (the held
// send's item while it is still sending), the book, a person's page, the
// open meeting's people, or the empty scene. What it shows, and every text,
// comes from the window's state; a new content fades in (and, in the glass
// look, grows from 0.985 unless reduce motion is on) while a still picture
// of the old fades out (shrinking to 0.985 in the glass look).
Item {
    id: root
    required property MainWindowState view
    // The pane sits over the window's sky.
    property bool overSky: true

    clip: true

    Loader {
        id: content
        anchors.fill: parent
        sourceComponent: {
            switch (root.view.paneShows) {
            case "glassItem": return glassItem
            case "paperItem": return paperItem
            case "book": return book
            case "person": return person
            case "meetingPeople": return meetingPeople
            case "glassBeach": return glassBeach
            case "card": return card
            default: return paperEmpty
            }
        }
    }

    // A new content fades in; the first one is simply there. The old one
    // fades out over it.
    Connections {
        target: root.view
        function onPaneWillChange() { leaving.leave(content) }
        function onPaneIdentityChanged() { enter.restart() }
    }
    PaneChange {
        id: leaving
        shrinks: root.view.glass
    }

    ParallelAnimation {
        id: enter
        NumberAnimation {
            target: content
            property: "opacity"
            from: 0
            to: 1
            duration: Theme.changeDuration
        }
        NumberAnimation {
            target: content
            property: "scale"
            from: root.view.glass && !Appearance.reduceMotion ? 0.985 : 1
            to: 1
            duration: Theme.changeDuration
        }
    }

    // The open item comes from its file when first shown: a window that
    // opens on the beach or the empty pane does not load the item's view.
    Component {
        id: glassItem
        Loader {
            Component.onCompleted: setSource("SidePanelGlassItem.qml", { view: root.view })
        }
    }

    Component {
        id: paperItem
        Loader {
            id: paperPane
            Component.onCompleted: setSource("SidePanelPaperItem.qml", { view: root.view, overSky: root.overSky })
            Binding {
                target: paperPane.item
                when: paperPane.item !== null
                property: "overSky"
                value: root.overSky
            }
        }
    }

    // The book's page and the meeting's people come from their files when
    // first shown, as does a person's page.
    Component {
        id: book
        Loader {
            id: bookPane
            // Over the sky its header takes the ink, pills and haze of the
            // sky's phase, as the open item's header does.
            Component.onCompleted: setSource("../../day/qml/BookPageBeside.qml", {
                page: root.view.bookPage,
                onSky: root.overSky,
                ink: root.overSky ? root.view.skyHeader.ink : Paper.ink,
                pill: root.overSky ? root.view.skyHeader.pillColor : Paper.seaWash,
                haze: root.overSky ? root.view.skyHeader.haze : "transparent",
                hazeRise: root.view.skyHeader.hazeRise
            })
            Binding {
                target: bookPane.item
                when: bookPane.item !== null
                property: "haze"
                value: root.overSky ? root.view.skyHeader.haze : "transparent"
            }
            Binding {
                target: bookPane.item
                when: bookPane.item !== null
                property: "page"
                value: root.view.bookPage
            }
            Binding {
                target: bookPane.item
                when: bookPane.item !== null
                property: "onSky"
                value: root.overSky
            }
            Binding {
                target: bookPane.item
                when: bookPane.item !== null
                property: "ink"
                value: root.overSky ? root.view.skyHeader.ink : Paper.ink
            }
            Binding {
                target: bookPane.item
                when: bookPane.item !== null
                property: "pill"
                value: root.overSky ? root.view.skyHeader.pillColor : Paper.seaWash
            }
        }
    }

    // A person's page comes from its files when first shown; over the sky
    // its header takes the ink and pills of the sky's phase, as the book's.
    Component {
        id: person
        Loader {
            id: personPane
            Component.onCompleted: setSource("../../people/qml/PersonPage.qml", {
                page: root.view.personPage,
                onSky: root.overSky,
                ink: root.overSky ? root.view.skyHeader.ink : Paper.ink,
                pill: root.overSky ? root.view.skyHeader.pillColor : Paper.seaWash,
                haze: root.overSky ? root.view.skyHeader.haze : "transparent",
                hazeRise: root.view.skyHeader.hazeRise
            })
            Binding {
                target: personPane.item
                when: personPane.item !== null
                property: "haze"
                value: root.overSky ? root.view.skyHeader.haze : "transparent"
            }
            Binding {
                target: personPane.item
                when: personPane.item !== null
                property: "onSky"
                value: root.overSky
            }
            Binding {
                target: personPane.item
                when: personPane.item !== null
                property: "ink"
                value: root.overSky ? root.view.skyHeader.ink : Paper.ink
            }
            Binding {
                target: personPane.item
                when: personPane.item !== null
                property: "pill"
                value: root.overSky ? root.view.skyHeader.pillColor : Paper.seaWash
            }
        }
    }

    Component {
        id: meetingPeople
        Loader {
            id: meetingPane
            Component.onCompleted: setSource("../../panel/qml/MeetingPeoplePanel.qml", { people: root.view.meetingPeople })
            Binding {
                target: meetingPane.item
                when: meetingPane.item !== null
                property: "people"
                value: root.view.meetingPeople
            }
        }
    }

    Component {
        id: glassBeach
        GlassBeachWindow {
            view: root.view
            // Made from its file when the chat first stands over the beach.
            FirstNeedLoader {
                anchors.fill: parent
                needed: root.view.chatOverBeach
                visible: needed
                Component.onCompleted: setSource("TodayChatBeside.qml", { places: root.view.chatPlaces })
            }
        }
    }

    // The paper look's empty pane and the card of the earlier item view
    // come from their files when shown.
    Component {
        id: paperEmpty
        Loader {
            id: emptyPane
            Component.onCompleted: setSource("SidePanelPaperEmpty.qml", { view: root.view, overSky: root.overSky })
            Binding {
                target: emptyPane.item
                when: emptyPane.item !== null
                property: "overSky"
                value: root.overSky
            }
        }
    }

    Component {
        id: card
        Loader {
            id: cardPane
            Component.onCompleted: setSource("SidePanelCard.qml", { view: root.view, overSky: root.overSky })
            Binding {
                target: cardPane.item
                when: cardPane.item !== null
                property: "overSky"
                value: root.overSky
            }
        }
    }
}
