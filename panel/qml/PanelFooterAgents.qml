import QtQuick
import QtQuick.Templates as T
import Brenvix

// The agents at work in the panel's footer bar (PanelFooter.qml): the
// working pulse and the line, from the bar's model.
Row {
    id: agentsLine
    required property PanelFooterModel footer

    spacing: 5
    width: parent ? parent.width : 0
    WorkingPulse {
        id: pulse
        anchors.verticalCenter: parent.verticalCenter
        symbol: agentsLine.footer ? agentsLine.footer.agentsSymbol : ""
        color: Paper.sea
        font.pointSize: 9 * Theme.pointScale
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
    PanelFooterCaption {
        id: agentsText
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, agentsLine.width - pulse.width - agentsLine.spacing)
        text: agentsLine.footer ? agentsLine.footer.agentsLine : ""
        HoverHandler { id: agentsHover }
        T.ToolTip.visible: agentsHover.hovered
        T.ToolTip.text: agentsLine.footer ? agentsLine.footer.agentsHelp : ""
        T.ToolTip.delay: Theme.toolTipDelay
        Accessible.name: agentsLine.footer ? agentsLine.footer.agentsHelp : ""
    }
}
