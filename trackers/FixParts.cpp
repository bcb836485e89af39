/*
 * Builds the reporters block of a fix card in two layers. Plain functions turn the card, the key
 * of the open editor and whether drafting is possible into lines and rows; FixPartsModel calls
 * them from refresh, converts the rows to maps for QML and signals only when something shown has
 * changed. A button press comes back as a reporter key and an action name, is looked up on the
 * current card, changes the card or the open editor, and ends in another refresh. The card holds
 * the saved notes, while the model holds just the open key and the text being typed.
 */
#include "trackers/FixParts.h"

#include "ai/AIClients.h"
#include "ai/Drafter.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopChanges.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SyncState.h"
#include "model/records/FirstName.h"
#include "trackers/FixCards.h"
#include "trackers/FixTexts.h"
#include "trackers/OthersToTell.h"

#include <QVariantMap>
#include <optional>
#include <vector>

namespace brx::trackers {

namespace {

QString first(const FixReporter& reporter) { return firstName(reporter.name); }

// The pointers lead into the loop's own reporter list, so they must not be used after the loop is
// changed or gone. A card without a promise or reporters gives an empty list.
std::vector<const FixReporter*> joined(const Loop& loop) {
    std::vector<const FixReporter*> out;
    if (loop.promise && loop.promise->reporters)
        for (const FixReporter& r : *loop.promise->reporters)
            out.push_back(&r);
    return out;
}

bool merged(const Loop& loop) { return loop.promise && loop.promise->mergedAt.has_value(); }

// These strings are the contract with QML: rowMap sends them out with each button and press
// compares what comes back against the same function. The last enumerator leaves the switch so
// that every path returns a name.
QString actionName(FixPartsAction action) {
    switch (action) {
    case FixPartsAction::writeOrSave: return QStringLiteral("writeOrSave");
    case FixPartsAction::leaveOut: return QStringLiteral("leaveOut");
    case FixPartsAction::putBack: break;
    }
    return QStringLiteral("putBack");
}

QString bodyName(FixPartsBody body) {
    switch (body) {
    case FixPartsBody::editor: return QStringLiteral("editor");
    case FixPartsBody::note: return QStringLiteral("note");
    case FixPartsBody::hint: return QStringLiteral("hint");
    case FixPartsBody::none: break;
    }
    return QStringLiteral("none");
}

QVariantMap rowMap(const FixPartsRow& row) {
    QVariantList buttons;
    for (const FixPartsButton& b : row.buttons)
        buttons.push_back(QVariantMap{{QStringLiteral("title"), b.title},
                                      {QStringLiteral("help"), b.help},
                                      {QStringLiteral("action"), actionName(b.action)}});
    return {{QStringLiteral("key"), row.key},       {QStringLiteral("header"), row.header},
            {QStringLiteral("buttons"), buttons},   {QStringLiteral("body"), bodyName(row.body)},
            {QStringLiteral("text"), row.text},     {QStringLiteral("opacity"), row.opacity}};
}

// Keys are resolved against the card as it is now, so a key from an older set of rows may find
// nobody and give null. Callers have to check for that.
const FixReporter* reporterWithKey(const Loop& loop, const QString& key) {
    for (const FixReporter* r : joined(loop))
        if (reporterKey(*r) == key)
            return r;
    return nullptr;
}

} // namespace

QString channelLabel(const FixReporter& reporter) {
    if (!reporter.gmail && reporter.slack)
        return QStringLiteral("Slack");
    return QStringLiteral("email");
}

QString namedReporters(const std::vector<const FixReporter*>& reporters) {
    QString out;
    for (std::size_t i = 0; i < reporters.size(); ++i) {
        // The last name gets " and ", the ones between get a comma: three reporters give "Ann
        // (email), Bo (Slack) and Cy (email)", two give "Ann (email) and Bo (Slack)".
        if (i > 0)
            out += i + 1 == reporters.size() ? QStringLiteral(" and ") : QStringLiteral(", ");
        out += first(*reporters[i]) + QStringLiteral(" (") + channelLabel(*reporters[i]) + QLatin1Char(')');
    }
    return out;
}

std::optional<QString> reportersLine(const Loop& loop) {
    const std::vector<const FixReporter*> all = joined(loop);
    if (all.empty())
        return std::nullopt;
    // After the merge the line names only those still to tell; when that list is empty it falls
    // through and names all joined reporters again.
    if (merged(loop))
        if (const std::vector<const FixReporter*> toTell = reportersToTell(loop); !toTell.empty())
            return QStringLiteral("Send also tells ") + namedReporters(toTell) +
                   QStringLiteral(", each in their own thread");
    return QStringLiteral("Also reported by ") + namedReporters(all);
}

std::optional<QString> otherComputerLine(const Loop& loop, const QString& accountID) {
    const qint64 n = reportersOnOtherMac(loop, accountID);
    if (n < 1)
        return std::nullopt;
    return reportersElsewhere(n) + (merged(loop) ? QStringLiteral(": send from there, so everyone's told") : QString());
}

// Each row is worked out from three facts about its reporter: told, left out, and open in the
// editor. Header, buttons and body are chosen separately from them, so a new state has to be
// considered in all three places.
std::vector<FixPartsRow> fixPartsRows(const Loop& loop, const std::optional<QString>& editing, bool canDraft) {
    std::vector<FixPartsRow> rows;
    if (!merged(loop))
        return rows;
    for (const FixReporter* r : joined(loop)) {
        FixPartsRow row;
        row.key = reporterKey(*r);
        const QString name = first(*r);
        const bool told = r->toldAt.has_value();
        // A reporter with no stored choice counts as one to tell.
        const bool leftOut = r->leftOut.value_or(false);
        const bool inEditor = editing && *editing == row.key;
        if (told)
            row.header = QStringLiteral("Told ") + name;
        else if (leftOut)
            row.header = QStringLiteral("Not telling ") + name;
        else
            row.header = QStringLiteral("To ") + name + QStringLiteral(" \u00B7 ") + channelLabel(*r);

        // Told reporters and cards that are no longer open get no buttons, but their header and
        // body still show.
        if (loop.status == Loop::Status::open && !told) {
            // While the editor is open a left-out reporter gets Done rather than Put back, since
            // otherwise the text being typed could not be saved.
            if (leftOut && !inEditor) {
                row.buttons.push_back({FixPartsAction::putBack, QStringLiteral("Put back"),
                                       QStringLiteral("Tell ") + name + QStringLiteral(" too when you press Send")});
            } else {
                const QString title = inEditor ? QStringLiteral("Done")
                                      : r->draft ? QStringLiteral("Edit")
                                                 : QStringLiteral("Write");
                const QString help = inEditor ? QStringLiteral("Keep your changes (empty leaves ") + name +
                                                    QStringLiteral(" out)")
                                              : QStringLiteral("Change what ") + name + QStringLiteral(" is sent");
                row.buttons.push_back({FixPartsAction::writeOrSave, title, help});
                // Leave out is withheld during editing; saving an empty note does that job, as the
                // help of Done says.
                if (!inEditor)
                    row.buttons.push_back(
                        {FixPartsAction::leaveOut, QStringLiteral("Leave out"), QStringLiteral("Send doesn't tell ") + name});
            }
        }

        // The order matters: an open editor hides the saved note, and being left out hides a draft
        // unless the reporter was already told. A told reporter without a draft matches no branch
        // and keeps the empty default body.
        if (inEditor) {
            row.body = FixPartsBody::editor;
        } else if (leftOut && !told) {
            row.body = FixPartsBody::none;
        } else if (r->draft) {
            row.body = FixPartsBody::note;
            row.text = *r->draft;
            row.opacity = told ? kToldNoteOpacity : 1;
        } else if (!told) {
            row.body = FixPartsBody::hint;
            row.text = canDraft ? QStringLiteral("Nothing drafted for ") + name +
                                      QStringLiteral(" yet. Write to them, or leave them out: Send waits until you do.")
                                : QStringLiteral("Nothing drafted: connect an AI model, or write to ") + name +
                                      QStringLiteral(" yourself. Send waits until you do, or leave them out.");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// ---- The model

FixPartsModel::FixPartsModel(AppModel& model, QString loopId, QObject* parent)
    : QObject(parent), model_(model), loopId_(std::move(loopId)) {
    refresh();
}

// Returning on equal text keeps a two-way QML binding from signalling back and forth.
void FixPartsModel::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    emit textChanged();
}

// The editor is settled before the rows are built, because fixPartsRows takes editing_ as input. A
// missing card, or one that is no customer fix, leaves all lines empty, so shown() turns false and
// the editor closes.
void FixPartsModel::refresh() {
    const Loop* loop = findLoop(model_, loopId_);
    QString line;
    QString other;
    QVariantList maps;
    QString editorName;
    if (loop && loop->promise && loop->promise->fixes) {
        // A note open for a reporter the card no longer holds, or holds told,
        // closes.
        if (editing_) {
            const FixReporter* r = reporterWithKey(*loop, *editing_);
            // Before the merge there are no rows, so an open editor would have nowhere to appear.
            if (!r || r->toldAt || !merged(*loop))
                editing_.reset();
            else
                editorName = QStringLiteral("Note to ") + first(*r);
        }
        line = reportersLine(*loop).value_or(QString());
        other = otherComputerLine(*loop, syncState(model_).graph.accountID.value_or(QString()))
                    .value_or(QString());
        // The drafter is asked for only when a row can say that nothing is
        // drafted.
        const std::vector<const FixReporter*> all = joined(*loop);
        // This repeats the condition under which fixPartsRows shows a hint. The two must change
        // together: if this were narrower, a hint could tell the user to connect an AI model
        // although one is connected.
        const bool asks = merged(*loop) && std::any_of(all.begin(), all.end(), [](const FixReporter* r) {
                              return !r->toldAt && !r->draft && !r->leftOut.value_or(false);
                          });
        const bool canDraft = asks && ai::drafter(model_).has_value();
        for (const FixPartsRow& row : fixPartsRows(*loop, editing_, canDraft))
            maps.push_back(rowMap(row));
    } else {
        editing_.reset();
    }
    const bool serif = coreState(model_).prefs().classicLook;
    // Opening or closing the editor needs no comparison of its own, because it changes the body in
    // that reporter's row map.
    if (line == reportersLine_ && other == otherLine_ && maps == rowMaps_ && editorName == editorName_ &&
        serif == noteSerif_)
        return;
    reportersLine_ = line;
    otherLine_ = other;
    rowMaps_ = maps;
    editorName_ = editorName;
    noteSerif_ = serif;
    emit changed();
}

// The same button opens and saves: if this reporter's note is open the press means Done, otherwise
// Write or Edit. Only one note can be open, so opening another replaces the key and the text
// together.
void FixPartsModel::writeOrSave(const FixReporter& reporter) {
    const QString key = reporterKey(reporter);
    if (editing_ && *editing_ == key) {
        // The editor is closed before the card changes, so a refresh set off by that change would
        // already see it closed. The key was copied first because the reporter lives inside the
        // card being changed.
        editing_.reset();
        list::setReporterNote(model_, loopId_, key, text_);
    } else {
        setText(reporter.draft.value_or(QString()));
        editing_ = key;
    }
    refresh();
}

// An unknown key or action name does nothing, so a press from a row that has since gone is
// harmless.
void FixPartsModel::press(const QString& key, const QString& action) {
    const Loop* loop = findLoop(model_, loopId_);
    const FixReporter* reporter = loop ? reporterWithKey(*loop, key) : nullptr;
    if (!reporter)
        return;
    if (action == actionName(FixPartsAction::writeOrSave)) {
        writeOrSave(*reporter);
    } else if (action == actionName(FixPartsAction::leaveOut) || action == actionName(FixPartsAction::putBack)) {
        // One call serves both actions: the flag is true for leaveOut and false for putBack. The
        // reporter pointer must not be used after it.
        list::setReporterLeftOut(model_, loopId_, key, action == actionName(FixPartsAction::leaveOut));
        refresh();
    }
}

} // namespace brx::trackers
