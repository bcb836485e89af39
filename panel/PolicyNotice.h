#pragma once

// The notice of the updated policy in the list: what is new since the
// user's agreement, with "Agree", "What changed" (the data-sharing sheet in
// the settings) and "Not now". It stands where the updated-version note
// stands, and in its place while it is due.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWindow>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace brx {

class AppModel;

// Records that the policy notice came on screen, drawn in `window`: only
// while the window is shown and exposed on a real display (never in an
// offscreen picture or test), since its first appearance starts search and
// chat. The list's notice and the simple look's notice strip both count it
// here.
void markPolicyNoticeShownIn(AppModel& model, QWindow* window);

// The notice's words and actions for QML:
//   PolicyNotice { notice: <PolicyNoticeModel> }
class PolicyNoticeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the list panel")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QStringList changes READ changes NOTIFY changed)
    Q_PROPERTY(QString searchLine READ searchLine NOTIFY changed)
    Q_PROPERTY(QString agreeingLine READ agreeingLine CONSTANT)
    Q_PROPERTY(QString agreeTitle READ agreeTitle NOTIFY changed)
    Q_PROPERTY(QString agreeHelp READ agreeHelp NOTIFY changed)
    Q_PROPERTY(QString whatChangedTitle READ whatChangedTitle CONSTANT)
    Q_PROPERTY(QString whatChangedHelp READ whatChangedHelp CONSTANT)
    Q_PROPERTY(QString notNowTitle READ notNowTitle CONSTANT)
    Q_PROPERTY(QString notNowHelp READ notNowHelp NOTIFY changed)
    Q_PROPERTY(QVariantMap look READ look CONSTANT)

  public:
    explicit PolicyNoticeModel(AppModel& model, QObject* parent = nullptr);

    bool shown() const;
    QString symbol() const { return QStringLiteral("arrow.triangle.2.circlepath"); }
    // The notice's line, also the simple look's notice strip's.
    static QString title() { return QStringLiteral("Agents can now search what Brenvix has read, on this computer"); }
    // How to turn search and chat off again.
    static QString searchOffLine() {
        return QStringLiteral("Search and chat are on now. Settings \u2192 Agents \u2192 Let agents search your context "
                              "turns them off.");
    }
    // What each version after the user's added, oldest first.
    QStringList changes() const;
    // How to turn search and chat off again; empty for an agreement that
    // already covers them.
    QString searchLine() const;
    QString agreeingLine() const { return QStringLiteral("Agreeing accepts the updated Terms and Privacy Policy."); }
    // "Agree" for an agreement one version behind, else "Agree and turn on".
    QString agreeTitle() const;
    QString agreeHelp() const;
    QString whatChangedTitle() const { return QStringLiteral("What changed"); }
    QString whatChangedHelp() const {
        return QStringLiteral("Read how Brenvix uses what it reads, with what's new, in Settings");
    }
    QString notNowTitle() const { return QStringLiteral("Not now"); }
    QString notNowHelp() const;
    // The card's numbers: spacing, padding, corner radius, the sea's
    // opacity in its fill and in its border, the border's width, the
    // buttons' spacing, the space between the symbol and the title, and the
    // fonts of the title and of the lines (ThemeFont).
    static QVariantMap look();

    // Each only while the notice is due. The user agrees to the current
    // version; the notice goes.
    Q_INVOKABLE void agree();
    // The data-sharing sheet in the settings, through `openSettings`.
    Q_INVOKABLE void review();
    // Hidden for a week.
    Q_INVOKABLE void notNow();
    // The notice is drawn in `window` (markPolicyNoticeShownIn).
    Q_INVOKABLE void markShownOnScreen(QWindow* window);

    // Opens the settings window; the default asks the app's kept
    // open-window action. Tests count the calls.
    std::function<void()> openSettings;

  signals:
    void changed();

  private:
    AppModel& model_;
};

} // namespace brx
