import QtQuick
import QtQuick.Controls.Basic
import Brenvix

// The page of a home not in use yet: its title, a worked example of what
// it will show, and one button under the example. The area scrolls when
// the example is taller than the page and stays still when it fits.
BesidePage {
    id: root
    property string title
    property string button
    signal action()
    property alias example: exampleSlot.data

    header: Row {
        width: root.headerWidth
        spacing: root.look.headerSpacing
        BackToToday {
            look: root.look
            visible: root.look.showsBack
            anchors.verticalCenter: parent.verticalCenter
        }
        PageTitle {
            look: root.look
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.headerWidth - root.look.headerMinSpace
                            - (root.look.showsBack ? x : 0))
            text: root.title
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.height + 2 * root.look.introPadding
        clip: true
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            visible: scroller.contentHeight > scroller.height
            policy: ScrollBar.AlwaysOn
        }

        Column {
            id: column
            x: root.look.introPadding
            y: root.look.introPadding
            width: Math.min(root.look.introMaxWidth, scroller.width - 2 * root.look.introPadding)
            spacing: root.look.introSpacing
            Item {
                id: exampleSlot
                width: parent.width
                height: childrenRect.height
            }
            InkPill {
                text: root.button
                onClicked: root.action()
            }
        }
    }
}
