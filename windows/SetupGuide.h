#pragma once

// The setup guide: the one sheet with which the user connects a source by
// pasting something (a Google client, Slack's tokens, a GitHub token, a
// Linear key). A sheet fills a SetupGuideContent with its texts, links,
// checks and save operation (windows/SetupSheets.h); the guide numbers the
// steps, checks each pasted value as the user types, runs the save when
// the user presses Save, shows the failure it returns and closes once it
// succeeds or the user cancels.
//
// Secrets stay out of QML: a masked field starts empty (its placeholder says
// "Saved" when one is stored), what the user types reaches this model
// through `edit` and is never given back as a property, an empty masked
// field on Save keeps the stored value, and the view clears its masked
// fields once Save has taken them (`secretsTaken`).
//
// Each press of Save starts a new generation; Cancel ends the current one,
// so a save that answers after Cancel changes nothing.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <vector>

namespace brx::windows {

struct SetupGuideAction {
    QString title;
    QUrl url;
};

struct SetupGuideStep {
    QString title;
    QString detail;
    std::vector<SetupGuideAction> actions;
};

struct SetupGuideField {
    QString label;
    QString prompt;
    bool secret = false;
    // Takes the trimmed, non-empty value; the line to show under the field,
    // or none when the value is acceptable. Quick and free of side effects.
    std::function<std::optional<QString>(const QString&)> problem;
};

// Whether the save that is running was cancelled meanwhile (the user
// pressed Cancel); a save asks before it stores anything.
using SetupCancelled = std::function<bool()>;
// Takes one trimmed value per field, in field order; the failure to show,
// or none on success.
using SetupSave = std::function<QCoro::Task<std::optional<QString>>(QStringList values, SetupCancelled cancelled)>;

struct SetupGuideContent {
    QString title;
    QString intro;
    std::vector<SetupGuideStep> steps;
    QString pasteDetail;
    std::vector<SetupGuideField> fields;
    std::optional<QString> footnote;
    QString busyTitle;
    // What the fields hold when the guide opens, by position (a masked
    // field's value is kept here in C++ and not shown).
    QStringList initialValues;
    SetupSave save;
};

class SetupGuideModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a setup sheet")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString intro READ intro CONSTANT)
    // Each step: {number, title, detail, actions: [{title, help}]}; the last
    // one is the paste step, without actions.
    Q_PROPERTY(QVariantList steps READ steps CONSTANT)
    // Each field: {label, secret, text}; `text` is the plain field's initial
    // text (always empty for a masked one).
    Q_PROPERTY(QVariantList fields READ fields CONSTANT)
    // By field: the line under it (empty: none) and its placeholder now.
    Q_PROPERTY(QStringList problems READ problems NOTIFY changed)
    Q_PROPERTY(QStringList placeholders READ placeholders NOTIFY changed)
    Q_PROPERTY(QString footnote READ footnote CONSTANT)
    Q_PROPERTY(QString busyTitle READ busyTitle CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString failed READ failedText NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    // A line about the source's trouble, shown above the buttons (empty:
    // none).
    Q_PROPERTY(QString trouble READ trouble NOTIFY changed)
    Q_PROPERTY(QString cancelTitle READ cancelTitle CONSTANT)
    Q_PROPERTY(QString cancelHelp READ cancelHelp CONSTANT)
    Q_PROPERTY(QString saveTitle READ saveTitle CONSTANT)
    Q_PROPERTY(QString saveHelp READ saveHelp CONSTANT)
    // Layout: the guide's width, padding, gap between parts, the grid's
    // indent.
    Q_PROPERTY(int width READ width CONSTANT)
    Q_PROPERTY(int padding READ padding CONSTANT)
    Q_PROPERTY(int spacing READ spacing CONSTANT)
    Q_PROPERTY(int gridIndent READ gridIndent CONSTANT)
    Q_PROPERTY(int badgeSize READ badgeSize CONSTANT)
    Q_PROPERTY(int linkMinWidth READ linkMinWidth CONSTANT)

  public:
    explicit SetupGuideModel(SetupGuideContent content, QObject* parent = nullptr);
    ~SetupGuideModel() override;

    QString title() const { return content_.title; }
    QString intro() const { return content_.intro; }
    QVariantList steps() const;
    QVariantList fields() const;
    QStringList problems() const;
    QStringList placeholders() const;
    QString footnote() const { return content_.footnote.value_or(QString()); }
    QString busyTitle() const { return content_.busyTitle; }
    bool busy() const { return busy_; }
    QString failedText() const { return failed_.value_or(QString()); }
    std::optional<QString> failed() const { return failed_; }
    bool canSave() const;
    QString trouble() const { return trouble_; }
    void setTrouble(const QString& line);
    QString cancelTitle() const { return QStringLiteral("Cancel"); }
    QString cancelHelp() const { return QStringLiteral("Close without finishing setup (esc)"); }
    QString saveTitle() const { return QStringLiteral("Save and connect"); }
    QString saveHelp() const { return QStringLiteral("Save what you pasted and connect; any problem shows here (Return)"); }
    int width() const { return 520; }
    int padding() const { return 24; }
    int spacing() const { return 16; }
    int gridIndent() const { return 34; }
    int badgeSize() const { return 22; }
    int linkMinWidth() const { return 112; }

    // The paste step's title: "Paste it here" for one field, else "Paste
    // them here".
    QString pasteTitle() const;
    // The problem line of field `index` now; none for an empty field.
    std::optional<QString> problem(int index) const;
    // The value Save would give for field `index`, trimmed.
    QString value(int index) const;
    int fieldCount() const { return int(content_.fields.size()); }

    // The user typed into field `index` (a position outside the fields is
    // dropped).
    Q_INVOKABLE void edit(int index, const QString& text);
    // Opens the link `action` of step `step` in the browser.
    Q_INVOKABLE void openLink(int step, int action);
    // Save (the button or Return): does nothing unless Save is allowed.
    Q_INVOKABLE void save();
    // Cancel (the button or Escape): ends the running save's generation and
    // closes the guide.
    Q_INVOKABLE void cancel();

    // The visible start of a pasted text: up to and including the first "_"
    // or "-" among its first 12 characters, else its first 4 characters and
    // "…".
    static QString pastedStart(const QString& text);
    // The link button's help: "Open <host> in your browser", "this page" for
    // a link without a host.
    static QString linkHelp(const QUrl& url);

  signals:
    void changed();
    // The guide is done (saved or cancelled): the presenter closes it.
    void dismissed();
    // Save took the masked fields' text: the view clears those fields.
    void secretsTaken();

  private:
    QCoro::Task<> run(QStringList values, int generation);

    SetupGuideContent content_;
    // By field: what the user typed (unshown for a masked field), and for a
    // masked field the value kept when its text is empty, with whether it
    // is the stored one.
    QStringList typed_;
    QStringList kept_;
    std::vector<bool> keptStored_;
    bool busy_ = false;
    std::optional<QString> failed_;
    QString trouble_;
    int generation_ = 0;
    bool closed_ = false;
};

} // namespace brx::windows
