/*
 * Builds the chips of the people an item can be handed to and runs the picker that offers them.
 * The day state names the one item being handed off, and the view follows it through refresh. It
 * keeps its own copy of the chips, so an index from the screen means the chip that was drawn. A
 * choice then goes to the panel's touch handler or, on a card, into Gmail's compose page.
 */
#include "sending/HandOffPicker.h"

#include "sending/HandOffs.h"

#include "foundation/Codec.h"
#include "foundation/Url.h"
#include "google/GoogleAccounts.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PanelTouch.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/Person.h"
#include "platform/LinkOpener.h"
#include <optional>
#include <vector>

namespace brx {

std::vector<sending::HandOffChip> sending::handOffChips(const AppModel& model, const Loop& loop, bool inPanel) {
    const std::vector<Person> people = handOffCandidates(model, loop, 5);
    TextSet domains;
    for (const QString& address : google::ownAddresses(model))
        if (const std::optional<Person> company = companyFromEmail(address); company && company->domain)
            domains.insert(*company->domain);
    std::vector<HandOffChip> chips;
    for (const Person& person : people) {
        const QString address = person.email.value_or(QString());
        const QString domain = lowercased(address.mid(address.lastIndexOf(u'@') + 1));
        const std::optional<Person> company = companyFromEmail(address);
        const bool outside = !company || !company->domain || !domains.contains(*company->domain);
        // The person is counted too, so a name is shared from a count of two up. Letter case is
        // ignored: "Ana Lima" and "ana lima" both get their domain shown.
        const bool shared = std::ranges::count_if(people, [&](const Person& p) {
                                return p.name.compare(person.name, Qt::CaseInsensitive) == 0;
                            }) > 1;
        HandOffChip chip;
        chip.person = person;
        chip.label = outside || shared ? person.name + QStringLiteral(" · ") + domain : person.name;
        chip.help = inPanel ? handOffToHelp(model, address, loop)
                            : QStringLiteral("Open a note to ") + handOffReceiverName(person) +
                                  QStringLiteral(" in Gmail with this email below it; the card closes as handed "
                                                 "to them");
        chips.push_back(std::move(chip));
    }
    return chips;
}

// The address is compared exactly as the candidate holds it, which is the form handOffChips passes
// in.
QString sending::handOffToHelp(const AppModel& model, const QString& address, const Loop& loop) {
    QString name = QStringLiteral("them");
    for (const Person& person : handOffCandidates(model, loop, 5))
        if (person.email && *person.email == address) {
            name = handOffReceiverName(person);
            break;
        }
    if (loop.source == Loop::Source::slack)
        return QStringLiteral("Write ") + name +
               QStringLiteral(" a note here, for your direct message with them, with this message's link.\n"
                              "Nothing goes until you press Send.");
    return QStringLiteral("Write ") + name +
           QStringLiteral(" a note here, with this email below it.\nNothing goes until you press Send.");
}

HandOffPickerView::HandOffPickerView(AppModel& model, QString loopId, bool inPanel, QObject* parent)
    : QObject(parent), model_(model), loopId_(std::move(loopId)), inPanel_(inPanel) {
    connect(&dayState(model_), &DayState::handingOffChanged, this, &HandOffPickerView::refresh);
    // The people on offer follow those the system knows while it is open.
    connect(&coreState(model_), &CoreState::loopsChanged, this, &HandOffPickerView::refresh);
    connect(&coreState(model_), &CoreState::meetingsChanged, this, &HandOffPickerView::refresh);
    connect(&listState(model_), &ListState::interactionsChanged, this, &HandOffPickerView::refresh);
    connect(&sourcesState(model_), &SourcesState::googleAccountsChanged, this, &HandOffPickerView::refresh);
    refresh();
}

void HandOffPickerView::setLoopId(const QString& id) {
    if (id == loopId_)
        return;
    loopId_ = id;
    // The people offered for the item before are not this one's.
    const bool had = !chips_.empty();
    // Emptied and marked closed before refresh runs, so that it cannot take the old item's chips
    // for the new item's and return without a signal.
    chips_.clear();
    const bool wasShown = shown_;
    shown_ = false;
    refresh();
    // With no hand-off going on for the new item, refresh returns early and silently; the views
    // must still hear that the old chips went.
    if ((had || wasShown) && !shown_)
        emit changed();
}

QVariantList HandOffPickerView::chips() const {
    QVariantList out;
    for (const sending::HandOffChip& chip : chips_)
        out.append(QVariantMap{{QStringLiteral("label"), chip.label},
                               {QStringLiteral("name"), chip.person.name},
                               {QStringLiteral("help"), chip.help}});
    return out;
}

void HandOffPickerView::refresh() {
    // A closed picker stays closed (every card has one), keeping the people
    // it last offered for a view that fades it out.
    if (!shown_ && dayState(model_).handingOff() != loopId_)
        return;
    const Loop* loop = findLoop(model_, loopId_);
    // The item must also still exist: a hand-off that names an item no longer in the model closes
    // the picker.
    const bool shown = loop && dayState(model_).handingOff() == loopId_;
    if (!shown) {
        shown_ = false;
        emit changed();
        return;
    }
    std::vector<sending::HandOffChip> chips = sending::handOffChips(model_, *loop, inPanel_);
    // The chips alone do not decide: a picker that opens again with the same people still has to
    // signal that it is shown.
    if (shown_ && chips == chips_)
        return;
    shown_ = true;
    chips_ = std::move(chips);
    emit changed();
}

void HandOffPickerView::choose(int index) {
    if (!shown_ || index < 0 || index >= int(chips_.size()))
        return;
    // Copied, because the calls below change the model, and its signals can run refresh, which
    // replaces the chips while the person is still in use.
    const Person person = chips_[std::size_t(index)].person;
    if (!person.email)
        return;
    if (inPanel_) {
        // In the panel a choice sends nothing; the handler gets the address alone and has to find
        // the person by it.
        if (const auto& handle = appWiring().handlePanelTouch)
            handle(model_, PanelTouch::handOffTo(*person.email), loopId_);
        return;
    }
    // No URL comes back when the item can no longer be forwarded, for example because it is not
    // open any more; then no page is opened.
    if (const std::optional<Url> url = sending::handOffInGmail(model_, loopId_, person))
        (void)openOutsideLink(*url);
}

void HandOffPickerView::cancel() {
    // A picker fading out leaves another item's hand-off alone.
    if (dayState(model_).handingOff() == loopId_) dayState(model_).setHandingOff(std::nullopt);
}

} // namespace brx
