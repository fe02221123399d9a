/*
 * Lays out one result row: a picture, a name and a grid of up to three caption and value pairs, of
 * which a money row hides the last two. Each setter stores its value with a has-flag and calls
 * showValues. showValues rebuilds every value text from the stored fields, so retranslate can call
 * it too and a language change loses nothing. A money row's first value is the formatted round
 * result; a tournament row shows its mahjong points first and the round result in half points
 * second.
 */
#include "game/RoundScoreWidget.h"

#include "domain/LobbyValues.h"
#include "ui/ULabel.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

struct RoundScoreWidget::Form {
    QLabel* avatar = nullptr;
    ULabel* screenName = nullptr;
    QWidget* widget = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* mahjongPointsLabel = nullptr;
    QLabel* mahjongPoints = nullptr;
    QLabel* roundResultsLabel = nullptr;
    QLabel* roundResults = nullptr;
    QLabel* tournamentPointsLabel = nullptr;
    QLabel* tournamentPoints = nullptr;
};

namespace {

QLabel* makeLabel(QWidget* parent, const char* name, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    return label;
}

}

RoundScoreWidget::RoundScoreWidget(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_form(std::make_unique<Form>())
    , m_kind(kind)
{
    setupForm();
    retranslate();
    // A money row keeps only the first line, the round balance; the widget's size stays fixed
    // either way.
    if (m_kind == MoneyRound) {
        for (QLabel* label : { m_form->roundResultsLabel, m_form->roundResults, m_form->tournamentPointsLabel,
                 m_form->tournamentPoints })
            label->hide();
    }
}

RoundScoreWidget::~RoundScoreWidget() = default;

void RoundScoreWidget::setupForm()
{
    auto& f = *m_form;
    setObjectName(QStringLiteral("RoundScoreWidget"));
    setFixedSize(Width, Height);

    f.avatar = new QLabel(this);
    f.avatar->setObjectName(QStringLiteral("avatar"));
    f.avatar->setGeometry(13, 14, 64, 64);
    f.avatar->setAlignment(Qt::AlignCenter);

    f.screenName = new ULabel(this);
    f.screenName->setObjectName(QStringLiteral("screenName"));
    // Names are the players' own texts: never markup.
    f.screenName->setTextFormat(Qt::PlainText);
    f.screenName->setAlignment(Qt::AlignCenter);
    f.screenName->setGeometry(95, 10, 241, 18);

    f.widget = new QWidget(this);
    f.widget->setObjectName(QStringLiteral("widget"));
    f.widget->setGeometry(106, 27, 216, 65);
    f.gridLayout = new QGridLayout(f.widget);
    f.gridLayout->setObjectName(QStringLiteral("gridLayout"));
    f.gridLayout->setSpacing(0);
    f.gridLayout->setContentsMargins(0, 3, 0, 3);

    const Qt::Alignment caption = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment value = Qt::AlignRight | Qt::AlignVCenter;
    f.mahjongPointsLabel = makeLabel(f.widget, "mahjongPointsLabel", caption);
    f.mahjongPoints = makeLabel(f.widget, "mahjongPoints", value);
    f.roundResultsLabel = makeLabel(f.widget, "roundResultsLabel", caption);
    f.roundResults = makeLabel(f.widget, "roundResults", value);
    f.tournamentPointsLabel = makeLabel(f.widget, "tournamentPointsLabel", caption);
    f.tournamentPoints = makeLabel(f.widget, "tournamentPoints", value);
    f.gridLayout->addWidget(f.mahjongPointsLabel, 0, 0);
    f.gridLayout->addWidget(f.mahjongPoints, 0, 1);
    f.gridLayout->addWidget(f.roundResultsLabel, 1, 0);
    f.gridLayout->addWidget(f.roundResults, 1, 1);
    f.gridLayout->addWidget(f.tournamentPointsLabel, 2, 0);
    f.gridLayout->addWidget(f.tournamentPoints, 2, 1);
}

void RoundScoreWidget::retranslate()
{
    auto& f = *m_form;
    // The same caption label names the balance in a money row and the mahjong points in a
    // tournament row.
    f.mahjongPointsLabel->setText(m_kind == MoneyRound ? tr("Round balance:") : tr("Mahjong points:"));
    f.roundResultsLabel->setText(tr("Round results:"));
    f.tournamentPointsLabel->setText(tr("Tournament points:"));
    showValues();
}

void RoundScoreWidget::showValues()
{
    auto& f = *m_form;
    // Placeholders, not words: they stand until the board fills the row.
    f.screenName->setText(m_hasName ? m_name : QStringLiteral("name"));
    QString first = QStringLiteral("0");
    // In a money row the first value comes from setRoundResult, not setMahjongPoints; points given
    // to a money row are stored but not shown.
    if (m_kind == MoneyRound && m_hasResult)
        first = formatMoney(m_roundResult, false);
    else if (m_kind == TournamentRound && m_hasPoints)
        first = QString::number(m_mahjongPoints);
    f.mahjongPoints->setText(first);
    f.roundResults->setText(
        m_kind == TournamentRound && m_hasResult ? halfPointsText(m_roundResult) : QStringLiteral("0"));
    // A question mark shows until setTournamentPoints is first called.
    f.tournamentPoints->setText(m_hasTournamentPoints ? halfPointsText(m_tournamentPoints) : QStringLiteral("?"));
}

QString RoundScoreWidget::halfPointsText(qint64 halfPoints)
{
    // Values arrive in half points: 7 shows as 3.5 and -4 as -2. The 'g' format with 6 significant
    // digits writes 12345678 as 6.17284e+06.
    return QString::number(static_cast<double>(halfPoints) * 0.5, 'g', 6);
}

void RoundScoreWidget::setName(const QString& name)
{
    m_name = name;
    m_hasName = true;
    // Writes the label directly; the flag makes later showValues calls keep the name instead of
    // the placeholder.
    m_form->screenName->setText(name);
}

void RoundScoreWidget::setAvatar(const QPixmap& avatar)
{
    // Pictures come at 64 x 64; another size is fitted into the frame.
    const QSize room = m_form->avatar->size();
    // The device-independent size accounts for the pixel ratio, so a 128 x 128 picture at ratio 2
    // matches the 64 x 64 frame and is not scaled, while a 100 x 50 picture becomes 64 x 32.
    if (!avatar.isNull() && avatar.deviceIndependentSize().toSize() != room)
        m_form->avatar->setPixmap(avatar.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        m_form->avatar->setPixmap(avatar);
}

void RoundScoreWidget::setMahjongPoints(int points)
{
    m_mahjongPoints = points;
    m_hasPoints = true;
    showValues();
}

void RoundScoreWidget::setRoundResult(qint64 result)
{
    m_roundResult = result;
    m_hasResult = true;
    showValues();
}

void RoundScoreWidget::setTournamentPoints(qint64 points)
{
    m_tournamentPoints = points;
    m_hasTournamentPoints = true;
    showValues();
}

void RoundScoreWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
