#pragma once

// A glance at a card a coding agent raised (a permission request, a
// question, a finished turn): the folder it works in, the task of the user's
// list it works on, what is risky about the ask, the files it touched, the
// notes of its last turn and the tests that failed there. Worked out from the
// model's cards each time; nothing is stored.

#include "foundation/Codec.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

struct AgentGlance {
    struct Note {
        QString text;
        bool pressing = false; // asks for attention
        friend bool operator==(const Note&, const Note&) = default;
    };
    // The last path component of the agent's working folder; none when the
    // card's short ask line already ends with " in " and that name.
    std::optional<QString> place;
    // What the agent works on for the user, from the promise card of the same
    // session.
    std::optional<QString> task;
    // The reasons to look first, joined with ", ".
    std::optional<QString> risk;
    // Files the agent changed, or was allowed to change.
    TextList files;
    // Lines about the agent's last turn (a finished turn only).
    std::vector<Note> notes;
    // Tests that failed in the last turn (a finished turn only).
    TextList failingTests;
    friend bool operator==(const AgentGlance&, const AgentGlance&) = default;
};

// The glance of a coding agent's card (hand-offs aside) with an agent
// reference; none for any other card.
std::optional<AgentGlance> agentGlance(const AppModel& model, const Loop& loop);

// The glance's lines as a card shows them, in order: the place ("in " and
// the folder), the task, the risk, the turn's notes, the files, the failing
// tests. `pressing` lines ask for attention (the risk, a pressing note, the
// failing tests).
struct AgentGlanceLine {
    QString text;
    bool pressing = false;
    friend bool operator==(const AgentGlanceLine&, const AgentGlanceLine&) = default;
};
std::vector<AgentGlanceLine> agentGlanceLines(const AgentGlance& glance);

// The glance of one card, kept up to date with the model's cards.
//   AgentGlanceView { glance: <AgentGlanceModel> }   // agents/qml/AgentGlanceView.qml
class AgentGlanceModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the view that shows the card")

    // Maps with "text" and "pressing".
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing CONSTANT)

  public:
    AgentGlanceModel(AppModel& model, QString cardId, QObject* parent = nullptr);

    QVariantList lines() const;
    static double spacing() { return 3; }

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    QString cardId_;
    std::vector<AgentGlanceLine> lines_;
};

} // namespace brx
