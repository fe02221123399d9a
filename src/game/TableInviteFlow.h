#pragma once

#include <QObject>

#include <set>
#include <vector>

class TableInviteDialog;

// The table window's side of its invite dialog: when the candidate list is rebuilt, when
// the server is asked for players online, which answer is taken, and who is hidden because
// they sit at the table.
class TableInviteFlow : public QObject {
    Q_OBJECT
public:
    // Players asked for in one players-online request.
    static constexpr int PlayersPerRequest = 10;
    // With this many invited since the last rebuild, an empty list no longer asks for more.
    static constexpr int InviteLimit = 40;

    TableInviteFlow(TableInviteDialog* dialog, qint32 ownPlayerId, QObject* parent);
    ~TableInviteFlow() override;

    void setTableId(qint32 tableId);
    // The seats as a newly attached model has them; every one hidden from the list.
    void setSeatedPlayers(const std::vector<qint32>& playerIds);
    void playerSeated(qint32 playerId);
    void playerUnseated(qint32 playerId);

    // The list is rebuilt at the next opening: on a new hand and when the table is cleared
    // (which also hides the dialog).
    void handStarted();
    void tableCleared();
    bool rebuildPending() const { return m_rebuild; }

    // The invite button of the waiting window.
    void open();

    int pendingRequest() const { return m_pendingRequest; }

public slots:
    // The id the server's answer to the latest request will carry.
    void setPlayersOnlineRequest(int requestId);
    void onPlayersOnline(int requestId, const std::vector<qint32>& playerIds);

signals:
    void queryPlayersOnline(qint32 tableId, int maxPlayers, std::vector<qint32> exclude);

private:
    void rebuild();
    bool askServer();

    TableInviteDialog* m_dialog;
    qint32 m_ownPlayerId;
    qint32 m_tableId = -1;
    std::set<qint32> m_seated;
    bool m_rebuild = true;
    int m_pendingRequest = -1;
};
