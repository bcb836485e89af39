import QtQuick

// One entry of the widget: the background of its look, the content over it,
// and a click anywhere outside a row opening the app.
Item {
    id: entryView
    required property var entry
    signal opened(string link)
    width: entry.width
    height: entry.height

    Loader {
        anchors.fill: parent
        sourceComponent: entryView.entry.glass ? glassSky : plainSky
    }
    Component { id: plainSky; WidgetSky { entry: entryView.entry } }
    Component { id: glassSky; GlassWidgetSky { entry: entryView.entry } }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        // All of the widget opens the app.
        cursorShape: Qt.PointingHandCursor
        onClicked: entryView.opened(entryView.entry.openLink)
    }
    Loader {
        anchors.fill: parent
        anchors.margins: entryView.entry.m.padding
        sourceComponent: entryView.entry.glass ? glassContent : plainContent
    }
    Component { id: plainContent; UpNextView { entry: entryView.entry; onOpened: link => entryView.opened(link) } }
    Component { id: glassContent; GlassUpNextView { entry: entryView.entry; onOpened: link => entryView.opened(link) } }
}
