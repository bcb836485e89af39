/*
 * Works out the words, symbols and choices of the prep controls, so that the view has only to draw
 * them. prepControlsLook asks preppingIn whether a prep runs and prepAgents which agents are on
 * offer, then fills one lead and a list of extras, with prepAgentHelp explaining each agent's
 * action. The look is built anew from the model on every call and nothing is kept here;
 * editPrepSteps is the one function that writes, to the day state.
 */
#include "people/PrepControls.h"

#include "foundation/APIError.h"
#include "model/DayState.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "model/records/FirstName.h"
#include "people/Prep.h"
#include "people/PrepStart.h"
#include <optional>
#include <vector>

namespace brx {

namespace {

QString agentName(CodingAgent agent) { return codingAgentName(agent, QStringLiteral("Copy brief")); }

} // namespace

QString prep::prepAgentHelp(const PrepTarget& target, CodingAgent agent) {
    // A person with a domain stands for a whole company, hence "everyone at"; one without is
    // called by first name, with the address passed along in case the name is of no use.
    QString what;
    if (target.kind == PrepTarget::Kind::meeting)
        what = QStringLiteral("this meeting");
    else if (target.person && target.person->domain)
        what = QStringLiteral("everyone at ") + target.person->name;
    else if (target.person)
        what = firstName(target.person->name, target.person->email.value_or(QString()));
    if (agent == CodingAgent::copy)
        return QStringLiteral("Copy a brief on ") + what +
               QStringLiteral(" (what's owed both ways, where things stand, shared files) to paste into any agent");
    return QStringLiteral("Open ") + agentName(agent) + QStringLiteral(" with a brief on ") + what +
           QStringLiteral(" typed: it reads deeper and proposes what to do. Nothing runs until you ") +
           (agent == CodingAgent::claudeCode ? QStringLiteral("press Return there") : QStringLiteral("send it there"));
}

prep::PrepControlsLook prep::prepControlsLook(const AppModel& model, const PrepTarget& target,
                                              const std::optional<QString>& title) {
    const std::optional<LoopSource> running = preppingIn(model, target);
    const std::vector<CodingAgent> agents = prepAgents(model);
    PrepControlsLook look;
    if (running) {
        look.lead.isLabel = true;
        look.lead.text = QStringLiteral("Prepping in ") + sourceDisplayName(*running);
        look.lead.symbol = QStringLiteral("terminal");
    } else {
        // front() needs a list that is not empty: prepAgents ends every list with copy, so with no
        // agent installed the lead becomes "Copy brief".
        const CodingAgent first = agents.front();
        look.lead.agent = first;
        if (first == CodingAgent::copy) {
            look.lead.text = QStringLiteral("Copy brief");
            look.lead.symbol = QStringLiteral("doc.on.doc");
        } else {
            look.lead.text = title ? *title : QStringLiteral("Prep with ") + agentName(first);
            look.lead.symbol = QStringLiteral("sparkles");
        }
        look.lead.help = prepAgentHelp(target, first);
        look.lead.soft = hasOpenThings(model, target);
    }
    // While a prep runs the lead is a label that starts nothing, so the extras begin at index 0;
    // otherwise the main button already covers that agent. Codex, Cursor and copy give three
    // extras while running and two when not.
    for (std::size_t i = running ? 0 : 1; i < agents.size(); ++i) {
        const CodingAgent agent = agents[i];
        const QString title = agent == CodingAgent::copy
                                  ? QStringLiteral("Copy brief")
                                  : (running ? QStringLiteral("Prep again with ") : QStringLiteral("Prep with ")) +
                                        agentName(agent);
        // The title is also how PrepControlsModel::runExtra finds the extra again, so no two may
        // be alike.
        look.extras.push_back({title, codingAgentSymbol(agent), prepAgentHelp(target, agent), agent});
    }
    // Having no agent is what marks this entry as the one that edits steps.
    look.extras.push_back({QStringLiteral("Edit prep steps…"), QStringLiteral("list.bullet"),
                           QStringLiteral("Your own steps for prepping with them, in every brief"), std::nullopt});
    return look;
}

bool prep::editPrepSteps(AppModel& model, const PrepTarget& target) {
    // False means nothing was opened here, which PrepControlsModel::runExtra takes as its cue to
    // show a sheet.
    if (target.kind != PrepTarget::Kind::person || !target.person) return false;
    dayState(model).setPrepStepsEditing(target.person->key());
    return true;
}

} // namespace brx
