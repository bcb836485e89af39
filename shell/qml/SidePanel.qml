import QtQuick
import Brenvix

// The pane beside the list in a wide main window: the open item (the held
// send's item while it is still sending), the book, a person's page, the
// open meeting's people, or the empty scene. What it shows, and every text,
// comes from the window's state; a new content fades in (and, in the glass
// look, grows from 0.985 unless reduce motion is on).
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

    // A new content fades in; the first one is simply there.
    Connections {
        target: root.view
        function onPaneIdentityChanged() { enter.restart() }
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

    component PaneFill: Item {
        // The paper under the pane: the panel surface below the header while
        // over the sky, else `plain`.
        property color plain: Theme.windowPaper
        Rectangle {
            anchors.fill: parent
            visible: !root.overSky
            color: parent.plain
        }
        PaperFill {
            visible: root.overSky
            anchors.fill: parent
            anchors.topMargin: root.view.paperTop
        }
    }

    Component {
        id: glassItem
        Item {
            Column {
                anchors.fill: parent
                ItemSkyHeader {
                    width: parent.width
                    height: 108
                    view: root.view.skyHeader
                }
                Item {
                    width: parent.width
                    height: parent.height - 108
                    // The card, with the bar under it that opens the chat
                    // about today over it.
                    TodayChatOverItem {
                        anchors.fill: parent
                        anchors.topMargin: 20
                        anchors.leftMargin: 4
                        anchors.bottomMargin: 10
                        anchors.rightMargin: 8
                        places: root.view.chatPlaces
                        Rectangle {
                            id: glassPane
                            anchors.fill: parent
                            radius: 22
                            color: Paper.panelSurface
                            border.color: Theme.hairline
                            clip: true
                            SimpleItemBody {
                                anchors.fill: parent
                                body: root.view.itemBody
                                panel: true
                                bare: true
                                backdrop: Paper.panelSurface
                                onRefocusList: root.view.refocusList()
                                onShowShortcuts: root.view.showShortcuts()
                            }
                        }
                    }
                }
            }
            // Back to the person's page the item was opened from.
            Rectangle {
                visible: root.view.backPillShown
                x: 40
                y: 14
                height: 26
                width: pillRow.implicitWidth + 20
                radius: height / 2
                color: Paper.seaWash
                Row {
                    id: pillRow
                    anchors.centerIn: parent
                    spacing: 5
                    Text {
                        text: "‹"
                        textFormat: Text.PlainText
                        color: Paper.ink
                        font.pointSize: 10 * Theme.pointScale
                        font.weight: Font.DemiBold
                    }
                    Text {
                        text: root.view.backPillName
                        textFormat: Text.PlainText
                        color: Paper.ink
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                }
                HoverHandler { id: pillHover; cursorShape: Qt.PointingHandCursor }
                // The pill's tooltip, shortly after the pointer rests on it.
                Rectangle {
                    visible: pillHover.hovered
                    y: parent.height + 6
                    width: tip.implicitWidth + 16
                    height: tip.implicitHeight + 8
                    radius: 6
                    color: Theme.cardFill
                    border.color: Theme.hairline
                    Text {
                        id: tip
                        anchors.centerIn: parent
                        text: root.view.backPillTooltip
                        textFormat: Text.PlainText
                        color: Paper.ink
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                }
                TapHandler { onTapped: root.view.backToPerson() }
                Accessible.role: Accessible.Button
                Accessible.name: root.view.backPillTooltip
            }
        }
    }

    Component {
        id: paperItem
        Column {
            Item {
                width: parent.width
                height: 108
                // The header's ink follows the time of day, and so does the
                // band under it.
                // Still missing: the window's own sky, which does not follow
                // the time of day yet; until it does the band is painted.
                ColumnSky {
                    anchors.fill: parent
                    moment: root.view.skyHeader.skyMoment
                }
                ItemSkyHeader {
                    anchors.fill: parent
                    view: root.view.skyHeader
                }
            }
            Item {
                width: parent.width
                height: parent.height - 108
                PaperFill {
                    anchors.fill: parent
                    visible: root.overSky
                }
                Rectangle {
                    anchors.fill: parent
                    visible: !root.overSky
                    color: Theme.solidFill
                }
                SimpleItemBody {
                    anchors.fill: parent
                    body: root.view.itemBody
                    panel: true
                    onRefocusList: root.view.refocusList()
                    onShowShortcuts: root.view.showShortcuts()
                }
            }
        }
    }

    // The book's page and the meeting's people come from their files when
    // first shown, as does a person's page.
    Component {
        id: book
        Loader {
            id: bookPane
            Component.onCompleted: setSource("../../day/qml/BookPageBeside.qml", { page: root.view.bookPage })
            Binding {
                target: bookPane.item
                when: bookPane.item !== null
                property: "page"
                value: root.view.bookPage
            }
        }
    }

    // A person's page comes from its files when first shown.
    Component {
        id: person
        Loader {
            Component.onCompleted: setSource("../../people/qml/PersonPage.qml", { page: root.view.personPage })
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
            // Made when the chat first stands over the beach.
            FirstNeedLoader {
                anchors.fill: parent
                needed: root.view.chatOverBeach
                visible: needed
                sourceComponent: TodayChatBeside { places: root.view.chatPlaces }
            }
        }
    }

    Component {
        id: paperEmpty
        Item {
            PaneFill {
                anchors.fill: parent
            }
            ColumnSky {
                anchors.fill: parent
                clear: root.overSky
            }
            BeachScene {
                anchors.fill: parent
                clear: root.view.beachClear
                closedToday: root.view.beachClosedToday
                shells: root.view.beachShells
                above: root.view.beachAbove
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 28
                width: Math.min(caption.implicitWidth + 24, parent.width - 16)
                height: caption.implicitHeight + 12
                radius: height / 2
                color: Paper.panelOpaqueSurface
                Text {
                    id: caption
                    anchors.centerIn: parent
                    width: parent.width - 24
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: root.view.emptyCaption
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
            }
        }
    }

    Component {
        id: card
        Item {
            PaperFill {
                anchors.fill: parent
                anchors.topMargin: root.view.paperTop
                visible: root.overSky
            }
            LoopCard {
                anchors.fill: parent
                anchors.topMargin: root.overSky ? root.view.paperTop : 0
                loopId: root.view.paneItemId
                title: root.view.paneItemTitle
                counterpart: root.view.paneItemCounterpart
                isFocused: true
                card: root.view.paneCard
            }
        }
    }
}
