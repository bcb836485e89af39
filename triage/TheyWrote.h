#pragma once

// Cards that came back because their person wrote, told to the user: one
// plain notification for a single card, one group notification when several
// come back within a minute of each other.

#include <QString>
#include <vector>

namespace brx {

class AppModel;

namespace triage {

// One card that came back because its person wrote: the card's id, the
// writer's name, and the title and body of its plain notification.
struct TheyWroteNote {
    QString card;
    QString writer;
    QString title;
    QString body;
};

// A group stays open this long after it last grew.
inline constexpr double kTheyWroteWindowSeconds = 60;

// Grows the model's current group (or starts a fresh one) with the notes'
// cards and tells the user: a single card straight under its own id, several
// under the group's "they-wrote:" id, which stays the same while the group
// grows. Cards closed or gone since fall out of the group. Nothing for no
// notes; a muted kind still records the group.
void notifyTheyWrote(AppModel& model, const std::vector<TheyWroteNote>& notes);

// The title and body of a group notification: the writer with the most cards
// (the earliest on a tie) leads the title, the non-empty asks make the body.
struct TheyWroteText {
    QString title;
    QString body;
    friend bool operator==(const TheyWroteText&, const TheyWroteText&) = default;
};
TheyWroteText theyWroteText(const std::vector<QString>& writers, const std::vector<QString>& asks);

} // namespace triage
} // namespace brx
