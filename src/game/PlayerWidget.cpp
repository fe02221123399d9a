/*
 * Draws one seat's panel at fixed pixel positions. It keeps the wind, score, wins, game type,
 * highlight flag and last claim's arguments beside the labels only so it can draw them again.
 * Setters write into the labels at once. setHighlight switches the wind strip and re-runs setWind,
 * and a language change re-runs updateScoreTexts, setWind and the claim picture from the kept
 * values. claimPicture picks a resource name from the meld type, the ruleset family and the win
 * kind; EmptySeatWidget is a frame of the same size with one translated label.
 */
#include "game/PlayerWidget.h"

#include "domain/RulesetInfo.h"
#include "domain/Tile.h"
#include "game/GameLog.h"
#include "game/TimerView.h"
#include "ui/ULabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// The wind strips hold four cells side by side: East, South, West, North.
constexpr int WindCellWidth = 26;
constexpr int WindCellHeight = 21;

bool isRiichiFamily(int ruleset)
{
    // Throws for a ruleset outside 0-5; the claim pictures of the riichi family differ.
    return rulesetInfo(ruleset).isRiichi() != 0;
}

QString claimPicture(int meldType, int ruleset, int winKind)
{
    // Only the chow, pong and kong cases call this, so only they look up the ruleset; a mahjong or
    // riichi claim gets its picture with any ruleset value.
    const auto byFamily = [ruleset](const char* riichi, const char* other) {
        return QString::fromLatin1(isRiichiFamily(ruleset) ? riichi : other);
    };
    switch (meldType) {
    case CHOW:
        return byFamily("textimages:claim-chii.png", "textimages:claim-chow.png");
    case PONG:
        return byFamily("textimages:claim-pon.png", "textimages:claim-pong.png");
    case KONG:
        return byFamily("textimages:claim-kan.png", "textimages:claim-kong.png");
    // The win kind picks the picture whatever the ruleset: 2 gives ron, 3 gives tsumo, and any
    // other value gives the plain mahjong picture.
    case MAHJONG:
        if (winKind == 2)
            return QStringLiteral("textimages:claim-ron.png");
        if (winKind == 3)
            return QStringLiteral("textimages:claim-tsumo.png");
        return QStringLiteral("textimages:claim-mahjong.png");
    case RIICHI:
        return QStringLiteral("textimages:claim-riichi.png");
    // An unknown meld type yields an empty name, which showClaimPicture turns into an empty pixmap
    // while the label is still shown.
    default:
        return QString();
    }
}

QLabel* label(QWidget* parent, const char* objectName)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(objectName));
    return l;
}

}

