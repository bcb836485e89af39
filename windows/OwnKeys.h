#pragma once

// The Advanced tab's own keys and tokens: the fields where the user enters a
// Google client, AI keys, Slack tokens and a GitHub token in place of the
// service's sign-in. What is typed stays here, in C++, and reaches the
// keyring only through the model's saveSecret when a field is committed
// (Return, the focus leaving it, or the tab going away), trimmed, and only
// when it differs from what is stored. The keyring's answer comes later: the
// field says "Not saved…" once the keyring refused.

#include "model/ModelParts.h"
#include "windows/SettingsView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>

namespace brx::windows {

// In the order the fields are shown, loaded and committed together.
enum class KeyField { googleSecret, openAI, anthropic, slackUser, slackApp, github };
inline constexpr std::array kKeyFields{KeyField::googleSecret, KeyField::openAI,   KeyField::anthropic,
                                       KeyField::slackUser,    KeyField::slackApp, KeyField::github};

// A field's label, keyring item and help (empty when it has none).
struct KeyFieldFace {
    const char* label = "";
    const char* item = "";
    const char* help = "";
};
const KeyFieldFace& keyFieldFace(KeyField field);

class OwnKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsView* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(QVariantList fields READ fields NOTIFY changed)
    Q_PROPERTY(int fieldCount READ fieldCount CONSTANT)
    Q_PROPERTY(QString clientIDLabel READ clientIDLabel CONSTANT)
    Q_PROPERTY(QString clientIDHelp READ clientIDHelp NOTIFY changed)
    Q_PROPERTY(QString clientID READ clientID NOTIFY changed)
    Q_PROPERTY(QString notSetHint READ notSetHint CONSTANT)
    Q_PROPERTY(QString developerTitle READ developerTitle CONSTANT)
    Q_PROPERTY(QString developerHelp READ developerHelp CONSTANT)
    Q_PROPERTY(bool developerShown READ developerShown NOTIFY changed)
    // The simple look shows the looks and the keys as two open sections.
    Q_PROPERTY(bool simpleLook READ simpleLook NOTIFY changed)
    // Where the fields' help shows: under the pointer in the simple look,
    // which keeps help off the page; as a line under each field otherwise.
    Q_PROPERTY(bool helpAsTip READ helpAsTip NOTIFY changed)
    Q_PROPERTY(QString keysTitle READ keysTitle CONSTANT)
    Q_PROPERTY(QString keysFooter READ keysFooter CONSTANT)
    Q_PROPERTY(int gap READ gap CONSTANT)

  public:
    explicit OwnKeys(QObject* parent = nullptr);
    // Going away commits every field.
    ~OwnKeys() override;

    SettingsView* view() const { return view_; }
    void setView(SettingsView* view);
    // For the tests and the gallery: the model, without a settings window.
    void setModel(AppModel& model);

    // Each key field: {index, label, help, empty, problem}; `problem` is
    // "Not saved: …" once the keyring refused the field's last write, and
    // empty while that write is out.
    QVariantList fields() const;
    int fieldCount() const { return int(kKeyFields.size()); }
    QString clientIDLabel() const;
    QString clientIDHelp() const;
    QString clientID() const;
    QString notSetHint() const { return QStringLiteral("Not set"); }
    QString developerTitle() const { return QStringLiteral("Developer"); }
    QString developerHelp() const;
    // Whether the Developer group is open: the user default
    // "BrenvixShowDeveloper" when the model is set, then the user's.
    bool developerShown() const { return simpleLook() || developerShown_; }
    bool simpleLook() const { return view_ && view_->simpleLook(); }
    bool helpAsTip() const { return simpleLook(); }
    QString keysTitle() const { return QStringLiteral("Your own keys"); }
    QString keysFooter() const { return QStringLiteral("Kept on this computer."); }
    Q_INVOKABLE void toggleDeveloper();
    int gap() const { return 10; }

    // The value the field `index` holds: stored, or as typed.
    QString text(int index) const;
    // What its masked field is given: never the key itself, but eight mask
    // characters while a key is stored, else nothing.
    Q_INVOKABLE QString shown(int index) const;
    // Whether the field `index` holds what the user typed, not yet committed.
    Q_INVOKABLE bool isEdited(int index) const;
    // The user typed: the field's text, now edited, less the mask
    // characters (so erasing them erases the key, and typing over them
    // replaces it).
    Q_INVOKABLE void type(int index, const QString& text);
    // The focus moved to the field `index` (-1: to none); the field that had
    // it is committed.
    Q_INVOKABLE void focusField(int index);
    // Return: the focused field is committed.
    Q_INVOKABLE void submit();
    // The client ID is a setting, written at every keystroke.
    Q_INVOKABLE void setClientID(const QString& id);

    // Stored values into every field not being edited.
    void loadValues();
    // Saves the field's trimmed text when it differs from what is stored.
    void commit(KeyField field);
    Q_INVOKABLE void commitAll();
    bool edited(KeyField field) const { return edited_.contains(field); }

  signals:
    void changed();
    // The stored values were loaded into the fields (their masked text is to
    // be read again).
    void valuesLoaded();

  private:
    void follow(AppModel* model);
    // The keyring's answer to the field's write numbered `write`; an answer
    // to a write that a later one of the field replaced says nothing.
    static QCoro::Task<> awaitWrite(QPointer<OwnKeys> self, KeyField field, quint64 write, QCoro::Task<bool> saving);

    SettingsView* view_ = nullptr;
    ModelPointer model_;
    std::array<QString, kKeyFields.size()> values_{};
    std::set<KeyField> edited_;
    std::set<KeyField> notSaved_;
    // Each field's writes handed to the keyring so far.
    std::array<quint64, kKeyFields.size()> writes_{};
    std::optional<KeyField> focus_;
    bool developerShown_ = false;
    QMetaObject::Connection watching_;
    QMetaObject::Connection watchingClient_;
    QString shownClientID_;
};

} // namespace brx::windows
