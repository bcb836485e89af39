import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The recap card's pill and its entries of the pane's More menu for a
// notebook bar: the pill opens the card; the menu puts it off ("Later") or
// skips it. Its words come from its view.
Row {
    id: root
    required property RecapActionsView view
    property string moreWord

    visible: root.view.shown
    spacing: root.view.spacing

    InkPill {
        objectName: "recapFollowUp"
        text: root.view.followUpWord
        symbol: root.view.followUpSymbol
        onClicked: root.view.openRecap()
    }
    NotebookMore {
        objectName: "recapMore"
        label: root.moreWord
        C.Menu {
            id: later
            objectName: "recapLater"
            title: root.view.laterWord
            Instantiator {
                model: root.view.later
                delegate: C.MenuItem {
                    id: entry
                    required property var modelData
                    required property int index
                    text: modelData.title
                    contentItem: Row {
                        spacing: root.view.spacing
                        Text {
                            text: entry.modelData.title
                            textFormat: Text.PlainText
                            color: Paper.ink
                            font: entry.font
                        }
                        Text {
                            text: entry.modelData.when
                            textFormat: Text.PlainText
                            color: Paper.inkSoft
                            font: entry.font
                        }
                    }
                    onTriggered: root.view.putOff(index)
                }
                onObjectAdded: (index, object) => later.insertItem(index, object)
                onObjectRemoved: (index, object) => later.removeItem(object)
            }
        }
        C.MenuItem {
            objectName: "recapPutAway"
            text: root.view.putAwayWord
            onTriggered: root.view.putAway()
        }
    }
}
