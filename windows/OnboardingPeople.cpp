/*
 * Builds the page where the user says whose messages come first. A change in the flow or in a
 * source the page watches runs refresh, which reads the model again, hands the chosen and the
 * suggested people to the two chip lists and rebuilds the texts. Taps go the other way: putFirst
 * and takeOut change the model only, and the page catches up when a change signal brings it back
 * to refresh.
 */
#include "windows/OnboardingPeople.h"

#include "ai/DraftingBlocks.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"
#include "people/WeekPeople.h"
#include "windows/OnboardingConnect.h"
#include "windows/OnboardingFlow.h"
#include "windows/OnboardingPageView.h"
#include "windows/WorkRole.h"
#include <vector>

namespace brx::windows {

std::vector<Person> prioritySuggestions(const AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    if (prefs.demoMode)
        return {};
    std::vector<Person> out;
    // Both tests have to miss: the person matches none of the stored keys, and their address
    // doesn't count as first in the model either.
    for (const Person& person : people::peopleFromYourWeek(model))
        if (list::matchingKeys(person, prefs.priorityPeople).empty() && !list::isPriorityPerson(model, person.email))
            out.push_back(person);
    return out;
}

QString priorityNamesText(const std::vector<Person>& people, const QLocale& locale) {
    TextList names;
    // With a domain the name stays whole; otherwise "iben holt" becomes "Iben". The email goes
    // along for firstName, empty when there is none.
    for (const Person& p : people)
        names.push_back(p.domain ? p.name : upperFirst(firstName(p.name, p.email.value_or(QString()))));
    return drafting::andList(names, locale);
}

PeoplePage::PeoplePage(QObject* parent)
    : QObject(parent), chips_(new PersonChipRows(this)), suggestions_(new PersonChipRows(this)) {}

void PeoplePage::setFlow(OnboardingFlow* flow) {
    if (flow == flow_)
        return;
    letGoAll(watching_);
    flow_ = flow;
    if (flow) {
        const auto again = [this] { refresh(); };
        watching_ = followPeopleSources(this, flow->model(), again);
        watching_.push_back(connect(flow, &OnboardingFlow::changed, this, again));
    }
    // Runs for a null flow as well, which empties both chip lists before flowChanged goes out.
    refresh();
    emit flowChanged();
}

QString PeoplePage::title() const {
    return quick() ? QStringLiteral("Who comes first?") : QStringLiteral("Whose messages should always come first?");
}

QString PeoplePage::detail() const {
    return quick() ? QStringLiteral("Their asks lead your list. Tap anyone from your week, or type a name.")
                   : QStringLiteral("A cofounder, your manager, your biggest customer. Their asks lead your list, "
                                    "and Brenvix shows them even when it's less sure.");
}

bool PeoplePage::quick() const { return flow_ && flow_->quickFirstRun(); }

void PeoplePage::refresh() {
    // Emptied first, so that a page without a flow, or a run that isn't quick, keeps no line from
    // an earlier reading.
    suggested_.clear();
    closing_.clear();
    readingText_.clear();
    readingSymbol_.clear();
    readingFound_ = false;
    if (flow_) {
        AppModel& model = flow_->model();
        const std::vector<Person> first = people::priorityPersons(model);
        const TextList& keys = coreState(model).prefs().priorityPeople;
        chips_->followChosen(first, keys);
        suggested_ = prioritySuggestions(model);
        closing_ = first.empty() ? QStringLiteral("Skip it if nobody comes to mind. Star anyone on their card later.")
                                 : priorityNamesText(first, QLocale()) + QStringLiteral(" first, from now on.");
        if (quick()) {
            const ReadingLine line = inboxReadingLine(model);
            readingText_ = line.text;
            readingSymbol_ = line.symbol;
            readingFound_ = line.found;
        }
    }
    suggestions_->followSuggested(suggested_);
    if (!flow_)
        chips_->followChosen({}, {});
    emit changed();
}

void PeoplePage::putFirst(int index) {
    if (!flow_ || index < 0 || std::size_t(index) >= suggested_.size())
        return;
    // The person's own key: read as typed text, a name-only person would be
    // swapped for a known address and stay among the suggestions.
    const Person person = suggested_[std::size_t(index)];
    // The toggle adds here, since suggested_ holds only people not yet first. The person is a copy
    // because a change of the settings runs refresh, which clears suggested_ and would leave a
    // reference dangling.
    list::togglePriorityPerson(flow_->model(), person);
}

void PeoplePage::takeOut(const QString& key) {
    if (flow_)
        removePriorityPerson(flow_->model(), key);
}

} // namespace brx::windows
