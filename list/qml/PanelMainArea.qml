import QtQuick
import Brenvix

// The main area of the list panel: the page the panel's rule picks over the
// list, or the list area itself (whose content is what the panel places
// here). A page comes in with a fade and a move from the top edge; the
// meeting's work and the deck walk from the trailing edge.
//   PanelMainArea { pages: <PanelPagesModel>; area: <PanelListAreaModel>; PanelListSections { ... } }
Item {
    id: root

    required property PanelPagesModel pages
    required property PanelListAreaModel area
    default property alias listContent: listArea.content

    readonly property bool showsList: pages.page === "list"
    // A page that is open as the panel comes up shows at once; only pages
    // opened later come in with their motion.
    property bool settled: false
    Component.onCompleted: Qt.callLater(() => root.settled = true)

    implicitWidth: 392
    implicitHeight: showsList ? listArea.implicitHeight : (page.item ? page.item.implicitHeight : 0)

    PanelListArea {
        id: listArea
        area: root.area
        width: parent.width
        height: root.area.fillsHeight ? parent.height : implicitHeight
        visible: root.showsList
    }

    Component {
        id: shortcutsPage
        PanelShortcuts {
            pages: root.pages
        }
    }
    Component {
        id: peoplePage
        PeopleView {
            page: root.pages.people
            maxListHeight: root.area.fillsHeight ? Math.max(120, root.height - 120) : 420
        }
    }
    // Still missing: the pages of the day book, history, ask, a person, the
    // meeting's work and the deck; until they come, each page's place shows
    // its title.
    Component {
        id: placeholderPage
        Item {
            implicitHeight: root.pages.placeholderHeight
            Text {
                anchors.centerIn: parent
                width: parent.width - 24
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: root.pages.pageTitle
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: 15 * Theme.pointScale
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
        }
    }

    Item {
        id: pageCard
        visible: !root.showsList
        width: parent.width
        height: root.area.fillsHeight ? parent.height : root.implicitHeight
        // The page card of the glass-sea look.
        PageCard {
            anchors.fill: parent
            glassSea: root.pages.cardLook

            Loader {
                id: page
                anchors.fill: parent
                active: !root.showsList
                sourceComponent: root.pages.page === "shortcuts" ? shortcutsPage
                               : root.pages.page === "people" && root.pages.people ? peoplePage : placeholderPage
                onLoaded: {
                    if (!root.settled)
                        return
                    if (root.pages.transition === "trailing")
                        enterFromTrailing.restart()
                    else
                        enterFromTop.restart()
                }
            }
        }
        ParallelAnimation {
            id: enterFromTop
            NumberAnimation { target: page.item; property: "opacity"; from: 0; to: 1; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            NumberAnimation { target: page.item; property: "y"; from: -root.pages.enterShift; to: 0; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        }
        ParallelAnimation {
            id: enterFromTrailing
            NumberAnimation { target: page.item; property: "opacity"; from: 0; to: 1; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            NumberAnimation { target: page.item; property: "x"; from: root.pages.enterShift; to: 0; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        }
    }
}
