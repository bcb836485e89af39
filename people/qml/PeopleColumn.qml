import QtQuick
import Brenvix

// The People column: the search field over the people book, companies first
// with their people, then "Others"; the person beside is highlighted and
// kept in view. It sits on a glass pane inset in the side column. The field
// takes the keyboard as the column shows, and again on the find command.
Item {
    id: root

    required property PeopleColumnModel column

    implicitWidth: 280
    implicitHeight: 480

    GlassPane {
        id: pane
        x: 16
        y: 18
        width: root.width - 32
        height: root.height - 36

        Item {
            width: pane.width
            height: pane.height

            PeopleSearchField {
                id: field
                x: 8
                y: 8
                width: parent.width - 16
                column: root.column
            }
            Text {
                visible: root.column.empty
                x: 20
                y: field.y + field.height + 6 + 12
                width: parent.width - 40
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.column.emptyText
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font: Theme.glassFont(Theme.Body, -1, -1, Theme.typeSize)
            }
            PeopleList {
                visible: !root.column.empty
                y: field.y + field.height + 6
                width: parent.width
                height: parent.height - y - 8
                padBottom: 6
                indicators: false
                backdrop: Paper.panelSurface
                rows: root.column.rows
                keepInView: root.column.besideIndex
                onOpen: (id) => root.column.openKey(id)
                onMenu: (id, at, x, y) => {
                    const menu = root.column.menuFor(id)
                    if (menu)
                        rowMenu.createObject(at, { menu: menu }).popup(x, y)
                }
            }
        }
    }
    Component {
        id: rowMenu
        RowMenu {
            onClosed: destroy()
        }
    }
    Connections {
        target: root.column
        function onFocusAsked() { field.takeFocus() }
    }
    Component.onCompleted: field.takeFocus()
}
