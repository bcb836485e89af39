/*
 * Keeps the user's dictation words and the text being typed about them in step with the rows a
 * view shows. Words are read from the settings into a cached list, grouped by written word, and
 * pushed into one list model whose rows each point to a nested chip model. Edits go the other way:
 * a method changes the settings, then rereads them at once instead of waiting for the change
 * notice. The open "heard as…" field is part of the row data, so opening or closing it rebuilds
 * the rows too.
 */
#include "windows/pages/VoiceWords.h"

#include "foundation/Observation.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "windows/pages/VoiceSetup.h"

#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

void dropHeard(std::vector<DictationWord>& words, const QString& id) {
    // Takes out every match, so duplicates of one heard form go together; no match leaves the list
    // as it was.
    words.erase(std::remove_if(words.begin(), words.end(), [&](const DictationWord& w) { return w.id() == id; }),
                words.end());
}

} // namespace

void addVoiceWord(AppModel& model, const DictationWord& word) {
    const QString id = word.id();
    // One change, so no view meets the word gone between the two steps.
    changeVoiceSettings(model, [&](Preferences& p) {
        // Dropping first makes a repeated heard form a replacement: with "teh" to "the" stored,
        // adding "teh" to "then" leaves one entry, now last.
        dropHeard(p.dictationWords, id);
        p.dictationWords.push_back(word);
    });
}

void removeVoiceWord(AppModel& model, const DictationWord& word) {
    const QString id = word.id();
    changeVoiceSettings(model, [&](Preferences& p) { dropHeard(p.dictationWords, id); });
}

QVariant VoiceWordGroupList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const VoiceWordGroup& g = rows()[std::size_t(index.row())];
    switch (role) {
    case WriteRole: return g.id;
    case AccessibleNameRole: return g.accessibleName;
    case AddHelpRole: return g.addHelp;
    case OpenRole: return g.open;
    // Handed over as a plain QObject pointer, which QML can use as the nested model.
    case ChipsRole: return QVariant::fromValue(static_cast<QObject*>(g.chips));
    default: return {};
    }
}

// Delegates read the roles by these names, so a new role needs an entry here and a case in data().
QHash<int, QByteArray> VoiceWordGroupList::roleNames() const {
    return {{WriteRole, "write"}, {AccessibleNameRole, "accessibleName"}, {AddHelpRole, "addHelp"},
            {OpenRole, "open"},   {ChipsRole, "chips"}};
}

QVariant HeardChipRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const HeardChipRow& chip = rows()[std::size_t(index.row())];
    switch (role) {
    case HeardRole: return chip.id;
    case LearnedRole: return chip.learned;
    case RemoveNameRole: return chip.removeName;
    case LeavingRole: return chip.leaving;
    default: return {};
    }
}

QHash<int, QByteArray> HeardChipRows::roleNames() const {
    return {{HeardRole, "heard"}, {LearnedRole, "learned"}, {RemoveNameRole, "removeName"}, {LeavingRole, "leaving"}};
}

VoiceWordsState::VoiceWordsState(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), groups_(new VoiceWordGroupList(this)) {
    // Needs groups_ to exist already, since a nonempty word list fills it straight away.
    recompute();
}

VoiceWordsState::~VoiceWordsState() = default;

void VoiceWordsState::recompute() {
    std::vector<DictationWord> words;
    // Every run replaces the tracking, even when the words prove equal, so this must stay ahead of
    // the early return.
    tracking_ = withTracking([&] { words = coreState(model_).prefs().dictationWords; },
                             [this] { recomputeSoon_.ask(); });
    // After an edit's own recompute, the one asked for by the change notice usually ends here.
    if (words == words_)
        return;
    words_ = std::move(words);
    showGroups();
    emit groupsChanged();
}

void VoiceWordsState::setWrite(const QString& text) {
    if (text == write_)
        return;
    write_ = text;
    emit fieldsChanged();
}

void VoiceWordsState::setHeard(const QString& text) {
    if (text == heard_)
        return;
    heard_ = text;
    emit fieldsChanged();
}

void VoiceWordsState::setMore(const QString& text) {
    if (text == more_)
        return;
    more_ = text;
    emit fieldsChanged();
}

