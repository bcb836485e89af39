import QtQuick
import Brenvix

// The simple look's settings window: its four tabs as one segmented row,
// the raised segment gliding to the tab shown, and under it the page of that
// tab in a frame of exactly its size, centred. The window takes the page's
// size. The pages are the full look's own; what it shows and decides comes
// from `view`.
Window {
    id: root
    required property WindowScene scene
    required property SimpleSettingsView view
    property BrenvixAccountDetails accountDetails: null
    property AccountSettingsPage accountsPage: null

    title: scene.title
    color: Theme.windowPaper
    width: view.windowWidth
    height: view.windowHeight

    // Live drawing inside runs only while the window is in use.
    WindowWatch {}

    Rectangle {
        id: segments
        anchors.horizontalCenter: parent.horizontalCenter
        y: (root.view.tabBarHeight - height) / 2
        width: root.view.tabs.length * root.view.tabWidth + 2 * root.view.segmentPadding
        height: root.view.segmentHeight
        radius: height / 2
        color: Theme.subtleFill

        // The raised segment under the tab shown.
        Rectangle {
            x: root.view.segmentPadding + root.view.currentIndex * root.view.tabWidth
            y: root.view.segmentPadding
            width: root.view.tabWidth
            height: parent.height - 2 * root.view.segmentPadding
            radius: height / 2
            color: Theme.windowPaper
            border.width: 1
            border.color: Theme.hairline
            Behavior on x {
                NumberAnimation {
                    duration: Appearance.reduceMotion ? 0 : Theme.changeDuration
                    easing.type: Theme.changeEasing
                }
            }
        }

        Row {
            x: root.view.segmentPadding
            height: parent.height

            Repeater {
                model: root.view.tabs
                delegate: Item {
                    id: tab
                    required property var modelData
                    required property int index
                    readonly property bool current: index === root.view.currentIndex

                    width: root.view.tabWidth
                    height: segments.height
                    activeFocusOnTab: true
                    Keys.onSpacePressed: root.view.choose(index)
                    Keys.onReturnPressed: root.view.choose(index)
                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData.title
                    Accessible.selected: current

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 1
                        radius: height / 2
                        color: "transparent"
                        border.width: tab.activeFocus ? 1 : 0
                        border.color: Theme.secondary
                    }
                    Row {
                        anchors.centerIn: parent
                        spacing: 5
                        Text {
                            text: tab.modelData.glyph
                            textFormat: Text.PlainText
                            color: tab.current ? Theme.primary : Theme.secondary
                            font.pixelSize: Theme.captionSize
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            text: tab.modelData.title
                            textFormat: Text.PlainText
                            color: tab.current ? Theme.primary : Theme.secondary
                            font.pixelSize: Theme.bodySize
                            font.weight: tab.current ? Font.DemiBold : Font.Normal
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.view.choose(tab.index)
                    }
                }
            }
        }
    }

    Component {
        id: general
        GeneralSettings { view: root.view }
    }
    Component {
        id: accounts
        AccountSettings {
            view: root.view
            page: root.accountsPage
            accountDetails: root.accountDetails
        }
    }
    Component {
        id: agents
        AgentSettings { view: root.view }
    }
    Component {
        id: advanced
        AdvancedSettings { view: root.view }
    }

    // The page the chosen tab names, made again whenever the tab changes.
    Loader {
        y: root.view.tabBarHeight
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.view.pageWidth
        height: root.view.pageHeight
        sourceComponent: ({ GeneralSettings: general, AccountSettings: accounts, AgentSettings: agents,
                            AdvancedSettings: advanced })[root.view.currentPage] || null
    }
}
