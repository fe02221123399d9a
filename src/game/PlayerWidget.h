#pragma once

#include "domain/ServerTypes.h"
#include "ui/BugfixWidget.h"

#include <QFrame>
#include <QPixmap>
#include <QString>

class GameClock;
class QLabel;
class TimerView;
class ULabel;

// One player's panel in the side bar: picture, name, seat wind, score or wins, turn timer,
// the last claim (or the ready mark) and the highlight of the player whose turn it is.
// It holds no game state beyond what it shows.
class PlayerWidget : public BugfixWidget {
    Q_OBJECT
    // The style sheet recolours the words of the highlighted panel through this property.
    Q_PROPERTY(bool highlight READ highlight WRITE setHighlight)

public:
    static constexpr int PanelWidth = 228;
    static constexpr int PanelHeight = 98;

    explicit PlayerWidget(QWidget* parent = nullptr);
    ~PlayerWidget() override;

    void setName(const QString& name);
    QString name() const;

    // 0 East .. 3 North.
    void setWind(int wind);
    int wind() const { return m_wind; }

    bool highlight() const { return m_highlight; }
    void setHighlight(bool on);

    void setReady(bool ready);

    void setScore(int score);
    void setWins(int wins);
    // The table's game type: -1 none yet, 0 single hand, 1 tournament, 2 full game.
    void setGameType(int gameType);
    int gameType() const { return m_gameType; }

    // The picture of a claim: meld type bits, ruleset 0-5, win kind (2 on a discard, 3 self-drawn).
    // A chow, pong or kong at a ruleset outside 0-5 raises std::runtime_error: no server value
    // reaches here unchecked.
    void showClaim(int meldType, int ruleset, int winKind);
    void hideClaim();

    void setAvatar(const QPixmap& picture);

    void setTimeSpan(const TimeSpan& span);
    void stopTimer();
    // The clock the turn timer reads (not owned); nullptr restores the server clock.
    void setClock(const GameClock* clock);

    void setWindVisible(bool visible);
    void setScoreVisible(bool visible);

    // What the panel shows, for the side bar's tests and the gallery.
    QString scoreText() const;
    QString unitText() const;
    QString windName() const;
    // The resource the claim label shows ("" for none); the label may be hidden.
    QString claimPictureName() const { return m_claimPicture; }
    bool isClaimShown() const;
    TimerView* timerView() const { return m_timer; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateScoreTexts();
    void showClaimPicture(const QString& resource);

    QLabel* m_highlightLabel;
    ULabel* m_nameLabel;
    QLabel* m_avatarLabel;
    TimerView* m_timer;
    QLabel* m_claimLabel;
    QWidget* m_layoutWidget;
    QLabel* m_windLabel;
    QLabel* m_windText;
    QLabel* m_scoresAndWins;
    QLabel* m_scoresAndWinsLabel;

    // The wind strips, plain and highlighted, loaded at first use.
    QPixmap m_windStrips[2];
    int m_wind = 0;
    int m_score = 0;
    int m_wins = 0;
    int m_gameType = -1;
    bool m_highlight = false;
    int m_claimType = 0;
    int m_claimRuleset = 0;
    int m_claimKind = 0;
    QString m_claimPicture;
};

// A free seat in the side bar's column of panels.
class EmptySeatWidget : public QFrame {
    Q_OBJECT
public:
    explicit EmptySeatWidget(QWidget* parent = nullptr);
    ~EmptySeatWidget() override;

    QString text() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_label;
};
