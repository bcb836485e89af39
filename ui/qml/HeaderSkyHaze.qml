import QtQuick

// The haze behind a page header's words on the sky: clear `rise` points
// above the words, then `haze` down to the pane under them. Where the
// window's sky or its sun would take the words under 4.5:1, it darkens
// (or lightens) them just enough; clear where the bare sky reads.
Rectangle {
    id: root
    property color haze: "transparent"
    property real rise: 0
    // The top of the header's words, and the top of the pane under them.
    property real wordsTop: 0
    property real paneTop: 0

    visible: haze.a > 0
    y: Math.max(0, wordsTop - rise)
    height: Math.max(0, paneTop - y)
    Accessible.ignored: true
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.rgba(root.haze.r, root.haze.g, root.haze.b, 0) }
        GradientStop { position: Math.min(1, root.rise / Math.max(1, root.height)); color: root.haze }
        GradientStop { position: 1; color: root.haze }
    }
}
