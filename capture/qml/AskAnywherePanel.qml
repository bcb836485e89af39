import QtQuick
import Brenvix

// The top-of-screen panel's one card: a content card (the where-you-are
// card, the meeting brief, the ask's card), drawn by the view the panel
// names, or the dictation's pill, rescue card or fix card, as the panel
// says. Without a panel the ask's own short card: "Ask Brenvix", then what
// is heard while listening, the answer sentence, or the person named (a
// click puts it away).
//   AskAnywherePanel { ask: <AskAnywhere>; panel: <AskAnywherePanel> }
Item {
    id: root
    required property var ask
    // Without a panel the ask's card shows.
    property var panel: null
    readonly property string card: panel ? panel.card : "ask"

    width: 440
    height: 180

    function loadContent() {
        if (root.panel && root.panel.content && root.panel.contentSource !== "")
            content.setSource(root.panel.contentSource, root.panel.contentProperties)
        else
            content.source = ""
    }
    Connections {
        target: root.panel
        function onCardChanged() { root.loadContent() }
    }
    Component.onCompleted: loadContent()

    Loader {
        id: content
        anchors.fill: parent
        onLoaded: root.contentSized()
    }
    Connections {
        target: content.item
        ignoreUnknownSignals: true
        function onImplicitWidthChanged() { root.contentSized() }
        function onImplicitHeightChanged() { root.contentSized() }
    }
    function contentSized() {
        if (content.item && content.item.implicitWidth > 0 && content.item.implicitHeight > 0)
            root.panel.contentSized(content.item.implicitWidth, content.item.implicitHeight)
    }
    Loader {
        active: root.card === "pill"
        anchors.horizontalCenter: parent.horizontalCenter
        sourceComponent: DictationPill { pill: root.panel.pill }
    }
    Loader {
        active: root.card === "rescue" && root.panel.rescue !== null
        sourceComponent: DictationRescueCard { card: root.panel.rescue }
    }
    Loader {
        active: root.card === "fix" && root.panel.fix !== null
        sourceComponent: DictationFixCard { card: root.panel.fix }
    }

    Rectangle {
        id: card
        visible: root.card === "ask" && !root.panel
        x: 8
        y: 4
        width: parent.width - 16
        height: Math.min(parent.height - 12, column.implicitHeight + 28)
        radius: 18
        color: Paper.card
        border.color: Paper.rule
        border.width: 1

        Column {
            id: column
            x: 18
            y: 14
            width: parent.width - 36
            spacing: 6

            Text {
                width: parent.width
                text: root.ask.title
                textFormat: Text.PlainText
                color: Paper.sea
                font.pointSize: 12 * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                visible: root.ask.showing === "listening"
                width: parent.width
                text: root.ask.heard.length > 0 ? root.ask.heard : root.ask.listeningWord
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideLeft
                color: root.ask.heard.length > 0 ? Paper.ink : Paper.inkSoft
                font.pointSize: 15 * Theme.pointScale
            }
            Text {
                visible: root.ask.showing === "said"
                width: parent.width
                text: root.ask.said
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
                color: Paper.ink
                font.pointSize: 15 * Theme.pointScale
            }
            Text {
                visible: root.ask.showing === "person"
                width: parent.width
                text: root.ask.personName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Paper.ink
                font.pointSize: 16 * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Repeater {
                model: root.ask.showing === "person" ? root.ask.personItems.concat(root.ask.personNotes) : []
                delegate: Text {
                    required property string modelData
                    width: column.width
                    text: modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Paper.inkSoft
                    font.pointSize: 13 * Theme.pointScale
                }
            }
        }

        MouseArea {
            anchors.fill: parent
            onClicked: root.ask.dismiss()
        }
    }
}
