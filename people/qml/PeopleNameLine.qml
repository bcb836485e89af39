import QtQuick
import Brenvix

// A person's name on one line with their company after it, on one baseline.
// The name gives way last: the company is cut first. A name that holds an
// address is cut in the middle, keeping its start and its domain.
Item {
    id: root

    property string name
    property string company
    property bool elideMiddle: false
    // Glass text steps of the name and of the company.
    property int nameType: 6
    property int companyType: 3
    property color companyColor: Paper.inkSoft
    property real spacing: 7

    implicitWidth: nameText.implicitWidth + (companyText.visible ? spacing + companyText.implicitWidth : 0)
    implicitHeight: nameText.implicitHeight

    Text {
        id: nameText
        width: Math.min(implicitWidth, root.width)
        text: root.name
        textFormat: Text.PlainText
        elide: root.elideMiddle ? Text.ElideMiddle : Text.ElideRight
        maximumLineCount: 1
        color: Paper.ink
        font: Theme.glassFont(root.nameType, Font.DemiBold, -1, Theme.typeSize)
    }
    Text {
        id: companyText
        visible: root.company !== "" && width > 0
        x: nameText.width + root.spacing
        width: Math.max(0, Math.min(implicitWidth, root.width - x))
        anchors.baseline: nameText.baseline
        text: root.company
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: root.companyColor
        font: Theme.glassFont(root.companyType, -1, -1, Theme.typeSize)
    }
}
