import QtQuick
import Brenvix

// The People page (PeopleView): the heading with its count and Close, the list of
// people and companies, a rule and the key hint. The keys walk the people
// in the order drawn; Return opens the picked one, Escape closes People.
RowKeysScope {
    id: root
    // People is a page of the glass look alone.
    Environment.glassSea: true

    required property PeoplePageModel page
    // The list's greatest height when the page takes its own height.
    property real maxListHeight: 420

    keys: page.keys
    implicitWidth: 392
    implicitHeight: heading.height + listPlace.height + 1 + hint.implicitHeight

    Item {
        id: heading
        width: parent.width
        // The title and Close on the title's baseline, the lower of theirs.
        readonly property real firstBaseline: 12 + Math.max(pageTitle.baselineOffset, closeButton.baselineOffset)
        height: Math.max(headingText.y + headingText.implicitHeight, closeButton.y + closeButton.height) + 8

        Column {
            id: headingText
            x: 12
            y: heading.firstBaseline - pageTitle.baselineOffset
            width: parent.width - 24 - closeButton.width - 8
            spacing: 2
            Text {
                id: pageTitle
                width: parent.width
                text: root.page.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Paper.ink
                font: Theme.glassFont(Theme.Headline, Font.DemiBold, Theme.Rounded, Theme.typeSize)
                Accessible.role: Accessible.Heading
            }
            Text {
                width: parent.width
                text: root.page.countLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Paper.inkSoft
                font: Theme.glassFont(Theme.Row, -1, -1, Theme.typeSize)
            }
        }
        QuietButton {
            id: closeButton
            anchors.right: parent.right
            anchors.rightMargin: 12
            y: heading.firstBaseline - baselineOffset
            text: root.page.closeText
            help: root.page.closeHelp
            onClicked: root.page.close()
        }
    }

    Item {
        id: listPlace
        anchors.top: heading.bottom
        width: parent.width
        height: root.page.empty ? emptyText.implicitHeight + 48
                                : Math.min(list.contentHeight + 10, root.maxListHeight)

        Text {
            id: emptyText
            visible: root.page.empty
            x: 12
            y: 24
            width: parent.width - 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.page.emptyText
            textFormat: Text.PlainText
            color: Paper.inkSoft
            font: Theme.glassFont(Theme.Body, -1, -1, Theme.typeSize)
        }
        PeopleList {
            id: list
            visible: !root.page.empty
            anchors.fill: parent
            rows: root.page.rows
            keepInView: root.page.pickedIndex
            onOpen: (id) => root.page.openKey(id)
            onMenu: (id, at, x, y) => {
                const menu = root.page.menuFor(id)
                if (menu)
                    rowMenu.createObject(at, { menu: menu }).popup(x, y)
            }
        }
    }
    Rectangle {
        id: rule
        anchors.top: listPlace.bottom
        width: parent.width
        height: 1
        color: Paper.rule
    }
    RowKeysHint {
        id: hint
        anchors.top: rule.bottom
        width: parent.width
        text: root.page.hintText
        back: root.page.hintBack
    }
    // The Menu key (or Shift+F10) opens the picked row's menu under it.
    Connections {
        target: root.page.keys
        function onMenuRequested(id) {
            const at = list.entryAt(root.page.rows.indexOf(id))
            const menu = at ? root.page.menuFor(id) : null
            if (menu)
                rowMenu.createObject(at, { menu: menu }).popup(0, at.height)
        }
    }
    Component {
        id: rowMenu
        RowMenu {
            onClosed: destroy()
        }
    }
}
