#pragma once

// The chat agent's tools over the colours of the labels the service puts in
// the user's Gmail: get_label_colors reads them, set_label_colors changes
// them. A change reaches the service at most once per call: its record that
// it may have gone is saved before the request leaves, and a connection that
// breaks after the request went is answered as a change that may have been
// made, read back from the service, never as one that failed. With sample
// data neither tool asks the service.

#include "agents/ToolServer.h"
#include "model/ModelParts.h"

#include <QPointer>
#include <QString>

namespace brx {
class AppModel;
}

namespace brx::sending {

// The key the record of a colour change that may have gone is kept under.
inline constexpr char kLabelColorsRecord[] = "gmail:labelColors";

// "Brenvix is showing sample data, so it leaves your Gmail labels alone."
QString labelColorsSampleDataText();
// The first sentence of the answer to a change whose answer was lost.
QString labelColorsMayHaveChangedText();

// Offers both tools, each holding the model weakly.
void offerLabelColorTools(ModelPointer model, MCPToolHandlers& offered);

} // namespace brx::sending
