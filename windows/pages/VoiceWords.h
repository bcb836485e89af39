#pragma once

// The user's own words for voice typing, under the heading "Words"
// (windows/qml/VoiceWords.qml): the add row (a word to write, then how
// voice typing hears it), one row per written word with its heard forms as
// struck-through chips, a "heard as…" field to add another heard form, and
// a note when some entries were learned from fixes. The dictionary is the
// settings' dictation words; every change goes through the settings and
// asks for their save soon. What the user types lives here, not in QML.

#include "foundation/SoonOnce.h"
#include "state/SettingsRecords.h"
#include "ui/FollowingRows.h"
#include "ui/LeavingRows.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class ChangeHandler;
} // namespace brx

namespace brx::windows {

// Adds `word` to the dictation words: first every entry with the same
// heard form (in lower case) goes, then the word is appended. Two changes
// of the settings.
void addVoiceWord(AppModel& model, const DictationWord& word);
// Removes every entry with the heard form of `word` (in lower case).
void removeVoiceWord(AppModel& model, const DictationWord& word);

// One heard form's chip; its id is the heard form.
struct HeardChipRow {
    QString id;
    bool learned = false;
    QString removeName;
    bool leaving = false;
    friend bool operator==(const HeardChipRow&, const HeardChipRow&) = default;
};

// A written word's heard forms as rows, so a chip that comes fades in and
// one that goes stays where it stood, marked leaving and showing what it
// showed, until its fade ends.
class HeardChipRows : public LeavingRows<HeardChipRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the voice words for a written word")

  public:
    enum Role { HeardRole = Qt::UserRole + 1, LearnedRole, RemoveNameRole, LeavingRole };
    using LeavingRows::LeavingRows;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The chips the word has now; those that went fade out.
    void followHeard(std::vector<HeardChipRow> fresh) { followLeaving(std::move(fresh)); }
    // The chip `rowId` ended its fade out: it goes.
    Q_INVOKABLE void exitEnded(const QString& rowId) { endLeaving(rowId); }

  protected:
    bool fadesOut(const HeardChipRow&) const override { return true; }
    bool isLeaving(const HeardChipRow& row) const override { return row.leaving; }
    void markLeaving(HeardChipRow& row) const override { row.leaving = true; }
};

// One written word's row: its heard forms as chips, `open` while its
// "heard as…" field is. Its id is the written word.
struct VoiceWordGroup {
    QString id;
    QString accessibleName;
    QString addHelp;
    bool open = false;
    HeardChipRows* chips = nullptr;
    friend bool operator==(const VoiceWordGroup&, const VoiceWordGroup&) = default;
};

// The written words' rows as a list model: a word added or taken away is a
// row inserted or removed, so the view moves rather than starting again.
class VoiceWordGroupList : public FollowingRows<VoiceWordGroup> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the voice words")

  public:
    enum Role { WriteRole = Qt::UserRole + 1, AccessibleNameRole, AddHelpRole, OpenRole, ChipsRole };
    using FollowingRows::FollowingRows;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

class VoiceWordsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the voice typing page")
  public:
    // The fields that can hold the keyboard focus.
    enum Field { NoField = -1, WriteField, HeardField, MoreField };
    Q_ENUM(Field)

  private:
    Q_PROPERTY(QString write READ write WRITE setWrite NOTIFY fieldsChanged)
    Q_PROPERTY(QString heard READ heard WRITE setHeard NOTIFY fieldsChanged)
    Q_PROPERTY(QString more READ more WRITE setMore NOTIFY fieldsChanged)
    Q_PROPERTY(int focus READ focus WRITE setFocus NOTIFY fieldsChanged)
    // The heard label and field show once a word to write is typed.
    Q_PROPERTY(bool showsHeard READ showsHeard NOTIFY fieldsChanged)
    // One row per written word.
    Q_PROPERTY(brx::windows::VoiceWordGroupList* groups READ groups CONSTANT)
    Q_PROPERTY(bool showsLearnedNote READ showsLearnedNote NOTIFY groupsChanged)

    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString writePrompt READ writePrompt CONSTANT)
    Q_PROPERTY(QString hearsText READ hearsText CONSTANT)
    Q_PROPERTY(QString heardPrompt READ heardPrompt CONSTANT)
    Q_PROPERTY(QString fixesText READ fixesText CONSTANT)
    Q_PROPERTY(QString morePrompt READ morePrompt CONSTANT)
    Q_PROPERTY(QString learnedNote READ learnedNote CONSTANT)
    Q_PROPERTY(QString removeHelp READ removeHelp CONSTANT)
    Q_PROPERTY(QString learnedName READ learnedName CONSTANT)

  public:
    explicit VoiceWordsState(AppModel& model, QObject* parent = nullptr);
    ~VoiceWordsState() override;

    QString write() const { return write_; }
    void setWrite(const QString& text);
    QString heard() const { return heard_; }
    void setHeard(const QString& text);
    QString more() const { return more_; }
    void setMore(const QString& text);
    int focus() const { return focus_; }
    // Focus moved; away from an empty "heard as…" field it closes.
    void setFocus(int field);
    bool showsHeard() const;
    VoiceWordGroupList* groups() const { return groups_; }
    bool showsLearnedNote() const;

    static QString heading() { return QStringLiteral("Words"); }
    static QString writePrompt() { return QStringLiteral("Add a word to write…"); }
    static QString hearsText() { return QStringLiteral("when voice typing hears"); }
    static QString heardPrompt() { return QStringLiteral("how it comes out"); }
    static QString fixesText() { return QStringLiteral("fixes"); }
    static QString morePrompt() { return QStringLiteral("heard as…"); }
    static QString learnedNote() { return QStringLiteral("Learned when you fixed it. Hover a heard word to remove it."); }
    static QString removeHelp() { return QStringLiteral("Remove"); }
    static QString learnedName() { return QStringLiteral("learned from a fix"); }

    // Whether the add row may add: both trimmed texts given and different.
    bool canAdd() const;
    // Return in the word-to-write field: on to the heard field.
    Q_INVOKABLE void submitWrite();
    // Return in the heard field: adds the word, empties both fields and goes
    // back to the first; nothing when it may not add.
    Q_INVOKABLE void addFromFields();
    // "heard as…" on the group of `write`: opens its field, closing another.
    Q_INVOKABLE void openAdding(const QString& write);
    // Return in the open field: adds its heard form to the group unless it is
    // empty or the written word itself; the field closes either way.
    Q_INVOKABLE void addAnotherHeard(const QString& write);
    // Escape in the open field.
    Q_INVOKABLE void closeAdding();
    // A chip's remove button: the entry with the heard form `heard`.
    Q_INVOKABLE void remove(const QString& heard);

  signals:
    void fieldsChanged();
    void groupsChanged();

  private:
    void recompute();
    void setAddingTo(std::optional<QString> write);
    // The rows follow the words and the open field.
    void showGroups();

    AppModel& model_;
    QString write_;
    QString heard_;
    QString more_;
    int focus_ = NoField;
    std::optional<QString> addingTo_;
    std::vector<DictationWord> words_;
    VoiceWordGroupList* groups_;
    // Each written word's chips, by the word; a word that went keeps its
    // chips as they last were, so its row fades out with them, and has
    // them again should it come back.
    QHash<QString, HeardChipRows*> chipRows_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce recomputeSoon_{this, [this] { recompute(); }};
};

} // namespace brx::windows
