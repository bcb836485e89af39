#pragma once

#include "foundation/Url.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The Gmail compose link of the investor update `id`, after copying its text
// (triage/StandIns.cpp).
std::optional<Url> updateComposeLink(AppModel& model, const QString& id);

} // namespace brx::triage