PlayerWidget::PlayerWidget(QWidget* parent)
    : BugfixWidget(parent)
{
    setObjectName(QStringLiteral("PlayerWidget"));
    // Every child below is placed by absolute geometry inside this fixed 228 x 98 area; only the
    // top row uses a layout.
    setFixedSize(PanelWidth, PanelHeight);

    m_highlightLabel = label(this, "highlightLabel");
    // This small size holds only until setHighlight(true) stretches the label over the whole
    // panel.
    m_highlightLabel->setGeometry(0, 0, 6, 16);

    m_nameLabel = new ULabel(this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setWordWrap(true);
    m_nameLabel->setElideMode(Qt::ElideRight);
    // A screen name is the player's own text: never markup.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setGeometry(72, 30, 149, 20);

    m_avatarLabel = label(this, "avatarLabel");
    m_avatarLabel->setMinimumSize(64, 64);
    m_avatarLabel->setGeometry(4, 30, 64, 64);
    m_avatarLabel->setAlignment(Qt::AlignCenter);

    m_timer = new TimerView(this);
    m_timer->setObjectName(QStringLiteral("timer"));
    m_timer->setGeometry(175, 50, 35, 35);

    m_claimLabel = label(this, "claimLabel");
    m_claimLabel->setGeometry(65, 50, 99, 47);

    m_layoutWidget = new QWidget(this);
    m_layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
    m_layoutWidget->setGeometry(0, 1, 223, 29);
    auto* row = new QHBoxLayout(m_layoutWidget);
    row->setContentsMargins(0, 0, 0, 0);
    auto* windRow = new QHBoxLayout();
    windRow->setSpacing(6);
    m_windLabel = label(m_layoutWidget, "windLabel");
    m_windLabel->setMinimumSize(WindCellWidth, WindCellHeight);
    m_windLabel->setAlignment(Qt::AlignVCenter);
    windRow->addWidget(m_windLabel);
    m_windText = label(m_layoutWidget, "windText");
    m_windText->setAlignment(Qt::AlignVCenter);
    windRow->addWidget(m_windText);
    row->addLayout(windRow);
    row->addItem(new QSpacerItem(40, 27, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_scoresAndWins = label(m_layoutWidget, "scoresAndWins");
    m_scoresAndWins->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_scoresAndWins);
    m_scoresAndWinsLabel = label(m_layoutWidget, "scoresAndWinsLabel");
    m_scoresAndWinsLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_scoresAndWinsLabel);

    m_windLabel->setBackgroundRole(QPalette::NoRole);
    m_score = 0;
    m_wins = 0;
    updateScoreTexts();
    m_claimLabel->hide();
    // Stored as on and switched off, so that the off state is set up in full once.
    m_highlight = true;
    setHighlight(false);
    setWindVisible(false);
    setScoreVisible(false);
    m_highlightLabel->setPixmap(QPixmap(QStringLiteral("resources:/sb-hilight.png")));
    // The timer goes to the bottom of the stacking order here; setHighlight later puts the
    // highlight picture just under it.
    m_timer->lower();
}

PlayerWidget::~PlayerWidget() = default;

void PlayerWidget::setName(const QString& name)
{
    m_nameLabel->setText(name);
}

QString PlayerWidget::name() const
{
    return m_nameLabel->fullText();
}

void PlayerWidget::setWind(int wind)
{
    // Loaded once: the look-up of the file at every turn costs more than the copy.
    QPixmap& strip = m_windStrips[m_highlight ? 1 : 0];
    // Slot 1 holds the highlighted strip and slot 0 the plain one; a strip that fails to load
    // stays null and is tried again on the next call.
    if (strip.isNull()) {
        strip.load(m_highlight ? QStringLiteral("resources:/sb-winds-hilight.png")
                               : QStringLiteral("resources:/sb-winds.png"));
    }
    // Each cell is 26 pixels wide, so wind 2 (West) copies x 52 to 78. A wind outside 0-3 clears
    // the picture but is still stored and passed to windText.
    if (wind >= 0 && wind <= 3 && !strip.isNull())
        m_windLabel->setPixmap(strip.copy(wind * WindCellWidth, 0, WindCellWidth, WindCellHeight));
    else
        m_windLabel->setPixmap(QPixmap());
    m_windText->setText(windText(wind));
    m_wind = wind;
}

void PlayerWidget::setHighlight(bool on)
{
    if (on == m_highlight)
        return;
    m_highlight = on;
    m_highlightLabel->setVisible(on);
    // Stretches the highlight picture over the whole panel, replacing the 6 x 16 size it got at
    // construction.
    m_highlightLabel->setGeometry(rect());
    // Redraws the wind from the strip that matches the new state.
    setWind(m_wind);
    // Setting a sheet of its own makes the style read the property again for its selectors.
    setStyleSheet(on ? QStringLiteral("/* */") : QString());
    if (on)
        m_highlightLabel->stackUnder(m_timer);
}

void PlayerWidget::setReady(bool ready)
{
    if (ready) {
        // Goes through showClaimPicture alone and leaves the stored claim arguments untouched;
        // changeEvent tells a ready mark from a claim by the stored resource name.
        showClaimPicture(QStringLiteral("textimages:ready.png"));
        m_claimLabel->show();
    } else {
        m_claimLabel->hide();
    }
}

void PlayerWidget::setScore(int score)
{
    m_score = score;
    updateScoreTexts();
}

void PlayerWidget::setWins(int wins)
{
    m_wins = wins;
    updateScoreTexts();
}

void PlayerWidget::setGameType(int gameType)
{
    m_gameType = gameType;
    updateScoreTexts();
}

void PlayerWidget::showClaim(int meldType, int ruleset, int winKind)
{
    // Computed before anything is stored: if the ruleset look-up throws, the previous claim
    // arguments and the label's visibility stay as they were.
    const QString picture = claimPicture(meldType, ruleset, winKind);
    m_claimType = meldType;
    m_claimRuleset = ruleset;
    m_claimKind = winKind;
    showClaimPicture(picture);
    m_claimLabel->show();
}

void PlayerWidget::hideClaim()
{
    m_claimLabel->hide();
}

void PlayerWidget::setAvatar(const QPixmap& picture)
{
    m_avatarLabel->setPixmap(picture);
}

void PlayerWidget::setTimeSpan(const TimeSpan& span)
{
    m_timer->setTimeSpan(span);
}

void PlayerWidget::stopTimer()
{
    m_timer->setTimeSpan(TimeSpan());
}

void PlayerWidget::setClock(const GameClock* clock)
{
    m_timer->setClock(clock);
}

void PlayerWidget::setWindVisible(bool visible)
{
    m_windLabel->setVisible(visible);
    m_windText->setVisible(visible);
}

void PlayerWidget::setScoreVisible(bool visible)
{
    m_scoresAndWins->setVisible(visible);
    m_scoresAndWinsLabel->setVisible(visible);
}

QString PlayerWidget::scoreText() const
{
    return m_scoresAndWins->text();
}

QString PlayerWidget::unitText() const
{
    return m_scoresAndWinsLabel->text();
}

QString PlayerWidget::windName() const
{
    return m_windText->text();
}

bool PlayerWidget::isClaimShown() const
{
    return !m_claimLabel->isHidden();
}

void PlayerWidget::updateScoreTexts()
{
    // While m_gameType is -1, which holds until setGameType is called, both labels stay empty even
    // after a score or wins value arrives.
    switch (m_gameType) {
    case -1:
        m_scoresAndWins->clear();
        m_scoresAndWinsLabel->clear();
        break;
    case 0:
        // %L1 uses the locale's digit grouping, so 12345 becomes 12,345 under an English locale.
        m_scoresAndWins->setText(QStringLiteral("%L1").arg(m_wins));
        // The unit word alone; the number stands in the other label.
        m_scoresAndWinsLabel->setText(
            tr("%nwins", "don't include %n in translation, only used to get correct noun form", m_wins));
        break;
    case 1:
    case 2:
        m_scoresAndWins->setText(QStringLiteral("%L1").arg(m_score));
        m_scoresAndWinsLabel->setText(
            tr("%npts", "don't include %n in translation, only used to get correct noun form", std::abs(m_score)));
        break;
    default:
        m_scoresAndWins->clear();
        qCWarning(lcGame) << "Unrecognized game_type:" << m_gameType;
        break;
    }
}

void PlayerWidget::showClaimPicture(const QString& resource)
{
    m_claimPicture = resource;
    // An empty name sets an empty pixmap instead of asking QPixmap to load nothing.
    m_claimLabel->setPixmap(resource.isEmpty() ? QPixmap() : QPixmap(resource));
}

void PlayerWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        updateScoreTexts();
        // Re-runs setWind so windText is called again under the new language.
        setWind(m_wind);
        // Each language letters its own claim pictures.
        if (isClaimShown()) {
            // The ready mark has no claim arguments, so it is reloaded by its name; any other
            // shown picture is rebuilt from the stored meld type, ruleset and win kind.
            if (m_claimPicture == QLatin1String("textimages:ready.png"))
                showClaimPicture(m_claimPicture);
            else
                showClaim(m_claimType, m_claimRuleset, m_claimKind);
        }
    }
    BugfixWidget::changeEvent(event);
}

EmptySeatWidget::EmptySeatWidget(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("EmptySeatWidget"));
    // Takes the player panel's size so a free seat fills the same slot in the column.
    setFixedSize(PlayerWidget::PanelWidth, PlayerWidget::PanelHeight);
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label);
    retranslate();
}

EmptySeatWidget::~EmptySeatWidget() = default;

QString EmptySeatWidget::text() const
{
    return m_label->text();
}

void EmptySeatWidget::retranslate()
{
    m_label->setText(tr("Waiting for player"));
}

void EmptySeatWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}
