import QtQuick
import Brenvix

// The main area of the list panel: the page the panel's rule picks over the
// list, or the list area itself (whose content is what the panel places
// here). A page comes and goes with a fade and a move from the top edge;
// the meeting's work and the deck walk from the trailing edge.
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

    implicitHeight: showsList ? listArea.implicitHeight
                              : (pageCard.item && pageCard.item.page && pageCard.item.page.item
                                 ? pageCard.item.page.item.implicitHeight : 0)

    PanelListArea {
        id: listArea
        area: root.area
        // Not less than nothing while its own width is still to come (its
        // anchors take hold as it completes): the list is laid out again
        // only at the width it is given.
        width: Math.max(0, parent.width)
        height: root.area.fillsHeight ? parent.height : implicitHeight
        visible: root.showsList
        // Back from a page (its way back, Esc, an item opened from it), the
        // list fades in with the change's motion.
        onVisibleChanged: if (visible && root.settled) listBack.restart()
    }
    NumberAnimation {
        id: listBack
        target: listArea
        property: "opacity"
        from: 0
        to: 1
        duration: Theme.changeDuration
        easing.type: Theme.changeEasing
    }

    // The page card and the pages (PanelPageCard.qml), read and made the
    // first time a page shows; drawn while a page shows or goes.
    FirstNeedFile {
        id: pageCard
        needed: !root.showsList
        visible: !root.showsList || (item !== null && item.leaving)
        // Cut at the area's edges while a page moves, so that it comes out
        // from behind them; at rest its card's shadow reaches past them.
        clip: item !== null && item.moving
        width: parent.width
        height: root.area.fillsHeight ? parent.height : root.implicitHeight
        file: Qt.resolvedUrl("PanelPageCard.qml")
        values: ({ main: root })
    }
}
