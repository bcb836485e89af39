import QtQuick
import Brenvix

// The settings window: the row of tabs, and under it the page of the tab
// shown, in a frame of exactly its size, centred. The window takes the
// page's size. What it shows and decides comes from `view`.
Window {
    id: root
    required property WindowScene scene
    required property SettingsView view
    property BrenvixAccountDetails accountDetails: null
    property AccountSettingsPage accountsPage: null

    title: scene.title
    color: Theme.windowPaper
    width: view.windowWidth
    height: view.windowHeight

    // Live drawing inside runs only while the window is in use.
    WindowWatch {}

    Row {
        id: tabRow
        anchors.horizontalCenter: parent.horizontalCenter
        height: root.view.tabBarHeight

        Repeater {
            model: root.view.tabs
            delegate: Rectangle {
                id: tab
                required property var modelData
                required property int index
                readonly property bool current: index === root.view.currentIndex

                width: root.view.tabWidth
                height: tabRow.height
                radius: 6
                color: current ? Theme.hoverWash : "transparent"
                border.width: activeFocus ? 1 : 0
                border.color: Theme.secondary
                activeFocusOnTab: true
                Keys.onSpacePressed: root.view.choose(index)
                Keys.onReturnPressed: root.view.choose(index)
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.title
                Accessible.selected: current

                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    Text {
                        text: tab.modelData.glyph
                        textFormat: Text.PlainText
                        color: tab.current ? Theme.primary : Theme.secondary
                        font.pixelSize: Theme.bodySize
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: tab.modelData.title
                        textFormat: Text.PlainText
                        color: tab.current ? Theme.primary : Theme.secondary
                        font.pixelSize: Theme.bodySize
                        font.bold: tab.current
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

    Rectangle {
        y: root.view.tabBarHeight - 1
        width: parent.width
        height: 1
        color: Theme.hairline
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
