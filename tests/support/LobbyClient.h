#pragma once

// The lobby side of a client, wired as the main window wires it: the lobby controller's
// table model, the table names in a language of the shipped translations (each knowing the
// other), and the player database on a chat link the test answers for. With the demo lobby
// peer it logs in and fills the model as a client does after its login. Header only: tests
// that use it link the lobby library.

#include "account/PlayerDb.h"
#include "app/TranslationsManager.h"
#include "lobby/LobbyController.h"
#include "lobby/LocalizationDb.h"
#include "lobby/TableModel.h"
#include "server/ConnectionManager.h"
#include "support/DemoLobbyPeer.h"
#include "support/FakeXmppAccountLink.h"

#include <QSignalSpy>
#include <QString>
#include <QTest>

namespace mjtest {

struct LobbyClient {
    TranslationsManager translations;
    ConnectionManager cm { false };
    LobbyController lobby { &cm };
    TableModel& model = *lobby.tableModel();
    LocalizationDb names { &cm, &translations };
    FakeXmppAccountLink chat;
    PlayerDb players { &cm, &chat };

    explicit LobbyClient(const QString& language = QStringLiteral("en"))
    {
        QVERIFY(translations.setLanguage(language));
        model.setLocalizationDb(&names);
        names.setTableModel(&model);
        chat.connectSession();
    }

    // Logs in to the demo lobby, asks for every table name and subscribes the path. Returns
    // what went wrong, or an empty text once the names have come and every table of the
    // path is in the model.
    QString logInAndFill(DemoLobbyPeer& peer, const QString& path = QStringLiteral("101/Regular"))
    {
        if (!peer.logIn(cm))
            return QStringLiteral("not logged in");
        QSignalSpy nameAnswers(&cm, &ConnectionManager::localizedTableNames);
        names.queryTableNames();
        model.subscribe(path);
        const auto tables = peer.lobby.listedTablesUnder(path.toStdString());
        const auto filled = [&] {
            for (const fakeserver::DemoTable* t : tables) {
                if (!model.hasTable(t->id))
                    return false;
            }
            return true;
        };
        if (!QTest::qWaitFor([&] { return nameAnswers.count() == 1 && filled(); }, 5000))
            return QStringLiteral("%1 name answers, tables of %2 %3")
                .arg(nameAnswers.count())
                .arg(path, filled() ? QStringLiteral("in") : QStringLiteral("missing"));
        return QString();
    }
};

}
