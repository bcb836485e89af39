#pragma once

// The sentences shown after the user set up a coding agent's hooks: what the
// hook installer did, or why it left the agent's settings file alone.

#include "model/LoopEnums.h"

#include <QString>
#include <optional>

namespace brx {

// What the hook installer (agents/HookInstaller.h) reports: its outcome and
// its refusal.
struct HookInstaller {
    // The hooks were already there (nothing written), or were added; `backup`
    // is the path of the copy of the previous file kept beside it, absent
    // when there was no previous file.
    struct Outcome {
        enum class Kind { alreadySetUp, added };
        Kind kind = Kind::alreadySetUp;
        std::optional<QString> backup;

        static Outcome alreadySetUp() { return {Kind::alreadySetUp, std::nullopt}; }
        static Outcome added(std::optional<QString> backup) { return {Kind::added, std::move(backup)}; }
    };

    // Why the installer left the file alone or could not finish: a value of a
    // shape it doesn't recognise (`text` names it), a failed write (`text`
    // describes the failure), or a file that isn't plain JSON.
    struct Problem {
        enum class Kind { unexpectedShape, couldNotWrite, notJSON };
        Kind kind = Kind::notJSON;
        QString text;

        static Problem unexpectedShape(QString what) { return {Kind::unexpectedShape, std::move(what)}; }
        static Problem couldNotWrite(QString why) { return {Kind::couldNotWrite, std::move(why)}; }
        static Problem notJSON() { return {Kind::notJSON, {}}; }
    };
};

// The note after a set-up that worked, for `agent`: what was done, the trust
// step Codex still asks for (`needsTrust`), and a warning when the agent's own
// settings turn hooks off (`hooksTurnedOff`).
QString hookSetupSuccessText(LoopSource agent, const HookInstaller::Outcome& outcome, bool hooksTurnedOff,
                             bool needsTrust);

// The note after a set-up the installer refused or could not finish;
// `fileLabel` is the settings file's path as the user knows it ("~/...").
QString hookSetupProblemText(const HookInstaller::Problem& problem, const QString& fileLabel);

} // namespace brx
