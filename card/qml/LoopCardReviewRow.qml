import QtQuick
import Brenvix

// The row of a review request: open it where it lives.
LoopCardKindRow {}
