import QtQuick
import Brenvix

// The row of a reminder: Done once it is raised.
LoopCardKindRow {}
