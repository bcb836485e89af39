import QtQuick
import Brenvix

// Who a sample card is from and what it is about: the sender's face (its
// source's logo in the glass look), the name and the title on one line. `metrics`: the page's layout numbers
// (faceSize, faceGap, nameSize, titleSize).
Row {
    id: root

    property string counterpart
    property string title
    property string symbol
    property string logo
    property bool logoInk: false
    property var metrics: ({})

    spacing: metrics.faceGap

    TourFace {
        id: face
        anchors.verticalCenter: parent.verticalCenter
        name: root.counterpart
        symbol: root.symbol
        logo: root.logo
        logoInk: root.logoInk
        size: root.metrics.faceSize
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - face.width - root.spacing
        spacing: 1
        Text {
            width: parent.width
            text: root.counterpart
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Paper.ink
            font.pointSize: root.metrics.nameSize * Theme.pointScale
            font.weight: Font.DemiBold
        }
        Text {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: Theme.inkSecondary
            font.pointSize: root.metrics.titleSize * Theme.pointScale
        }
    }
}
