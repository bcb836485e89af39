import QtQuick
import Brenvix

// The Advanced settings' "Chat" section: the switch that lets Antigravity
// be used in chat at all, and what that means.
Column {
    id: root

    property var appModel: null
    property ChatAgentsSection section: ChatAgentsSection { appModel: root.appModel }

    spacing: 6
    Text {
        text: root.section.header
        textFormat: Text.PlainText
        color: Theme.primary
        font.pointSize: Theme.bodySize * Theme.pointScale
        font.bold: true
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Column {
        width: root.width
        spacing: root.section.spacing
        ModelSwitch {
            width: parent.width
            on: root.section.offersAntigravity
            title: root.section.switchTitle
            help: root.section.switchHelp
            onFlipped: on => root.section.setOffersAntigravity(on)
        }
        Text {
            width: parent.width
            text: root.section.explanation
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.secondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }
}
