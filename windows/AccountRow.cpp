/*
 * Works out what an account row shows: its state, the wording of a problem and the dot beside it.
 * A source's health becomes a Problem through sourceProblem, and problemState turns that into a
 * short line with the full text kept behind it. AccountRowLook takes the kind as a plain int and
 * keeps the matching face.
 */
#include "windows/AccountRow.h"

#include "foundation/APIError.h"
#include "list/ListNotices.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/Problems.h"
#include <optional>

namespace brx {

namespace {

// Removes every occurrence: "Sign in again in Settings → Accounts." becomes "Sign in again."
QString withoutSettingsPlace(QString text) {
    return text.remove(QStringLiteral(" in Settings → Accounts"));
}

} // namespace

windows::ConnectionState windows::connectionState(ConnectionState::Kind kind, const QString& text) {
    const QString shown = withoutSettingsPlace(text);
    return {kind, shown, shown};
}

windows::ConnectionState windows::problemState(const Problem& problem) {
    return {ConnectionState::Kind::problem, list::settingsProblemLine(problem.text),
            withoutSettingsPlace(problem.text)};
}

windows::ConnectionState windows::headlineOnly(ConnectionState state) {
    // The headline is taken from fullDetail because detail may already be shortened. Other kinds
    // pass through unchanged.
    if (state.kind == ConnectionState::Kind::problem)
        state.detail = list::problemHeadline(state.fullDetail);
    return state;
}

std::optional<Problem> windows::sourceProblem(const AppModel& model, const ErrorSource& source) {
    const auto& health = listState(model).health();
    const auto it = health.find(source);
    // A problem needs both a start time and a reason; a source with only one of them is reported
    // as having none.
    if (it == health.end() || !it->second.failingSince || !it->second.reason)
        return std::nullopt;
    return Problem{*it->second.reason, *it->second.failingSince};
}

windows::AccountRowFace windows::accountRowFace(ConnectionState::Kind kind) {
    switch (kind) {
    case ConnectionState::Kind::working:
        return {AccountRowFace::Dot::seaglass, false, 1, QStringLiteral("Working")};
    case ConnectionState::Kind::problem:
        return {AccountRowFace::Dot::dusk, true, 6, QStringLiteral("Needs attention")};
    case ConnectionState::Kind::waiting:
        return {AccountRowFace::Dot::ring, false, 1, QStringLiteral("Waiting to connect")};
    case ConnectionState::Kind::off:
        break;
    }
    // Outside the switch so that a value matching no case also gets the face for off.
    return {AccountRowFace::Dot::none, false, 1, QStringLiteral("Not connected")};
}

void windows::AccountRowLook::setKind(int kind) {
    // Numbers outside the enum, such as -1, become off. The test relies on off being the last
    // kind, so one added after it would be turned into off too.
    const auto next = kind >= 0 && kind <= int(ConnectionState::Kind::off) ? ConnectionState::Kind(kind)
                                                                            : ConnectionState::Kind::off;
    if (next == kind_)
        return;
    kind_ = next;
    // The face is replaced before the signal, so whoever handles changed reads the new one.
    face_ = accountRowFace(next);
    emit changed();
}

} // namespace brx
