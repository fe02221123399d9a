#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class GameController;
class GameModel;
class XMPPClient;

// Announces in the own presence every table where the user is seated, so friends see where
// to find the user. Each open table is either waiting for the own seat or for the own leave,
// so repeated seat reports announce once.
class TablePresenceManager : public QObject {
    Q_OBJECT
public:
    // Neither is owned.
    TablePresenceManager(GameController* controller, XMPPClient* client);

    // The lobby path of the model's table, "/" and the table id.
    static QString tablePath(const GameModel& model);

private slots:
    void onGameModelCreated(GameModel* model);
    void onGameModelAboutToBeDestroyed(GameModel* model);
    void onPlayerSeated(qint32 playerId);
    void onPlayerUnseated(qint32 playerId);

private:
    void listenForSeat(GameModel* model);
    void listenForLeave(GameModel* model);

    GameController* m_controller;
    XMPPClient* m_client;
};
