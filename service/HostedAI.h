#pragma once

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// The session token for the service's AI relay: none while the user has an
// own OpenAI key, while the organisation turns hosted AI off, or without a
// stored session (service/HostedAI.cpp).
std::optional<QString> hostedAISessionToken(const AppModel& model);

} // namespace brx::service
