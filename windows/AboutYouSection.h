#pragma once

// The about-you section of the General page: the editor of about-you.md,
// the user's own description that the AI model reads with every message it
// sorts and every draft. What the user types goes to the model's
// editAboutYou at each change; the file is never written over a version the
// app has not seen, and when another editor saved one meanwhile the typed
// text is set aside until the user chooses. While the section is shown, the
// file is read again each time a window of the app takes the focus.
//   AboutYouSectionModel { id: about; view: root.view }
//   TextArea { enabled: about.editable; onTextChanged: about.edit(text) }

#include "windows/SettingsSectionModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace brx::windows {

class AboutYouSectionModel : public SettingsSectionModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool editable READ editable NOTIFY changed)
    Q_PROPERTY(QString editorHelp READ editorHelp CONSTANT)
    Q_PROPERTY(bool conflictShown READ conflictShown NOTIFY changed)
    Q_PROPERTY(QString conflictText READ conflictText CONSTANT)
    Q_PROPERTY(QString putBackTitle READ putBackTitle CONSTANT)
    Q_PROPERTY(QString putBackHelp READ putBackHelp CONSTANT)
    Q_PROPERTY(QString keepTitle READ keepTitle CONSTANT)
    Q_PROPERTY(bool saveFailedShown READ saveFailedShown NOTIFY changed)
    Q_PROPERTY(QString saveFailedText READ saveFailedText CONSTANT)
    Q_PROPERTY(bool unreadableShown READ unreadableShown NOTIFY changed)
    Q_PROPERTY(QString unreadableText READ unreadableText CONSTANT)
    Q_PROPERTY(QString keptText READ keptText CONSTANT)
    Q_PROPERTY(QString openTitle READ openTitle CONSTANT)
    Q_PROPERTY(QString openHelp READ openHelp CONSTANT)
    Q_PROPERTY(bool openShown READ openShown NOTIFY changed)
    Q_PROPERTY(double editorFontSize READ editorFontSize CONSTANT)
    Q_PROPERTY(int editorMinHeight READ editorMinHeight CONSTANT)
    Q_PROPERTY(int editorMaxHeight READ editorMaxHeight CONSTANT)
    Q_PROPERTY(int editorPadding READ editorPadding CONSTANT)
    Q_PROPERTY(int editorRadius READ editorRadius CONSTANT)
    Q_PROPERTY(int footerGap READ footerGap CONSTANT)
    Q_PROPERTY(int conflictGap READ conflictGap CONSTANT)
    Q_PROPERTY(int buttonGap READ buttonGap CONSTANT)

  public:
    explicit AboutYouSectionModel(QObject* parent = nullptr);

    QString title() const { return QStringLiteral("About you"); }
    QString help() const;
    // The text in the editor: the model's aboutYou.
    QString text() const;
    // Not while a typed text is set aside.
    bool editable() const { return !conflictShown(); }
    QString editorHelp() const;
    bool conflictShown() const;
    QString conflictText() const;
    QString putBackTitle() const { return QStringLiteral("Put back what I typed"); }
    QString putBackHelp() const { return QStringLiteral("Replace the other editor's version with what you had here"); }
    QString keepTitle() const { return QStringLiteral("Keep this version"); }
    bool saveFailedShown() const;
    QString saveFailedText() const;
    bool unreadableShown() const;
    QString unreadableText() const;
    QString keptText() const;
    QString openTitle() const { return QStringLiteral("Open in your editor"); }
    QString openHelp() const;
    // Only where there is a file to open (a model that keeps everything in
    // memory has none).
    bool openShown() const;
    double editorFontSize() const { return 12.5; }
    int editorMinHeight() const { return 180; }
    int editorMaxHeight() const { return 320; }
    int editorPadding() const { return 6; }
    int editorRadius() const { return 10; }
    int footerGap() const { return 6; }
    int conflictGap() const { return 2; }
    int buttonGap() const { return 8; }

    // The editor's whole new text, at each change.
    Q_INVOKABLE void edit(const QString& text);
    // "Put back what I typed".
    Q_INVOKABLE void putBack();
    // "Keep this version": the set-aside text is dropped, nothing else.
    Q_INVOKABLE void keepThisVersion();
    // "Open in your editor".
    Q_INVOKABLE void openInEditor();
    // Reads the file again (a window of the app took the focus).
    Q_INVOKABLE void reload();

    // Replaces how the file is opened (for tests, which record the path).
    void setFileOpener(std::function<bool(const QString& path)> open) { openFile_ = std::move(open); }

  private:
    void watch(AppModel& model) override;

    std::function<bool(const QString& path)> openFile_;
};

} // namespace brx::windows
