#pragma once

#include <QString>
#include <optional>

namespace brx {
class AppModel;
struct Drafter;
} // namespace brx

namespace brx::ai {

// ---- The AI clients (ai/AIClients.cpp; the sorting engine in
// triage/TriageEngine.h). Each is built afresh every
// time one is needed, from the stored secrets, the settings, the pauses and
// the service session: a key saved or removed, a role changed or a pause
// starting counts from the next client on. Nothing is cached.

// The drafter that writes in the user's style: none without the user's
// agreement to share data. Its model is the user's own Anthropic key first,
// then the user's own OpenAI key, then the service's AI relay under the
// hosted-AI session; none when there is neither a key nor a session.
std::optional<Drafter> drafter(const AppModel& model);
// The sentence the drafter is given about the user's work, from the stored
// role; none for "other", no role, or a value that is no role.
std::optional<QString> workRoleSentence(const std::optional<QString>& role);

} // namespace brx::ai
