import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// What the accounts page opens over itself: the setup sheet, the "Add an
// app" alert, and the disconnect and delete-all confirmations. Each is made
// and opens while the page's state says so; every answer goes back to the
// page.
Item {
    id: root
    required property AccountSettingsPage page
    readonly property var words: page.dialogWords

    Loader {
        active: root.page.setupShown >= 0 && root.page.setupGuide === null && root.page.gitHubSheet === null
                && root.page.sharingSheet === null
        sourceComponent: AccountDialog {
            parent: root
            shown: root.page.setupShown >= 0
            title: root.page.setupTitle
            message: root.page.setupText
            confirmText: root.page.setupAgree
            cancelText: root.page.setupClose
            onConfirmed: root.page.agreeAndClose()
            onCancelled: root.page.closeSetup()
        }
    }

    Loader {
        active: root.page.sharingSheet !== null
        sourceComponent: C.Popup {
            parent: root
            modal: true
            focus: true
            anchors.centerIn: parent
            padding: 0
            closePolicy: C.Popup.NoAutoClose
            visible: true
            background: Item {}
            contentItem: DataSharingSheetView {
                sheet: root.page.sharingSheet
                focus: true
            }
        }
    }

    Loader {
        active: root.page.gitHubSheet !== null
        sourceComponent: GitHubConnectSheet {
            parent: root
            sheet: root.page.gitHubSheet
        }
    }

    Loader {
        active: root.page.setupGuide !== null
        sourceComponent: SetupGuideSheet {
            parent: root
            guide: root.page.setupGuide
        }
    }

    Loader {
        active: root.page.alertShown
        sourceComponent: AccountDialog {
            parent: root
            shown: root.page.alertShown
            title: root.page.alertTitle
            message: root.page.alertMessage
            messageIsProblem: root.page.alertFailed
            hasField: true
            fieldText: root.page.addingConnector
            placeholder: root.page.alertPlaceholder
            confirmText: root.words[0]
            cancelText: root.words[1]
            onFieldEdited: (text) => root.page.addingConnector = text
            onConfirmed: root.page.connectTyped()
            onCancelled: root.page.cancelAdding()
        }
    }

    Loader {
        active: root.page.disconnectShown
        sourceComponent: AccountDialog {
            parent: root
            shown: root.page.disconnectShown
            title: root.page.disconnectTitle
            message: root.page.disconnectMessage
            confirmText: root.words[2]
            cancelText: root.words[1]
            destructive: true
            onConfirmed: root.page.confirmDisconnect()
            onCancelled: root.page.cancelDisconnect()
        }
    }

    Loader {
        active: root.page.deleteAllShown
        sourceComponent: AccountDialog {
            parent: root
            shown: root.page.deleteAllShown
            title: root.page.deleteAllTitle
            message: root.page.deleteAllMessage
            confirmText: root.page.deleteAllButton
            cancelText: root.words[1]
            destructive: true
            onConfirmed: root.page.confirmDeleteAll()
            onCancelled: root.page.cancelDeleteAll()
        }
    }
}
