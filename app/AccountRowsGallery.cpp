// The gallery's pictures of the accounts page's source rows: the rows in
// each kind of state, with an ink logo, a logo in its own colours, a symbol,
// and a problem long enough to wrap; the Google group with two accounts, one
// of them reading Drive, so the Drive row holds a "Connect" menu (shown
// open) beside a "Disconnect" button; the tasks group with the to-do service
// connected; and the other apps with one added app
// whose server has no search, and the "Add" menu open.

#include "app/KitGallery.h"

#include "model/records/CustomConnector.h"
#include "windows/AccountsConnectorRows.h"
#include "windows/AccountsGoogleRows.h"
#include "windows/AccountsSourceRows.h"

namespace accountrowsgallery {

using namespace brx::accounts;

QVariantMap rowControlFixture(const RowControl& control, bool open) {
    QStringList items;
    QVariantList dividers;
    for (const RowControl& item : control.items) {
        items << item.title;
        dividers << item.dividerBefore;
    }
    return {{QStringLiteral("title"), control.isMenu() ? control.title + QStringLiteral(" ▾") : control.title},
            {QStringLiteral("prominent"), control.prominent},
            {QStringLiteral("enabled"), control.enabled},
            {QStringLiteral("items"), open ? items : QStringList()},
            {QStringLiteral("dividers"), open ? dividers : QVariantList()}};
}

QVariantMap accountRowFixture(const AccountRowFacts& row, bool menusOpen) {
    QVariantList controls;
    for (const RowControl& control : row.trailing)
        controls << rowControlFixture(control, menusOpen && control.isMenu());
    return {{QStringLiteral("symbol"), row.symbol},
            {QStringLiteral("logo"), row.logo},
            {QStringLiteral("ink"), row.logoInk},
            {QStringLiteral("kind"), int(row.state.kind)},
            {QStringLiteral("title"), row.title},
            {QStringLiteral("detail"), row.state.detail},
            {QStringLiteral("fullDetail"), row.state.fullDetail},
            {QStringLiteral("controls"), controls}};
}

QVariantList googleDriveRows() {
    GoogleFacts facts;
    GoogleAccountFacts work;
    work.email = QStringLiteral("Dana@Firm.example");
    work.leaseHolder = QStringLiteral("Studio");
    GoogleAccountFacts home;
    home.email = QStringLiteral("dana.w@home.example");
    home.problem = QStringLiteral("Google sign-in needs renewing for dana.w@home.example <img src=x>.");
    facts.accounts = {work, home};
    facts.driveAccounts = {QStringLiteral("dana@firm.example")};
    const GoogleGroup group = googleGroup(facts);
    QVariantList rows;
    for (const AccountRowFacts& row : group.rows)
        rows << accountRowFixture(row, false);
    rows << accountRowFixture(*group.drive, true);
    return rows;
}

QVariantList otherAppsRows() {
    brx::CustomConnector wiki;
    wiki.id = QStringLiteral("wiki");
    wiki.name = QStringLiteral("Team wiki <b>docs</b>");
    wiki.server = brx::Url(QStringLiteral("https://wiki.example.com/mcp"));
    const OtherAppsGroup group = otherAppsGroup(
        {wiki}, {{QStringLiteral("wiki"), wiki.name + QStringLiteral(" has no read-only search Brenvix can use, so it "
                                                                     "isn't asked anything.")}},
        std::nullopt);
    QVariantList rows;
    for (const AccountRowFacts& row : group.rows)
        rows << accountRowFixture(row, true);
    return rows;
}

// The tasks group with the to-do service connected and three of its items
// due.
QVariantList todoConnectedRows() {
    SourceFacts facts;
    facts.connectedConnectors = {QStringLiteral("todoist")};
    facts.openCards[QStringLiteral("todoist")] = 3;
    QVariantList rows;
    for (const AccountRowFacts& row : taskRows(facts))
        rows << accountRowFixture(row, false);
    return rows;
}

// One row of each kind, with a button or none.
AccountRowFacts kindRow(const char* symbol, const char* logo, bool ink, RowKind kind, const char* title,
                        const char* detail, const char* button) {
    AccountRowFacts row;
    row.symbol = QString::fromUtf8(symbol);
    row.logo = QString::fromUtf8(logo);
    row.logoInk = ink;
    row.title = QString::fromUtf8(title);
    row.state = {kind, QString::fromUtf8(detail), QString::fromUtf8(detail)};
    if (*button) {
        RowControl control;
        control.title = QString::fromUtf8(button);
        row.trailing.push_back(control);
    }
    return row;
}

QVariantList accountRowKinds() {
    const std::vector<AccountRowFacts> rows{
        kindRow("", "LogoGitHub", true, RowKind::working, "GitHub", "Connected · 4 reviews waiting", "Disconnect"),
        kindRow("", "LogoSlack", false, RowKind::problem, "Slack",
                "Slack stopped answering for the workspace Northwind. The token was revoked or the app was removed "
                "from the workspace, so new messages are not read. Connect again to give Brenvix a new token; "
                "nothing you wrote is lost. <b>Markup</b> stays as it was written.",
                "Reconnect"),
        kindRow("calendar", "", false, RowKind::waiting, "Calendar", "Waiting for Google to answer…", ""),
        kindRow("", "LogoLinear", false, RowKind::off, "Linear", "Not connected", "Connect"),
    };
    QVariantList out;
    for (const AccountRowFacts& row : rows)
        out << accountRowFixture(row, false);
    return out;
}

// The other apps while an app is added, once it is connected with its
// search, and when its server failed to answer.
enum class ConnectorRows { adding, connected, problem };

QVariantList connectorRows(ConnectorRows state) {
    brx::CustomConnector notes;
    notes.id = QStringLiteral("notes");
    notes.name = QStringLiteral("Fieldnotes");
    notes.server = brx::Url(QStringLiteral("https://mcp.fieldnotes.example/mcp"));
    notes.tool = QStringLiteral("notes-search");
    notes.parameter = QStringLiteral("query");
    notes.picker = 2;
    std::vector<brx::CustomConnector> added;
    brx::TextMap<QString> problems;
    std::optional<QString> adding;
    switch (state) {
    case ConnectorRows::adding:
        // A one-click add signing in: its menu entry says so.
        adding = QStringLiteral("Notion");
        break;
    case ConnectorRows::connected:
        added = {notes};
        break;
    case ConnectorRows::problem:
        added = {notes};
        problems[notes.id] = QStringLiteral("Fieldnotes: Fieldnotes is having trouble <b>503</b>. Brenvix will try "
                                            "again shortly.");
        break;
    }
    const OtherAppsGroup group = otherAppsGroup(added, problems, adding);
    QVariantList rows;
    for (const AccountRowFacts& row : group.rows)
        rows << accountRowFixture(row, state == ConnectorRows::adding);
    return rows;
}

const QString kSourceRowsSource = QStringLiteral(R"(import QtQuick
import Brenvix
Item {
    id: root
    property var rows
    width: 560
    height: 380
    Column {
        id: column
        x: 16; y: 12
        width: root.width - 40
        spacing: 14
        Repeater {
            model: root.rows
            delegate: AccountRow {
                id: row
                tint: Paper.sea
                required property var modelData
                width: column.width
                symbol: modelData.symbol
                logoAsset: modelData.logo
                logoInk: modelData.ink
                kind: modelData.kind
                title: modelData.title
                detail: modelData.detail
                fullDetail: modelData.fullDetail
                Repeater {
                    model: row.modelData.controls
                    delegate: Column {
                        id: control
                        required property var modelData
                        spacing: 2
                        KitButton {
                            text: control.modelData.title
                            enabled: control.modelData.enabled
                            kitStyle: control.modelData.prominent ? KitLook.Primary : KitLook.Soft
                            tint: control.modelData.prominent ? Paper.sea : Theme.inkSecondary
                        }
                        Repeater {
                            model: control.modelData.items
                            delegate: Column {
                                id: item
                                required property string modelData
                                required property int index
                                Rectangle {
                                    visible: control.modelData.dividers[item.index]
                                    width: 160; height: 1
                                    color: Theme.secondary
                                }
                                Text {
                                    text: item.modelData
                                    textFormat: Text.PlainText
                                    color: Theme.primary
                                    font.pointSize: Theme.captionSize * Theme.pointScale
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
)");

const GalleryCases accountRowsCases{[] {
    return std::vector<ComponentCase>{
        {QStringLiteral("AccountRow"), QStringLiteral("kinds"), QStringLiteral("AccountRow"),
         [](QObject&) { return QVariantMap{{QStringLiteral("rows"), accountRowKinds()}}; }, QSize(560, 300),
         kSourceRowsSource},
        {QStringLiteral("GoogleRows"), QStringLiteral("drive-menu"), QStringLiteral("AccountRow"),
         [](QObject&) { return QVariantMap{{QStringLiteral("rows"), googleDriveRows()}}; }, QSize(560, 300),
         kSourceRowsSource},
        {QStringLiteral("Accounts"), QStringLiteral("todo-connected"), QStringLiteral("AccountRow"),
         [](QObject&) { return QVariantMap{{QStringLiteral("rows"), todoConnectedRows()}}; }, QSize(560, 210),
         kSourceRowsSource},
        {QStringLiteral("OtherApps"), QStringLiteral("add-menu"), QStringLiteral("AccountRow"),
         [](QObject&) { return QVariantMap{{QStringLiteral("rows"), otherAppsRows()}}; }, QSize(560, 200),
         kSourceRowsSource},
        {QStringLiteral("Accounts"), QStringLiteral("connector-adding"), QStringLiteral("AccountRow"),
         [](QObject&) { return QVariantMap{{QStringLiteral("rows"), connectorRows(ConnectorRows::adding)}}; },
         QSize(560, 160), kSourceRowsSource},
        {QStringLiteral("Accounts"), QStringLiteral("connector-connected"), QStringLiteral("AccountRow"),
         [](QObject&) { return QVariantMap{{QStringLiteral("rows"), connectorRows(ConnectorRows::connected)}}; },
         QSize(560, 160), kSourceRowsSource},
        {QStringLiteral("Accounts"), QStringLiteral("connector-problem"), QStringLiteral("AccountRow"),
         [](QObject&) { return QVariantMap{{QStringLiteral("rows"), connectorRows(ConnectorRows::problem)}}; },
         QSize(560, 200), kSourceRowsSource},
    };
}};

} // namespace accountrowsgallery
