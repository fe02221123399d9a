#pragma once

#include "account/PlayerDb.h"

#include <QColor>
#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QLabel;
class QVBoxLayout;

// A few clickable player names, one a line, of the latest lobby summary. Players without
// a chosen screen name are left out; a click asks the owner for the user menu.
class PlayerList : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QColor nickColor READ nickColor WRITE setNickColor)
public:
    static constexpr int MaxPlayers = 4;

    explicit PlayerList(QWidget* parent = nullptr);
    ~PlayerList() override;

    void setPlayerDb(PlayerDb* playerDb);
    PlayerDb* playerDb() const { return m_playerDb; }

    QColor nickColor() const { return m_nickColor; }
    // Applies to the names shown from now on.
    void setNickColor(const QColor& color) { m_nickColor = color; }

    // The shown names, top to bottom.
    QStringList shownNames() const;
    // The label of a shown player, or null.
    QLabel* labelOf(qint32 pid) const;

signals:
    void userMenuRequested(const QString& nick, const QPoint& pos);

public slots:
    void onPlayers(const std::vector<qint32>& pids);
    void onLinkActivated(const QString& link);

private:
    class ScreenNameCallback;
    struct Shown {
        QString name;
        QLabel* label = nullptr; // a child of the list
    };

    void clear();
    // A lookup of the given list answered.
    void addPlayer(quint64 generation, const UserInfo& user);

    QVBoxLayout* m_layout;
    QVBoxLayout* m_players;
    std::map<qint32, Shown> m_shown;
    QPointer<PlayerDb> m_playerDb;
    QColor m_nickColor;
    // Each id list is one generation; answers for an older one are dropped.
    quint64 m_generation = 0;
};
