#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>

// The table's chat room as the side bar shows it. The chat client supplies the real room;
// SystemLinesChatRoom stands in until then.
class TableChatRoom : public QWidget {
    Q_OBJECT
public:
    // Notices hidden by bit: 1 own join or leave, 2 another's join or leave, 4 own kick or
    // ban, 8 another's kick or ban.
    enum HiddenNotice : int {
        OwnPresence = 1,
        OtherPresence = 2,
        OwnKick = 4,
        OtherKick = 8,
    };

    using QWidget::QWidget;

    virtual void setHiddenNotices(int notices) = 0;
    // A system line in plain text (the room escapes it), stamped with the current server time.
    virtual void addSystemMessage(const QString& text) = 0;
    // A line the client writes: rooms that can ask text again after a change of language do.
    virtual void addClientLine(const std::function<QString()>& text) { addSystemMessage(text()); }
    // The room "table-<id>".
    virtual void joinTableRoom(qint32 tableId) = 0;
    virtual void leaveRoom() = 0;
    virtual bool isJoined() const = 0;

signals:
    // A participant's context menu was asked for, at a global position.
    void userMenuRequested(const QString& nick, QPoint pos);
};
