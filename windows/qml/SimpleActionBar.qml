import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The action bar of the compact item card (windows/SimpleActionBar.h): the
// primary and secondary buttons and the More button at the right end. The
// menu is filled as it opens; its letters work only while it is open.
// Ctrl+Return reaches the card through the window's key router.
Item {
    id: root
    required property SimpleItemCardModel card
    readonly property var layout: card.layout
    implicitHeight: row.height + 2 * layout.barPadY
    height: implicitHeight

    // The More menu, filled afresh, just under the button, right edges
    // lined up.
    function openMore() {
        moreMenu.entries = root.card.moreEntries
        const at = root.card.menuOrigin(more.width, more.height, moreMenu.width)
        moreMenu.popup(more, at.x, at.y)
    }

    Row {
        id: row
        x: (root.width - width) / 2
        y: root.layout.barPadY
        width: Math.min(root.width - 2 * root.layout.padX, root.layout.maxWidth)
        height: more.height
        spacing: root.layout.barSpacing

        PrimaryButton {
            id: primary
            objectName: "primaryButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.card.hasPrimary
            text: root.card.primaryTitle
            tint: Paper.sea
            enabled: root.card.primaryEnabled
            onClicked: root.card.pressPrimary()
        }
        QuietButton {
            id: secondary
            objectName: "secondaryButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.card.hasSecondary
            text: root.card.secondaryTitle
            enabled: root.card.secondaryEnabled
            onClicked: root.card.pressSecondary()
        }
        Item {
            width: Math.max(0, row.width - more.width - (primary.visible ? primary.width + row.spacing : 0)
                               - (secondary.visible ? secondary.width + row.spacing : 0) - row.spacing)
            height: 1
        }
        C.AbstractButton {
            id: more
            objectName: "moreButton"
            width: root.layout.moreSide
            height: root.layout.moreSide
            hoverEnabled: true
            Accessible.name: root.card.moreTitle
            KitToolTip {
                text: root.card.moreTitle
                shown: more.hovered
            }
            contentItem: Text {
                text: Kit.glyph("ellipsis")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Theme.inkSecondary
                font.pointSize: root.layout.moreSymbolSize * Theme.pointScale
                font.weight: Font.Medium
            }
            Component.onCompleted: root.card.setMoreAnchor(more)
            onClicked: root.openMore()
        }
    }

    C.Menu {
        id: moreMenu
        objectName: "moreMenu"
        property var entries: []
        onClosed: entries = []
        background: Rectangle {
            implicitWidth: 220
            color: Paper.panelOpaqueSurface
            border.color: Theme.hairline
            radius: 6
        }
        // The letters of the entries, only while the menu is open.
        contentItem: ListView {
            implicitHeight: contentHeight
            model: moreMenu.contentModel
            interactive: false
            clip: true
            currentIndex: moreMenu.currentIndex
            Keys.onPressed: (event) => {
                const index = root.card.moreKeyIndex(event.text)
                if (index < 0 || event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
                    return
                event.accepted = true
                moreMenu.close()
                root.card.pickMore(index)
            }
        }
        Instantiator {
            model: moreMenu.entries
            delegate: QtObject {
                id: entry
                required property var modelData
                required property int index
                property C.MenuSeparator separator: C.MenuSeparator {}
                property C.MenuItem item: C.MenuItem {
                    id: menuItem
                    text: entry.modelData.title
                    onTriggered: root.card.pickMore(entry.index)
                    contentItem: Row {
                        spacing: 12
                        Text {
                            width: Math.max(implicitWidth, 150)
                            text: menuItem.text
                            textFormat: Text.PlainText
                            color: Paper.ink
                            font.pointSize: Theme.bodySize * Theme.pointScale
                        }
                        Text {
                            text: entry.modelData.key
                            textFormat: Text.PlainText
                            color: Theme.inkSecondary
                            font.pointSize: Theme.bodySize * Theme.pointScale
                        }
                    }
                }
            }
            onObjectAdded: (index, object) => {
                if (object.modelData.separatorBefore)
                    moreMenu.addItem(object.separator)
                moreMenu.addItem(object.item)
            }
            onObjectRemoved: (index, object) => {
                moreMenu.removeItem(object.separator)
                moreMenu.removeItem(object.item)
            }
        }
    }

    // The Later menu, at the same place as More's.
    C.Menu {
        id: laterMenu
        objectName: "laterMenu"
        property var entries: []
        onClosed: entries = []
        background: Rectangle {
            implicitWidth: 220
            color: Paper.panelOpaqueSurface
            border.color: Theme.hairline
            radius: 6
        }
        Instantiator {
            model: laterMenu.entries
            delegate: C.MenuItem {
                id: laterItem
                required property var modelData
                required property int index
                text: modelData.title
                KitToolTip {
                    text: laterItem.modelData.help
                    shown: laterItem.hovered && laterItem.modelData.help !== ""
                }
                contentItem: Text {
                    text: laterItem.text
                    textFormat: Text.PlainText
                    color: Paper.ink
                    font.pointSize: Theme.bodySize * Theme.pointScale
                }
                onTriggered: root.card.pickLater(laterItem.index)
            }
            onObjectAdded: (index, object) => laterMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => laterMenu.removeItem(object)
        }
    }
    Connections {
        target: root.card
        function onLaterMenuAsked() {
            laterMenu.entries = root.card.laterEntries()
            const at = root.card.menuOrigin(more.width, more.height, laterMenu.width)
            laterMenu.popup(more, at.x, at.y)
        }
    }
}
