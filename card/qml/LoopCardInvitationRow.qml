import QtQuick
import Brenvix

// The row of a calendar invitation: Accept, Maybe or Decline.
LoopCardKindRow {}
