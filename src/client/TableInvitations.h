#pragma once

// Table invitations in the main window: another player's invitation shown (unless turned off,
// busy at the shown table, or from the same player too recently) and answered, and the
// invitations of a table window sent.

#include <QDateTime>
#include <QMap>
#include <QObject>

#include <vector>

class ConnectionManager;
class LobbyController;
class PlayerDb;
class Session;
class TablePages;
class QWidget;

class TableInvitations : public QObject {
    Q_OBJECT
public:
    // None owned; window parents the invitation dialogs.
    struct Parts {
        ConnectionManager* connection = nullptr;
        PlayerDb* players = nullptr;
        LobbyController* lobby = nullptr;
        TablePages* pages = nullptr;
        const Session* session = nullptr;
        QWidget* window = nullptr;
    };
    explicit TableInvitations(const Parts& parts, QObject* parent = nullptr);

public slots:
    void onInvited(qint32 tableId, qint32 playerId);
    void onTableInvitationAccepted(qint32 tableId);
    void onInvitePlayers(qint32 tableId, const std::vector<qint32>& invitees);

private:
    bool shouldShowInvitation(qint32 tableId, qint32 playerId);
    void showTableInvitation(qint32 tableId, qint32 playerId);

    Parts m_parts;
    QMap<qint32, QDateTime> m_lastInvitationShown;
    int m_invitationIntervalMinutes = 10;
};
