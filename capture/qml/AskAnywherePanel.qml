import QtQuick
import Brenvix

// The top-of-screen panel's one card: a content card (the where-you-are
// card, the meeting brief, the ask's card), drawn by the view the panel
// names, or the dictation's pill, rescue card or fix card, as the panel
// says.
//   AskAnywherePanel { panel: <AskAnywherePanel> }
Item {
    id: root
    required property var panel
    readonly property string card: panel.card

    width: 440
    height: 180

    function loadContent() {
        if (root.panel.content && root.panel.contentSource !== "")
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
    // The dictation's cards tell the panel their own size too.
    Loader {
        id: dictation
        anchors.horizontalCenter: root.card === "pill" ? parent.horizontalCenter : undefined
        sourceComponent: root.card === "pill" ? pillCard
                       : root.card === "rescue" && root.panel.rescue !== null ? rescueCard
                       : root.card === "fix" && root.panel.fix !== null ? fixCard : null
        onLoaded: root.dictationSized()
    }
    Connections {
        target: dictation.item
        ignoreUnknownSignals: true
        function onImplicitWidthChanged() { root.dictationSized() }
        function onImplicitHeightChanged() { root.dictationSized() }
    }
    function dictationSized() {
        if (dictation.item && dictation.item.implicitWidth > 0 && dictation.item.implicitHeight > 0)
            root.panel.contentSized(dictation.item.implicitWidth, dictation.item.implicitHeight)
    }
    Component {
        id: pillCard
        DictationPill { pill: root.panel.pill }
    }
    Component {
        id: rescueCard
        DictationRescueCard { card: root.panel.rescue; dark: root.panel.chromeDark; opaque: root.panel.opaque }
    }
    Component {
        id: fixCard
        DictationFixCard { card: root.panel.fix; dark: root.panel.chromeDark; opaque: root.panel.opaque }
    }
}
