import QtQuick
import Brenvix

// The footer bar's button that opens the main window (PanelFooter.qml).
QuietButton {
    id: button
    required property PanelFooterModel footer

    text: button.footer ? button.footer.openWindowTitle : ""
    help: button.footer ? button.footer.openWindowHelp : ""
    tint: Paper.sea
    onClicked: button.footer.openMainWindow()
}
