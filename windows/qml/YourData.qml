import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The "Your data" group of the accounts page: sharing usage, exporting all
// data to a file, deleting all data; under it, why the last delete failed.
Column {
    id: root
    required property AccountSettingsPage page
    spacing: page.rowSpacing

    Text {
        width: root.width
        topPadding: 8
        text: root.page.groupTitles[4]
        textFormat: Text.PlainText
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    // The model may refuse: the switch follows `sharesUsage` again.
    ModelSwitch {
        width: root.width
        on: root.page.sharesUsage
        title: root.page.usageTitle
        caption: root.page.usageCaption
        help: root.page.usageHelp
        onFlipped: (on) => root.page.setShareUsage(on)
    }

    Item {
        width: root.width
        height: Math.max(exportTexts.implicitHeight, exportButton.implicitHeight)
        Column {
            id: exportTexts
            width: parent.width - exportButton.width - 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Text {
                text: root.page.exportTitle
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: Theme.bodySize * Theme.pointScale
            }
            Text {
                width: parent.width
                text: root.page.exportCaption
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.secondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }
        KitButton {
            id: exportButton
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            kitStyle: KitLook.Soft
            tint: Theme.inkSecondary
            text: root.page.exportButton
            help: root.page.exportHelp
            enabled: !root.page.exporting
            onClicked: root.page.chooseExport()
        }
    }

    Item {
        width: root.width
        height: Math.max(deleteTexts.implicitHeight, deleteButton.implicitHeight)
        Column {
            id: deleteTexts
            width: parent.width - deleteButton.width - 12 - (busy.visible ? busy.width + 12 : 0)
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Text {
                text: root.page.deleteTitle
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: Theme.bodySize * Theme.pointScale
            }
            Text {
                width: parent.width
                text: root.page.deleteCaption
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.secondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }
        C.BusyIndicator {
            id: busy
            visible: root.page.deletingAll
            running: visible
            width: 18
            height: 18
            anchors.right: deleteButton.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
        }
        KitButton {
            id: deleteButton
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            kitStyle: KitLook.Soft
            tint: Paper.coral
            enabled: !root.page.deletingAll
            text: root.page.deleteButton
            help: root.page.deleteHelp
            onClicked: root.page.askDeleteAll()
        }
    }

    Text {
        visible: text !== ""
        width: root.width
        text: root.page.deleteProblem
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Paper.coral
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
}
