#pragma once

// What the prep controls of a meeting or a person show: a lead element (the
// "Prepping in …" label while a prep runs, else the main button for the
// first agent offered), then one extra per further agent and "Edit prep
// steps…". Every text, symbol and choice is made here; the view only draws
// it and calls back.

#include "model/records/CodingAgent.h"
#include "model/records/PrepTarget.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::prep {

struct PrepControlsLook {
    struct Lead {
        // A label, not a button, while the prep runs in an agent.
        bool isLabel = false;
        QString text;
        QString symbol;
        QString help;
        // The main button's soft style, when something is open with them
        // (else the quiet one).
        bool soft = false;
        std::optional<CodingAgent> agent;
    };
    struct Extra {
        QString title;
        QString symbol;
        QString help;
        // The agent it starts; none for "Edit prep steps…".
        std::optional<CodingAgent> agent;
    };
    Lead lead;
    std::vector<Extra> extras;
};

// The help of an agent's action, naming what the brief is on.
QString prepAgentHelp(const PrepTarget& target, CodingAgent agent);

// The controls for `target`; `title` in place of "Prep with …" on the main
// button (never for copying).
PrepControlsLook prepControlsLook(const AppModel& model, const PrepTarget& target,
                                  const std::optional<QString>& title = std::nullopt);

// "Edit prep steps…": a person's editor is asked to open (true); a
// meeting's sheet is the caller's to show (false).
bool editPrepSteps(AppModel& model, const PrepTarget& target);

} // namespace brx::prep
