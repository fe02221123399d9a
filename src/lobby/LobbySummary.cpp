/*
 * Builds a panel of three stacked frames: a header with the lobby title, a middle with the
 * players-online count, the latest-logins list and the tables-in-play count, and an empty bottom.
 * onLobbySummary stores the server's summary and redraws from that stored copy. A language change
 * can therefore rebuild every text in the new language without waiting for another summary. The
 * latest-logins caption stays hidden until the first summary arrives. The player list's user-menu
 * requests pass through unchanged as this widget's own signal.
 */
#include "lobby/LobbySummary.h"

#include "lobby/PlayerList.h"
#include "ui/ULabel.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

LobbySummary::LobbySummary(QWidget* parent)
    : QFrame(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("lobbySummary"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("lobbySummaryHeader"));
    auto* headerLayout = new QVBoxLayout(header);
    m_header = new ULabel(header);
    m_header->setObjectName(QStringLiteral("lobbySummaryHeaderLabel"));
    headerLayout->addWidget(m_header);
    outer->addWidget(header);

    auto* middle = new QFrame(this);
    middle->setObjectName(QStringLiteral("lobbySummaryMiddle"));
    auto* middleLayout = new QVBoxLayout(middle);
    m_playersOnline = new QLabel(middle);
    m_playersOnline->setObjectName(QStringLiteral("playersOnline"));
    m_playersOnline->setTextFormat(Qt::PlainText);
    m_latestLogins = new ULabel(middle);
    m_latestLogins->setObjectName(QStringLiteral("latestLoginsLabel"));
    m_playerList = new PlayerList(middle);
    m_playerList->setObjectName(QStringLiteral("playerList"));
    m_tablesInPlay = new QLabel(middle);
    m_tablesInPlay->setObjectName(QStringLiteral("tablesInPlay"));
    m_tablesInPlay->setTextFormat(Qt::PlainText);
    middleLayout->addWidget(m_playersOnline);
    middleLayout->addWidget(m_latestLogins);
    middleLayout->addWidget(m_playerList);
    middleLayout->addWidget(m_tablesInPlay);
    middleLayout->addStretch(1);
    // Stretch 1 gives the middle frame all spare height, so header and bottom keep their natural
    // size.
    outer->addWidget(middle, 1);

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("lobbySummaryBottom"));
    outer->addWidget(bottom);

    // Only the fixed captions are set here; the count labels stay empty until a summary arrives.
    retranslate();
    m_latestLogins->hide();
    connect(m_playerList, &PlayerList::userMenuRequested, this, &LobbySummary::userMenuRequested);
}

void LobbySummary::setPlayerDb(PlayerDb* db)
{
    m_playerList->setPlayerDb(db);
}

void LobbySummary::retranslate()
{
    m_header->setText(tr("Lobby"));
    m_latestLogins->setText(tr("Latest logins:"));
}

void LobbySummary::onLobbySummary(const lobby_summary_t& ls)
{
    m_summary = ls;
    // Shown from the first summary on and never hidden again.
    m_latestLogins->show();
    updateTexts();
}

void LobbySummary::updateTexts()
{
    m_playersOnline->setText(tr("Players online: %1").arg(m_summary.playersOnline));
    m_tablesInPlay->setText(tr("Tables in play: %1").arg(m_summary.tablesInPlay));
    m_playerList->onPlayers(m_summary.latestLogins);
}

void LobbySummary::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The count texts are built from translated patterns with arg, so they must be rebuilt as
        // well as the captions.
        updateTexts();
    }
    QFrame::changeEvent(event);
}
