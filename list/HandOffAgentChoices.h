#pragma once

// The coding agents an item can be handed to, as the hand-off picker offers
// them after its people, on the list card and in the item panel alike: one
// button per agent that can take the open item, in the order the agents are
// offered; a press hands the item to that agent.
//   ItemAgentChoices { view: <HandOffAgentChoicesView> }   // itempanel/qml/ItemAgentChoices.qml

#include "model/records/CodingAgent.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace list {

struct HandOffAgentChoice {
    CodingAgent agent = CodingAgent::claudeCode;
    QString title;
    QString symbol;
    QString help;
    friend bool operator==(const HandOffAgentChoice&, const HandOffAgentChoice&) = default;
};

// The choices for `loop`: none unless it is open and an agent can take it.
std::vector<HandOffAgentChoice> handOffAgentChoices(const AppModel& model, const Loop& loop);
// Each choice as {title, symbol, help}.
QVariantList handOffAgentChoiceMaps(const std::vector<HandOffAgentChoice>& choices);
// What handing the item to `agent` does.
QString handOffAgentHelp(CodingAgent agent);
// `agent` is still among the choices of the item as it stands now.
bool offersHandOffAgent(const AppModel& model, const Loop& loop, CodingAgent agent);

} // namespace list

// The choices of one item for the list card's hand-off picker.
class HandOffAgentChoicesView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the card of one item")
    // Each choice: {title, symbol, help}; empty when no agent can take the item.
    Q_PROPERTY(QVariantList agentChoices READ agentChoices NOTIFY changed)
    Q_PROPERTY(bool offersAgents READ offersAgents NOTIFY changed)
    // Layout: the buttons' spacing, kind and size (CapsuleLook's).
    Q_PROPERTY(double choicesSpacing READ choicesSpacing CONSTANT)
    Q_PROPERTY(int choiceKind READ choiceKind CONSTANT)
    Q_PROPERTY(int buttonSize READ buttonSize CONSTANT)

  public:
    // `motion`, when given, is asked before a choice is sent: the card's
    // layout then moves as it does for its other choices.
    HandOffAgentChoicesView(AppModel& model, QString loopId, std::function<void()> motion = {},
                            QObject* parent = nullptr);

    QVariantList agentChoices() const { return list::handOffAgentChoiceMaps(choices_); }
    bool offersAgents() const { return !choices_.empty(); }
    static double choicesSpacing() { return 6; }
    static int choiceKind();
    static int buttonSize();

    // The choice `index` as it was drawn, while the picker is open and the
    // item still offers it: the item goes to that agent, with the card's
    // motion.
    Q_INVOKABLE void chooseAgent(int index);

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    QString loopId_;
    std::function<void()> motion_;
    std::vector<list::HandOffAgentChoice> choices_;
};

} // namespace brx
