#pragma once

// The pages of the first run, their order on screen, and which of them a run
// shows.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brx::windows {

// The stored number of a page is its position here (Preferences::onboardingStep).
enum class OnboardingPage { welcome, name, role, places, inbox, sample, voice, connect, people, day, notes, home, ready,
                            midday, firstCard };

enum class InboxVolume { handful, dozens, hundreds };

// welcome, name, role, places, inbox, sample, voice, connect, people,
// firstCard, day, notes, midday, home, ready.
const std::vector<OnboardingPage>& displayOrder();
// The page's place in the display order: "before" and "after" compare these.
int displayPosition(OnboardingPage page);
// The case name ("welcome", "firstCard"): what usage events and the views name.
QString pageName(OnboardingPage page);
std::optional<OnboardingPage> pageNamed(const QString& name);
// A stored number: 0 to 14 is a page, anything else none.
std::optional<OnboardingPage> pageFromNumber(qint64 number);

struct ShownPagesInputs {
    QStringList picked;
    bool glassSea = true;
    // The service reads the user's Gmail (Preferences::serverGmail not empty).
    bool serverReadsGmail = false;
    bool quickFirstRun = false;
};
std::vector<OnboardingPage> shownPages(const ShownPagesInputs& inputs);
OnboardingPage nearestShownPage(OnboardingPage page, const std::vector<OnboardingPage>& shown);

} // namespace brx::windows
