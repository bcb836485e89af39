#pragma once

// The fixed choice behind the first run's connect buttons: which setup sheet
// each opens.

#include "model/records/SetupSheet.h"

namespace brx::windows {

// The connect page's controls that open a setup sheet.
enum class ConnectControl { connectButton, googleRow, slackRow, githubRow, linearRow };

// The sheet a connect control opens.
SetupSheet setupSheetFor(ConnectControl control);

} // namespace brx::windows
