#pragma once

#include "game/TableChatRoom.h"

#include <QStringList>

#include <functional>
#include <vector>

class GameClock;
class QListWidget;

// Stands in for the table's chat room until the chat client provides one: a plain list of
// system lines, each stamped with the server time. Joining and leaving only mark the room.
class SystemLinesChatRoom : public TableChatRoom {
    Q_OBJECT
public:
    explicit SystemLinesChatRoom(QWidget* parent = nullptr);
    ~SystemLinesChatRoom() override;

    void setHiddenNotices(int notices) override { m_hiddenNotices = notices; }
    int hiddenNotices() const { return m_hiddenNotices; }
    void addSystemMessage(const QString& text) override;
    void addClientLine(const std::function<QString()>& text) override;
    void joinTableRoom(qint32 tableId) override;
    void leaveRoom() override;
    bool isJoined() const override { return m_joinedTable != -1; }
    // The table whose room is joined, -1 for none.
    qint32 joinedTable() const { return m_joinedTable; }

    // The clock that stamps the lines (not owned); nullptr restores the server clock.
    void setClock(const GameClock* clock);

    // The lines as shown, oldest first.
    QStringList lines() const;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void addLine(const std::function<QString()>& text);

    QListWidget* m_list;
    // Each row's stamp and text, so that a change of language rewrites the client's lines.
    std::vector<std::pair<QString, std::function<QString()>>> m_rows;
    const GameClock* m_clock;
    int m_hiddenNotices = 0;
    // Lines came while out of sight: the list scrolls to the last one when shown.
    bool m_scrollOwed = false;
    qint32 m_joinedTable = -1;
};
