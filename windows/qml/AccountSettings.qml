import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The accounts page: the service account row with its controls, the
// account's details while signed in, and the sync line under them. What it
// shows and decides comes from `page`.
Item {
    id: root
    required property SettingsView view
    property AccountSettingsPage page: null
    property BrenvixAccountDetails accountDetails: null

    Flickable {
        anchors.fill: parent
        anchors.margins: root.view.margin
        contentHeight: pageLoader.implicitHeight
        clip: true

        Loader {
            id: pageLoader
            width: parent.width
            active: root.page !== null
            sourceComponent: pageGroup
        }
    }

    Component {
        id: pageGroup
        Column {
            id: group
            spacing: root.page.rowSpacing

            AccountRow {
                id: serviceRow
                width: group.width
                symbol: root.page.serviceSymbol
                tint: Paper.sea
                title: root.page.serviceTitle
                kind: root.page.serviceKind
                detail: root.page.serviceDetail
                fullDetail: root.page.serviceFullDetail

                KitButton {
                    visible: (root.page.controls === 1 || root.page.controls === 3)
                    text: root.page.controlTitle
                    help: root.page.controlHelp
                    onClicked: root.page.controls === 1 ? root.page.signOut() : root.page.signIn()
                }
                Text {
                    visible: root.page.controls === 2
                    width: Math.min(implicitWidth, 220)
                    text: root.page.controlCaption
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.secondary
                    font.pixelSize: Theme.captionSize
                }
                KitButton {
                    id: menuButton
                    visible: root.page.controls === 4
                    text: root.page.controlTitle
                    help: root.page.controlHelp
                    onClicked: signInMenu.popup(menuButton, 0, menuButton.height)

                    C.Menu {
                        id: signInMenu
                        C.MenuItem {
                            enabled: false
                            contentItem: Text {
                                text: root.page.menuHeading
                                textFormat: Text.PlainText
                                color: Theme.secondary
                                font.pixelSize: Theme.captionSize
                            }
                        }
                        Repeater {
                            model: root.page.menuAddresses
                            delegate: C.MenuItem {
                                required property string modelData
                                contentItem: Text {
                                    text: modelData
                                    textFormat: Text.PlainText
                                    color: Theme.primary
                                    font.pixelSize: Theme.bodySize
                                }
                                onTriggered: root.page.signInWith(modelData)
                            }
                        }
                        C.MenuItem {
                            contentItem: Text {
                                text: root.page.anotherAccount
                                textFormat: Text.PlainText
                                color: Theme.primary
                                font.pixelSize: Theme.bodySize
                            }
                            onTriggered: root.page.signIn()
                        }
                    }
                }
            }

            Loader {
                active: root.accountDetails !== null && root.page.signedIn
                visible: active
                width: group.width
                sourceComponent: AccountSection { details: root.accountDetails }
            }

            SyncProblemLine {
                width: group.width
                visible: root.page.syncProblem.shown
                line: root.page.syncProblem
            }

            // Your phone: after the other apps, before your data.
            YourPhone {
                width: group.width
                view: root.view
            }
        }
    }
}
