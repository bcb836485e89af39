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
        NotebookRecapLater {
            view: root.view
        }
        C.MenuItem {
            objectName: "recapPutAway"
            text: root.view.putAwayWord
            onTriggered: root.view.putAway()
        }
    }
}
