import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A set of weekdays (1 = Sunday ... 7 = Saturday) behind a button titled
// like "Weekdays"; one toggle a day, Monday first. The last day cannot be
// switched off. Each toggle comes back as the whole new set through `setDays`.
QuietButton {
    id: root

    property var days: []
    signal setDays(var days)

    text: daysModel.title
    onClicked: {
        menu.active = true
        menu.item.popup()
    }

    DaysMenuModel {
        id: daysModel
        days: root.days
        onSet: days => root.setDays(days)
    }
    // Made when first opened, then kept.
    Loader {
        id: menu
        active: false
        sourceComponent: C.Menu {
            id: menuItself
            Instantiator {
                model: daysModel.toggles
                delegate: C.MenuItem {
                    required property var modelData
                    text: modelData.name
                    checkable: true
                    checked: modelData.on
                    onTriggered: {
                        daysModel.toggle(modelData.weekday, checked);
                        // The last day stays on: the item shows the set again.
                        checked = Qt.binding(() => modelData.on);
                    }
                }
                onObjectAdded: (index, object) => menuItself.insertItem(index, object)
                onObjectRemoved: (index, object) => menuItself.removeItem(object)
            }
        }
    }
}
