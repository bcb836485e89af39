/*
 * Turns the four key lists in the preferences into sections of rows for QML, and takes an entry
 * out again when its button is pressed. prioritySections resolves the stored keys to people and
 * has rowsFor and rowFor write the texts; sections, whatShowsRules and remove start from its
 * result, so they agree on order and row keys. No result is cached: the changed signal makes QML
 * read the properties again, and remove looks its key up in freshly built rows. The list number
 * and row key handed to QML are the pair it must pass back to remove.
 */
#include "windows/PriorityPeople.h"

#include "foundation/Codec.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/records/Person.h"
#include "state/Preferences.h"
#include "triage/NeverFrom.h"

#include <algorithm>
#include <vector>

namespace brx::windows {

namespace {

QString addressOf(const Person& p) { return p.email.value_or(QString()); }

// The address, unless it is the name itself.
QString addressBesideName(const Person& p) {
    // Some entries carry the bare address as their name; the detail is left empty for them so the
    // row doesn't show the same text twice.
    const QString address = addressOf(p);
    return address == p.name ? QString() : address;
}

// The stored key passed in survives only for "Put first", where remove may have to erase that
// exact string. The other lists replace it with the person's own key, because their removal works
// from the person.
PriorityRow rowFor(PriorityList list, const Person& p, QString storedKey) {
    PriorityRow row{p, std::move(storedKey), p.name, {}, {}};
    switch (list) {
    case PriorityList::putFirst:
        // A company shows its domain; a person without one falls back to the address, which may
        // itself be empty.
        row.detail = p.domain.value_or(addressOf(p));
        row.removeHelp = QStringLiteral("Put %1 back among everyone else").arg(p.name);
        break;
    case PriorityList::fewerFrom:
        row.key = p.key();
        row.detail = addressOf(p);
        row.removeHelp = QStringLiteral("Show %1's messages like everyone else's").arg(p.name);
        break;
    case PriorityList::neverFrom:
        row.key = p.key();
        // A domain marks an entry that covers a whole company. One named "example.com" reads
        // "Anyone at example.com" and has no detail line, while a single sender keeps the plain
        // name with the address beside it.
        if (p.domain) {
            row.title = QStringLiteral("Anyone at ") + p.name;
            row.removeHelp = QStringLiteral("Show mail from %1 again").arg(p.name);
        } else {
            row.detail = addressBesideName(p);
            row.removeHelp = QStringLiteral("Show %1's mail again").arg(p.name);
        }
        break;
    case PriorityList::lookedAtCloser:
        row.key = p.key();
        row.detail = addressBesideName(p);
        row.removeHelp = QStringLiteral("Treat %1's messages like everyone else's").arg(p.name);
        break;
    }
    return row;
}

// People and stored keys are paired by position, so `people` has to come in the order of `stored`.
// With three people and two stored keys, the third row takes the person's own key instead of
// reading past the end.
std::vector<PriorityRow> rowsFor(PriorityList list, const std::vector<Person>& people, const TextList& stored) {
    std::vector<PriorityRow> rows;
    for (std::size_t i = 0; i < people.size(); ++i)
        rows.push_back(rowFor(list, people[i], i < stored.size() ? stored[i] : people[i].key()));
    return rows;
}

} // namespace

std::vector<PrioritySectionFace> prioritySections(const AppModel& model) {
    const Preferences& p = coreState(model).prefs();
    std::vector<PrioritySectionFace> out;
    // This section is added even with no rows, which is why it alone carries a text for the empty
    // case, telling the user how to fill it.
    out.push_back({PriorityList::putFirst, QStringLiteral("Put first"),
                   QStringLiteral("Their cards come before others, and more of the borderline messages they send "
                                  "show."),
                   {}, QStringLiteral("Nobody yet. Star someone, or a company, in their People view."),
                   rowsFor(PriorityList::putFirst, list::knownCompanies(model), p.priorityPeople)});
    // The stored list decides whether the section appears, not the people it resolves to. The two
    // sections below follow the same test.
    if (!p.fewerFromPeople.empty())
        out.push_back({PriorityList::fewerFrom, QStringLiteral("Fewer from"), {},
                       QStringLiteral("Only their clearest asks show."), {},
                       rowsFor(PriorityList::fewerFrom, list::fewerFromList(model), p.fewerFromPeople)});
    if (!p.neverFrom.empty())
        out.push_back({PriorityList::neverFrom, QStringLiteral("Never from"), {},
                       QStringLiteral("Their mail is left out unread. It's listed under Left out, muted."), {},
                       rowsFor(PriorityList::neverFrom, triage::neverFromPeople(model), p.neverFrom)});
    if (!p.broughtInFrom.empty())
        out.push_back({PriorityList::lookedAtCloser, QStringLiteral("Looked at closer"),
                       QStringLiteral("You brought their messages in from Left out, so Brenvix reads all of their "
                                      "mail and needs to be a little less sure to show it."),
                       QStringLiteral("More of their messages show."), {},
                       rowsFor(PriorityList::lookedAtCloser, triage::broughtInPeople(model), p.broughtInFrom)});
    return out;
}

std::vector<WhatShowsRule> whatShowsRules(const AppModel& model) {
    std::vector<WhatShowsRule> out;
    // Built from the same sections as the full look, so a rule's list and key also work with
    // remove. A section without rows adds nothing here, so the empty text of "Put first" has no
    // counterpart.
    for (const PrioritySectionFace& face : prioritySections(model)) {
        QString rule;
        QString help;
        switch (face.list) {
        case PriorityList::putFirst:
            rule = QStringLiteral("Put first");
            help = QStringLiteral("Their cards come before others, and more of the borderline messages they send show");
            break;
        // `help` stays empty for this kind; the short label has to say it all.
        case PriorityList::fewerFrom: rule = QStringLiteral("Only clear asks"); break;
        case PriorityList::neverFrom:
            rule = QStringLiteral("Left out");
            help = QStringLiteral("Their mail is left out unread, listed under Left out, muted");
            break;
        case PriorityList::lookedAtCloser:
            rule = QStringLiteral("Read closer");
            help = QStringLiteral("You brought their messages in from Left out, so Brenvix reads all of their mail "
                                  "and needs to be a little less sure to show it");
            break;
        }
        for (const PriorityRow& row : face.rows)
            out.push_back({face.list, row.key, row.title, row.detail, rule, help});
    }
    return out;
}

PrioritySectionModel::PrioritySectionModel(QObject* parent) : SettingsSectionModel(parent) {}

void PrioritySectionModel::watch(AppModel& model) {
    // Covers edits to the lists themselves, including those remove makes through mutatePrefs.
    follow(&coreState(model), &CoreState::prefsChanged);
    // The rows name the people the lists' keys resolve to, known from the
    // cards, the history and the meetings.
    follow(&coreState(model), &CoreState::loopsChanged);
    follow(&coreState(model), &CoreState::meetingsChanged);
    follow(&listState(model), &ListState::interactionsChanged);
}

QVariantList PrioritySectionModel::sections() const {
    QVariantList out;
    if (!model_)
        return out;
    for (const PrioritySectionFace& face : prioritySections(*model_)) {
        QVariantList rows;
        for (const PriorityRow& row : face.rows)
            rows.append(QVariantMap{
                {QStringLiteral("key"), row.key},
                {QStringLiteral("title"), row.title},
                {QStringLiteral("detail"), row.detail},
                {QStringLiteral("removeHelp"), row.removeHelp},
            });
        // The list goes out as a plain int, the form remove takes back. The "empty" text is
        // blanked as soon as there is a row, so QML can show it without counting.
        out.append(QVariantMap{
            {QStringLiteral("list"), int(face.list)},
            {QStringLiteral("title"), face.title},
            {QStringLiteral("help"), face.help},
            {QStringLiteral("footer"), face.footer},
            {QStringLiteral("empty"), face.rows.empty() ? face.empty : QString()},
            {QStringLiteral("rows"), rows},
        });
    }
    return out;
}

QVariantList PrioritySectionModel::ruleRows() const {
    QVariantList out;
    // Outside the simple look the list stays empty, and the people aren't resolved for it.
    if (!model_ || !simpleLook())
        return out;
    for (const WhatShowsRule& row : whatShowsRules(*model_))
        out.append(QVariantMap{
            {QStringLiteral("list"), int(row.list)},
            {QStringLiteral("key"), row.key},
            {QStringLiteral("name"), row.name},
            {QStringLiteral("tip"), row.detail.isEmpty() ? row.name : row.detail},
            {QStringLiteral("rule"), row.rule},
            {QStringLiteral("help"), row.help},
        });
    return out;
}

void PrioritySectionModel::remove(int list, const QString& key) {
    // The number comes from QML, so it is checked before the cast to the enum: 0 to 3 pass, -1 and
    // 4 do nothing. The upper bound names the last enumerator, so a list added after it needs this
    // line changed.
    if (!model_ || list < 0 || list > int(PriorityList::lookedAtCloser))
        return;
    const auto which = PriorityList(list);
    for (const PrioritySectionFace& face : prioritySections(*model_)) {
        if (face.list != which)
            continue;
        // The row may have gone since QML drew it; then nothing is removed. If two rows share a
        // key, the first is taken.
        const auto it = std::find_if(face.rows.begin(), face.rows.end(),
                                     [&](const PriorityRow& r) { return r.key == key; });
        if (it == face.rows.end())
            return;
        switch (which) {
        case PriorityList::putFirst:
            // Toggling a person no key refers to would add them: a stored
            // key that matches nobody's forms goes by itself.
            if (!list::matchingKeys(it->person, coreState(*model_).prefs().priorityPeople).empty()) {
                // A stored key does match this person here, so the toggle takes them out.
                list::togglePriorityPerson(*model_, it->person);
            } else {
                // Erases each stored entry equal to the row's key. `it` points into the section's
                // own copy of the rows, not into the preferences, so the key stays valid while the
                // list changes.
                coreState(*model_).mutatePrefs(
                    [&](Preferences& p) { std::erase(p.priorityPeople, it->key); });
                savePrefs(*model_);
            }
            break;
        case PriorityList::fewerFrom: list::removeFewerFrom(*model_, it->person); break;
        case PriorityList::neverFrom: triage::removeNeverFrom(*model_, it->person); break;
        case PriorityList::lookedAtCloser: triage::removeBroughtIn(*model_, it->person); break;
        }
        // One section matches `which`, and its rows are out of date after the change, so the loop
        // ends here.
        return;
    }
}

} // namespace brx::windows
