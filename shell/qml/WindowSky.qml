import QtQuick
import Brenvix

// Placeholder of the sky behind the main window without the glass look;
// made with no arguments.
Rectangle {
    gradient: Gradient {
        GradientStop { position: 0; color: Paper.seaWash }
        GradientStop { position: 1; color: Paper.listOpaqueSurface }
    }
}
