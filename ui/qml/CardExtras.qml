import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A card's extra actions in the width it has: one inline, or the settling
// one inline and the rest behind "More", or everything behind "More"
// (CardExtrasLayout chooses). A pick comes back through `triggered`.
Item {
    id: root

    // Maps with "title", "symbol", "help" and "choices" (titles).
    property var extras: []
    signal triggered(string title, string choice)

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(row.implicitHeight, 26)

    CardExtrasLayout {
        id: layout
        extras: root.extras
        offeredWidth: root.width
        controlWidth: measure.implicitWidth
        onTriggered: (title, choice) => root.triggered(title, choice)
    }

    // The control of the extra that may stand on its own, measured unseen.
    ExtraControl {
        id: measure
        visible: false
        extra: layout.candidateControl >= 0 ? root.extras[layout.candidateControl] : null
    }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        ExtraControl {
            visible: layout.control >= 0
            extra: layout.control >= 0 ? root.extras[layout.control] : null
            onChosen: (title, choice) => layout.run(title, choice)
        }
        MoreMenuButton {
            visible: layout.menu.length > 0
            extras: layout.menu
            help: layout.moreHelp
            name: layout.moreLabel
            onChosen: (title, choice) => layout.run(title, choice)
        }
    }

    component ExtraControl: QuietButton {
        id: control
        property var extra: null
        signal chosen(string title, string choice)
        text: extra ? extra.title : ""
        help: extra ? extra.help || "" : ""
        readonly property var choices: extra ? extra.choices || [] : []
        onClicked: choices.length > 0 ? choiceMenu.popup() : control.chosen(text, "")
        C.Menu {
            id: choiceMenu
            Instantiator {
                model: control.choices
                delegate: C.MenuItem {
                    required property var modelData
                    text: modelData
                    onTriggered: control.chosen(control.text, modelData)
                }
                onObjectAdded: (index, object) => choiceMenu.insertItem(index, object)
                onObjectRemoved: (index, object) => choiceMenu.removeItem(object)
            }
        }
    }
}