void VoiceWordsState::setFocus(int field) {
    // Out-of-range numbers count as no field: 3 or -2 becomes -1.
    if (field < NoField || field > MoreField)
        field = NoField;
    if (field != focus_) {
        focus_ = field;
        emit fieldsChanged();
    }
    // Runs even when the focus did not change. Text other than blanks keeps the field open, so a
    // half-typed form survives a click elsewhere.
    if (field != MoreField && trimmedText(more_).isEmpty())
        setAddingTo(std::nullopt);
}

void VoiceWordsState::setAddingTo(std::optional<QString> write) {
    if (write == addingTo_)
        return;
    addingTo_ = std::move(write);
    showGroups();
    emit groupsChanged();
}

bool VoiceWordsState::showsHeard() const { return !trimmedText(write_).isEmpty(); }

bool VoiceWordsState::canAdd() const {
    const QString heard = trimmedText(heard_);
    const QString write = trimmedText(write_);
    // The comparison minds case, so "Ipad" may be corrected to "iPad".
    return !heard.isEmpty() && !write.isEmpty() && heard != write;
}

void VoiceWordsState::submitWrite() { setFocus(HeardField); }

void VoiceWordsState::addFromFields() {
    if (!canAdd())
        return;
    DictationWord word;
    word.heard = trimmedText(heard_);
    word.write = trimmedText(write_);
    addVoiceWord(model_, word);
    // The members are set directly, so the view hears of both empty fields and the new focus in
    // one signal.
    write_.clear();
    heard_.clear();
    focus_ = WriteField;
    emit fieldsChanged();
    recompute();
}

void VoiceWordsState::openAdding(const QString& write) {
    more_.clear();
    focus_ = MoreField;
    emit fieldsChanged();
    // Only one written word is held as open, so setting this one closes any other.
    setAddingTo(write);
}

void VoiceWordsState::addAnotherHeard(const QString& write) {
    const QString candidate = trimmedText(more_);
    if (!candidate.isEmpty() && candidate != write) {
        DictationWord word;
        word.heard = candidate;
        word.write = write;
        addVoiceWord(model_, word);
    }
    more_.clear();
    emit fieldsChanged();
    // Closing cannot be left to recompute(), which returns early when no word was added.
    setAddingTo(std::nullopt);
    recompute();
}

void VoiceWordsState::closeAdding() { setAddingTo(std::nullopt); }

void VoiceWordsState::remove(const QString& heard) {
    DictationWord word;
    // The heard form is enough, as removal matches on the id alone.
    word.heard = heard;
    removeVoiceWord(model_, word);
    recompute();
}

void VoiceWordsState::showGroups() {
    // Collected before the rows are replaced, to tell words already on view from those arriving.
    QSet<QString> shown;
    for (const VoiceWordGroup& group : groups_->rows())
        shown.insert(group.id);
    std::vector<VoiceWordGroup> rows;
    for (const DictationWordGroup& group : DictationWordGroup::grouped(words_)) {
        std::vector<HeardChipRow> chips;
        QStringList heardForms;
        for (const DictationWord& w : group.heard) {
            heardForms.push_back(w.heard);
            chips.push_back({.id = w.heard,
                             .learned = w.learned.has_value(),
                             .removeName = QStringLiteral("Remove ") + w.heard});
        }
        // A reference into the hash: an unknown word gets a null entry that is filled in place.
        // Later runs reuse the same model, so the row's pointer stays stable and the chips can
        // fade.
        HeardChipRows*& chipRows = chipRows_[group.write];
        if (!chipRows)
            chipRows = new HeardChipRows(this);
        // A row that comes shows its chips as they are, none fading.
        if (shown.contains(group.write))
            chipRows->followHeard(std::move(chips));
        else
            chipRows->follow(std::move(chips));
        // For "iPad" heard as "Ipad" and "eye pad", the accessible name reads "iPad, fixes Ipad,
        // eye pad".
        rows.push_back({.id = group.write,
                        .accessibleName = group.write + QStringLiteral(", fixes ") + heardForms.join(QStringLiteral(", ")),
                        .addHelp = QStringLiteral("Add another way voice typing hears ") + group.write,
                        .open = addingTo_ && *addingTo_ == group.write,
                        .chips = chipRows});
    }
    groups_->follow(std::move(rows));
}

bool VoiceWordsState::showsLearnedNote() const {
    // Asks the current words, not the chips, so a learned chip still fading out no longer counts.
    return std::any_of(words_.begin(), words_.end(), [](const DictationWord& w) { return w.learned.has_value(); });
}

} // namespace brx::windows
