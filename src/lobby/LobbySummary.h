#pragma once

#include "domain/ServerTypes.h"

#include <QFrame>
#include <QPoint>
#include <QString>

class PlayerDb;
class PlayerList;
class QLabel;
class ULabel;

// The lobby's statistics: players online, tables in play and the latest logins, as the
// server's last summary told them.
class LobbySummary : public QFrame {
    Q_OBJECT
public:
    explicit LobbySummary(QWidget* parent = nullptr);

    // Not owned; the list of latest logins turns ids into names through it.
    void setPlayerDb(PlayerDb* db);

    const lobby_summary_t& summary() const { return m_summary; }
    PlayerList* playerList() const { return m_playerList; }

signals:
    void userMenuRequested(const QString& nick, QPoint pos);

public slots:
    void onLobbySummary(const lobby_summary_t& ls);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void updateTexts();

    lobby_summary_t m_summary;
    ULabel* m_header;
    QLabel* m_playersOnline;
    ULabel* m_latestLogins;
    PlayerList* m_playerList;
    QLabel* m_tablesInPlay;
};
