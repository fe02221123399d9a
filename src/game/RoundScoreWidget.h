#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <memory>

class QGridLayout;
class QLabel;
class ULabel;

// One player's line on the round score board: picture, name and the round's numbers. A
// money round shows only the balance; a tournament round the mahjong points, the round
// result and the tournament points, both of the latter counted in half points.
class RoundScoreWidget : public QWidget {
    Q_OBJECT
public:
    enum Kind : int {
        MoneyRound = 0,
        TournamentRound = 1,
    };

    static constexpr int Width = 334;
    static constexpr int Height = 94;

    explicit RoundScoreWidget(Kind kind, QWidget* parent = nullptr);
    ~RoundScoreWidget() override;

    Kind kind() const { return m_kind; }

    void setName(const QString& name);
    QString name() const { return m_name; }
    void setAvatar(const QPixmap& avatar);

    void setMahjongPoints(int points);
    // Half points at a tournament round, cents at a money round.
    void setRoundResult(qint64 result);
    // Half points.
    void setTournamentPoints(qint64 points);

    int mahjongPoints() const { return m_mahjongPoints; }
    qint64 roundResult() const { return m_roundResult; }
    qint64 tournamentPoints() const { return m_tournamentPoints; }

    // A count of half points as shown: "4", "-2", "1.5".
    static QString halfPointsText(qint64 halfPoints);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Form;

    void setupForm();
    void retranslate();
    void showValues();

    std::unique_ptr<Form> m_form;
    Kind m_kind;
    int m_mahjongPoints = 0;
    qint64 m_roundResult = 0;
    qint64 m_tournamentPoints = 0;
    QString m_name;
    // The form shows its placeholders until a value is set.
    bool m_hasName = false;
    bool m_hasPoints = false;
    bool m_hasResult = false;
    bool m_hasTournamentPoints = false;
};
