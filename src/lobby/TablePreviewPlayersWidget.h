#pragma once

#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <vector>

class PlayerDb;
class QHBoxLayout;
class QLabel;
class ULabel;

// One seat of the table preview: the player's picture above the screen name.
class TablePreviewPlayerWidget : public QFrame {
    Q_OBJECT
public:
    explicit TablePreviewPlayerWidget(QWidget* parent = nullptr);

    void setAvatar(const QPixmap& picture);
    void setScreenName(const QString& name);

    // For tests: what the seat shows.
    QString screenName() const;
    const QLabel* avatarLabel() const { return m_avatar; }

signals:
    // A left click on the seat, at a global position.
    void clicked(QPoint globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_avatar;
    ULabel* m_name;
};

// The row of seats of the previewed table. Players who stay seated keep their places when
// the server reports the table again, so the figures do not jump about.
class TablePreviewPlayersWidget : public QFrame {
    Q_OBJECT
public:
    explicit TablePreviewPlayersWidget(QWidget* parent = nullptr);

    // Not owned; names and pictures follow its updates.
    void setPlayerDb(PlayerDb* db);
    // Rebuilds the row with that many empty seats, unless it already has that many.
    void setSeatCount(int count);

    int seatCount() const { return int(m_seats.size()); }
    // Seat by seat from the left, -1 for an empty seat.
    std::vector<qint32> seatedIds() const;
    TablePreviewPlayerWidget* seatWidget(int index) const;

signals:
    // A click on a seated player's name or picture.
    void userMenuRequested(const QString& nick, QPoint pos);

public slots:
    void onPlayers(const std::vector<qint32>& pids);
    void onPlayerNameUpdate(qint32 pid, const QString& playerName);
    void onPlayerPictureUpdate(qint32 pid);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Seat {
        TablePreviewPlayerWidget* widget;
        qint32 id;
    };

    void showEmpty(Seat& seat);
    void onSeatClicked(TablePreviewPlayerWidget* widget, QPoint globalPos);

    std::vector<Seat> m_seats;
    QPointer<PlayerDb> m_db;
    QPixmap m_emptySeat;
    QHBoxLayout* m_layout;
};
