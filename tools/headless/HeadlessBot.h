#pragma once

// A client without windows that plays as a bot: logs in, finds a table of a ruleset with a
// free seat in the lobby, joins it and plays hands through the ConnectionManager and a
// GameModel. Its policy is simple: a complete hand is declared, a bonus tile is put aside,
// otherwise the drawn tile goes; claims are passed unless they win. Every warning logged while
// it plays is kept, so that a run can fail on any.

#include "headless/TableFeed.h"
#include "server/ConnectionManager.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace headless {

struct BotOptions {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 7000;
    QString user = QStringLiteral("HeadlessBot");
    int ruleset = 3;
    int hands = 10;
    int timeoutMs = 120000;
    // Where the lobby is subscribed to find tables.
    QString lobbyPath = QStringLiteral("101");
};

class HeadlessBot : public QObject {
    Q_OBJECT

public:
    explicit HeadlessBot(const BotOptions& options, QObject* parent = nullptr);
    ~HeadlessBot() override;

    void start();
    int handsPlayed() const { return m_hands; }
    qint32 tableId() const { return m_tableId; }
    // What went wrong (a refusal, a time-out, an exception of the connection); empty when
    // all went well.
    const QStringList& failures() const { return m_failures; }

signals:
    // The run is over: the hands are played and the table left, or something failed.
    void finished(bool ok);

private:
    void onLoggedIn();
    void onTable(const TableInfo& info);
    void onOwnTurn();
    void onOffers(const meld_offer_vector& offers, bool passOtherwise);
    void onHandEnd();
    void fail(const QString& text);
    void finish();

    BotOptions m_options;
    ConnectionManager m_cm { false };
    std::unique_ptr<TableFeed> m_feed;
    QTimer m_deadline;
    qint32 m_tableId = -1;
    int m_hands = 0;
    bool m_leaving = false;
    bool m_done = false;
    QStringList m_failures;
};

}
