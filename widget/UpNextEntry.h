#pragma once

// What the widget's entry view binds to: for one snapshot, one size and one
// moment, the look (plain or glass), its background, every text, colour and
// link of it, and the layout numbers the view is drawn with. The view is a
// drawing of this map; it reads no clock and decides nothing.

#include "foundation/Timestamp.h"
#include "model/records/WidgetSnapshot.h"
#include "ui/Paper.h"
#include "ui/Sky.h"
#include "widget/UpNextLines.h"

#include <QSize>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace brx::widget {

// The window's size of each family, in points.
QSize familySize(Family family);
// The family a name gives ("small", "medium", "large").
std::optional<Family> familyNamed(const QString& name);
QString familyName(Family family);

// The character that stands for a symbol of the file ("envelope",
// "calendar", ...); a dot for one the widget does not know.
QString symbolGlyph(const QString& symbol);

// The link a click anywhere outside a row opens.
inline constexpr const char* kOpenLink = "brenvix://open";

// The entry view's map. `look` gives the plain look's scheme and contrast
// (the glass look takes its scheme from the sky, its contrast from `look`).
QVariantMap entryModel(const WidgetSnapshot& snapshot, Family family, Timestamp now, bool linksRows,
                       const Paper::Look& look, const Sky::Place& place);

} // namespace brx::widget
