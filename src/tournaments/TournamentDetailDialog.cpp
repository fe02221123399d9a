/*
 * Shows one tournament in a dialog: its facts, round countdowns, players or standings, the payout
 * structure or its tables, and a web info page. The caller gives it a tournament through
 * setTournament and a shared TableModel through setTableModel. Updates, prize configurations,
 * rankings and removal arrive through slots that ignore other ids and tournaments already removed.
 * updateTexts is the hub: it shows or hides sections by status, starts or stops a one-second timer
 * for the countdowns, and subscribes to or drops the tournament's tables path. Table rows, each
 * with a Watch button, appear as the model reports matching tables, and a close waits, hidden,
 * until each requested watch is confirmed through onTableWatched.
 */
#include "tournaments/TournamentDetailDialog.h"

#include "base/Utils.h"
#include "domain/TableInfo.h"
#include "lobby/TableModel.h"
#include "tournaments/TournamentPrizeStructureModel.h"
#include "tournaments/TournamentRankingModel.h"
#include "tournaments/TournamentTexts.h"
#include "tournaments/TournamentsLog.h"
#include "ui/UPushButton.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTimerEvent>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Period of the countdown timer, which runs only while isRefreshed holds for the status.
constexpr int refreshMs = 1000;
// Rows of the tables list seen before it scrolls.
constexpr int shownTableRows = 6;

// Statuses that keep the refresh timer running. Seating is not among them, so its round texts
// change only when an update arrives.
bool isRefreshed(int status)
{
    return status == TournamentInfo::Open || status == TournamentInfo::Closed || status == TournamentInfo::Playing
        || status == TournamentInfo::Paused;
}

// Seating and Playing are the only statuses that subscribe to the tables path and show the tables
// list. Paused is not one of them, so a pause drops the subscription and a resume takes it again.
bool hasTables(int status)
{
    return status == TournamentInfo::Seating || status == TournamentInfo::Playing;
}

// The label's parent owns it.
QLabel* makeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Names and texts from the server are never rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Gives a flat list: no expand arrows, full-row focus and no header. Sorting is switched on only
// when asked, so the player list sorts but the prize list keeps its model's row order.
void setUpList(QTreeView* view, bool sorting)
{
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setAlternatingRowColors(false);
    view->setAllColumnsShowFocus(true);
    view->setSortingEnabled(sorting);
    view->header()->hide();
}

}

// The filter and the prize model are children of the dialog and die with it. The ranking model is
// instead replaced in each setTournament.
TournamentDetailDialog::TournamentDetailDialog(QWidget* parent, InfoPageFactory pages)
    : MahjongDialog(parent, ShowCloseButton)
    , m_playerFilter(new TournamentPlayerFilter(this))
    , m_prizeModel(new TournamentPrizeStructureModel(this))
{
    buildForm(pages);
    // The title is the tournament's name, which the server chooses: never rich text.
    titleLabel()->setTextFormat(Qt::PlainText);

    m_playerList->header()->hide();
    // Sorts on column 0, which updateTexts later hides and shrinks to width 0 once the filter has
    // columns, so rows follow a column the user does not see.
    m_playerList->sortByColumn(0, Qt::AscendingOrder);
    m_playerList->setModel(m_playerFilter);
    m_playerList->hide();
    // A right click is mapped to a ranking entry in onPlayerListContextMenu.
    m_playerList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_playerList, &QWidget::customContextMenuRequested, this, &TournamentDetailDialog::onPlayerListContextMenu);

    m_prizeList->header()->hide();
    m_prizeList->setModel(m_prizeModel);

    connect(m_joinButton, &QPushButton::clicked, this, &TournamentDetailDialog::onJoinButtonClicked);
    connect(m_leaveButton, &QPushButton::clicked, this, &TournamentDetailDialog::onLeaveButtonClicked);
    connect(m_freeTextSearch, &QLineEdit::textChanged, this, &TournamentDetailDialog::onFreeTextSearchChanged);

    // The page stays hidden until a load succeeds (onLoadFinished).
    connect(m_webView, &InfoPage::loadFinished, this, &TournamentDetailDialog::onLoadFinished);
    connect(m_webView, &InfoPage::linkClicked, this, &TournamentDetailDialog::onLinkClicked);
    m_webView->hide();

    updateTexts();
}

TournamentDetailDialog::~TournamentDetailDialog()
{
    // Releases the tables path while the model pointer is still held. If the model died first,
    // onModelDestroyed has already nulled the pointer and this does nothing.
    unsubscribeTables();
    // The rows' widgets go before the form that holds them.
    m_tableRows.clear();
}

// Builds the widget tree once. Each widget gets a parent, except m_contentFrame, which goes to
// setContent. The removed panel and the content panel are stacked, and updateTexts keeps only one
// of them visible.
void TournamentDetailDialog::buildForm(const InfoPageFactory& pages)
{
    m_contentFrame = new QFrame;
    m_contentFrame->setObjectName(QStringLiteral("TournamentDetailContent"));
    m_contentFrame->resize(1359, 657);
    auto* top = new QVBoxLayout(m_contentFrame);
    top->setContentsMargins(6, 6, 6, 6);
    // The frame's minimum and maximum follow its layout, so its size tracks the sections that
    // updateTexts shows or hides.
    top->setSizeConstraint(QLayout::SetMinAndMaxSize);

    m_removedContainer = new QFrame(m_contentFrame);
    m_removedContainer->setObjectName(QStringLiteral("removedContainer"));
    auto* removed = new QVBoxLayout(m_removedContainer);
    removed->setSpacing(3);
    removed->setContentsMargins(6, 6, 6, 6);
    m_removedLabel = makeLabel(m_removedContainer, "removedLabel");
    removed->addWidget(m_removedLabel);
    removed->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    top->addWidget(m_removedContainer);

    m_contentContainer = new QFrame(m_contentFrame);
    m_contentContainer->setObjectName(QStringLiteral("contentContainer"));
    auto* content = new QHBoxLayout(m_contentContainer);
    content->setSpacing(3);
    content->setContentsMargins(0, 0, 0, 0);

    auto* leftSide = new QWidget(m_contentContainer);
    leftSide->setObjectName(QStringLiteral("leftSideContainer"));
    auto* left = new QVBoxLayout(leftSide);
    left->setSpacing(6);
    left->setContentsMargins(0, 0, 0, 0);

    m_informationContainer = new QGroupBox(leftSide);
    m_informationContainer->setObjectName(QStringLiteral("informationContainer"));
    auto* information = new QGridLayout(m_informationContainer);
    information->setContentsMargins(6, 6, 6, 6);
    information->setVerticalSpacing(3);
    information->setColumnStretch(0, 1);
    information->setColumnStretch(1, 1);
    m_rulesLabel = makeLabel(m_informationContainer, "rulesLabel");
    information->addWidget(m_rulesLabel, 0, 0, 1, 2);
    m_startsLabel = makeLabel(m_informationContainer, "startsLabel");
    m_durationLabel = makeLabel(m_informationContainer, "durationLabel");
    m_pausesLabel = makeLabel(m_informationContainer, "pausesLabel");
    m_buyInLabel = makeLabel(m_informationContainer, "buyInLabel");
    m_potLabel = makeLabel(m_informationContainer, "potLabel");
    // Column 0 takes starts, duration, pauses, buy-in and pot in rows 1 to 5. Column 1 takes
    // status, registered, minimum and maximum in rows 1 to 4. That leaves row 0 for the rules and
    // row 6 for the registration close, both spanning the two columns.
    int row = 1;
    for (QLabel* label : { m_startsLabel, m_durationLabel, m_pausesLabel, m_buyInLabel, m_potLabel })
        information->addWidget(label, row++, 0);
    m_statusLabel = makeLabel(m_informationContainer, "statusLabel");
    m_registeredLabel = makeLabel(m_informationContainer, "registeredLabel");
    m_minimumLabel = makeLabel(m_informationContainer, "minimumLabel");
    m_maximumLabel = makeLabel(m_informationContainer, "maximumLabel");
    row = 1;
    for (QLabel* label : { m_statusLabel, m_registeredLabel, m_minimumLabel, m_maximumLabel })
        information->addWidget(label, row++, 1);
    m_registrationCloseLabel = makeLabel(m_informationContainer, "registrationCloseLabel");
    information->addWidget(m_registrationCloseLabel, 6, 0, 1, 2);
    left->addWidget(m_informationContainer);

    m_tournamentInPlayContainer = new QGroupBox(leftSide);
    m_tournamentInPlayContainer->setObjectName(QStringLiteral("tournamentInPlayContainer"));
    auto* inPlay = new QVBoxLayout(m_tournamentInPlayContainer);
    m_currentRoundLabel = makeLabel(m_tournamentInPlayContainer, "currentRoundLabel");
    m_nextBreakLabel = makeLabel(m_tournamentInPlayContainer, "nextBreakLabel");
    inPlay->addWidget(m_currentRoundLabel);
    inPlay->addWidget(m_nextBreakLabel);
    left->addWidget(m_tournamentInPlayContainer);

    // The players column and the payout/tables column sit side by side. The prize list and the
    // tables scroll area share one column and one header, and updateTexts shows at most one of
    // them.
    auto* lists = new QHBoxLayout;
    auto* playersColumn = new QVBoxLayout;
    m_playersHeaderFrame = new QFrame(leftSide);
    m_playersHeaderFrame->setObjectName(QStringLiteral("playersHeaderFrame"));
    auto* playersHeader = new QHBoxLayout(m_playersHeaderFrame);
    m_playersHeader = makeLabel(m_playersHeaderFrame, "playersHeader");
    playersHeader->addWidget(m_playersHeader);
    playersColumn->addWidget(m_playersHeaderFrame);
    m_playerList = new QTreeView(leftSide);
    m_playerList->setObjectName(QStringLiteral("playerList"));
    setUpList(m_playerList, true);
    m_playerList->setMinimumWidth(170);
    playersColumn->addWidget(m_playerList);
    lists->addLayout(playersColumn);

    auto* payoutColumn = new QVBoxLayout;
    m_payoutAndTablesHeaderFrame = new QFrame(leftSide);
    m_payoutAndTablesHeaderFrame->setObjectName(QStringLiteral("payoutAndTablesHeaderFrame"));
    auto* payoutHeader = new QHBoxLayout(m_payoutAndTablesHeaderFrame);
    m_payoutAndTablesHeader = makeLabel(m_payoutAndTablesHeaderFrame, "payoutAndTablesHeader");
    payoutHeader->addWidget(m_payoutAndTablesHeader);
    payoutColumn->addWidget(m_payoutAndTablesHeaderFrame);
    m_prizeList = new QTreeView(leftSide);
    m_prizeList->setObjectName(QStringLiteral("prizeList"));
    setUpList(m_prizeList, false);
    // Room for places, share and amount without a scroll bar.
    m_prizeList->setMinimumWidth(290);
    payoutColumn->addWidget(m_prizeList);
    m_tableListScrollArea = new QScrollArea(leftSide);
    m_tableListScrollArea->setObjectName(QStringLiteral("tableListScrollArea"));
    m_tableListScrollArea->setFrameShape(QFrame::NoFrame);
    m_tableListScrollArea->setWidgetResizable(true);
    QSizePolicy scrollPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    scrollPolicy.setHorizontalStretch(10);
    m_tableListScrollArea->setSizePolicy(scrollPolicy);
    // Table rows go in the grid, above a spacer that keeps them at the top when there are only a
    // few.
    auto* tableList = new QWidget;
    tableList->setObjectName(QStringLiteral("tableList"));
    auto* tableListOuter = new QVBoxLayout(tableList);
    m_tableListLayout = new QGridLayout;
    m_tableListLayout->setObjectName(QStringLiteral("tableListLayout"));
    tableListOuter->addLayout(m_tableListLayout);
    tableListOuter->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_tableListScrollArea->setWidget(tableList);
    payoutColumn->addWidget(m_tableListScrollArea);
    lists->addLayout(payoutColumn);
    lists->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    left->addLayout(lists, 1);

    auto* bottom = new QHBoxLayout;
    m_findLabel = makeLabel(leftSide, "findLabel");
    bottom->addWidget(m_findLabel);
    m_freeTextSearch = new QLineEdit(leftSide);
    m_freeTextSearch->setObjectName(QStringLiteral("freeTextSearch"));
    m_freeTextSearch->setMinimumWidth(200);
    bottom->addWidget(m_freeTextSearch);
    bottom->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_joinButton = new UPushButton(leftSide);
    m_joinButton->setObjectName(QStringLiteral("joinButton"));
    m_leaveButton = new UPushButton(leftSide);
    m_leaveButton->setObjectName(QStringLiteral("leaveButton"));
    bottom->addWidget(m_joinButton);
    bottom->addWidget(m_leaveButton);
    left->addLayout(bottom);
    content->addWidget(leftSide);

    auto* webColumn = new QVBoxLayout;
    // Gets stretch 1 in the content row, so extra width goes to the web page rather than to the
    // left side.
    m_webView = createInfoPage(pages, m_contentContainer);
    m_webView->setObjectName(QStringLiteral("webView"));
    m_webView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    webColumn->addWidget(m_webView);
    webColumn->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    content->addLayout(webColumn, 1);
    top->addWidget(m_contentContainer);

    setContent(m_contentFrame);
    m_contentFrame->setWindowTitle(QString());
    retranslateForm();
}

// Sets the fixed texts, including the Watch button of each listed table. It then refits the table
// list, because translated button text can change the row widths.
void TournamentDetailDialog::retranslateForm()
{
    m_removedLabel->setText(tr("Tournament is removed"));
    m_informationContainer->setTitle(tr("Information"));
    m_tournamentInPlayContainer->setTitle(tr("Round information"));
    m_findLabel->setText(tr("Find:"));
    m_joinButton->setText(tr("Register"));
    m_leaveButton->setText(tr("Unregister"));
    for (auto& [id, row] : m_tableRows)
        row.button->setText(tr("Watch"));
    fitTableList();
}

// Serves both as the subscription path and as the prefix for matching table addresses. For
// example, id 12 gives "101/mtt/12".
QString TournamentDetailDialog::tablesPath(qint32 tournamentId)
{
    return QStringLiteral("101/mtt/%1").arg(tournamentId);
}

void TournamentDetailDialog::setTournament(const TournamentInfo& info)
{
    // The same id returns at once, so setting the current tournament again neither reloads the
    // page nor resets the rankings.
    if (info.id == m_tournament.id)
        return;
    // The path is built from the record's id: drop it before the record changes.
    unsubscribeTables();
    m_tournament = info;
    // The filter is pointed at a fresh ranking model for the new id, so standings from the
    // previous tournament are not shown.
    delete m_rankingModel;
    m_rankingModel = new TournamentRankingModel(info.id, this);
    m_playerFilter->setSourceModel(m_rankingModel);
    // An empty info URL loads nothing.
    if (!info.infoUrl.isEmpty())
        m_webView->load(info.infoUrl);
    updatePrizeStructure();
    updateTexts();
}

void TournamentDetailDialog::setTableModel(TableModel* model)
{
    if (model == m_tableModel)
        return;
    // Cuts every connection from the old model to this dialog, so its table signals and its
    // destruction no longer reach here.
    if (m_tableModel)
        disconnect(m_tableModel, nullptr, this, nullptr);
    m_tableModel = model;
    if (!m_tableModel)
        return;
    connect(m_tableModel, &TableModel::tableAdded, this, &TournamentDetailDialog::onTableAdded);
    connect(m_tableModel, &TableModel::tableRemoved, this, &TournamentDetailDialog::onTableRemoved);
    connect(m_tableModel, &QObject::destroyed, this, &TournamentDetailDialog::onModelDestroyed);
    // A status that already holds tables subscribes now that there is a model.
    if (m_tournamentExists && hasTables(m_tournament.status))
        subscribeTables();
}

void TournamentDetailDialog::onTournamentUpdated(const TournamentInfo& info)
{
    // Updates for other tournaments, or arriving after removal, are ignored.
    if (info.id != m_tournament.id || !m_tournamentExists)
        return;
    m_tournament = info;
    // The registered count is part of the record, and it chooses the prize structure, so the
    // structure is picked again.
    updatePrizeStructure();
    updateTexts();
}

void TournamentDetailDialog::onTournamentRemoved(qint32 tournamentId)
{
    if (tournamentId != m_tournament.id || !m_tournamentExists)
        return;
    // Unsubscribes before the record is reset, since the path comes from the id. Once
    // m_tournamentExists is false, every per-tournament slot returns early, and updateTexts shows
    // the removed panel and stops the timer.
    unsubscribeTables();
    m_tournament = TournamentInfo();
    m_tournamentExists = false;
    updateTexts();
}

void TournamentDetailDialog::onTournamentPrizeConfiguration(
    qint32 tournamentId, const tournament_prize_configuration_t& configuration)
{
    if (tournamentId != m_tournament.id || !m_tournamentExists)
        return;
    // The configuration is kept so that later changes in the registered count can pick a different
    // structure from it.
    m_prizeConfiguration = configuration;
    updatePrizeStructure();
    updateTexts();
}

void TournamentDetailDialog::onTournamentRankings(qint32 tournamentId, const TournamentRankings& rankings)
{
    if (tournamentId != m_tournament.id || !m_rankingModel || !m_tournamentExists)
        return;
    m_rankingModel->onTournamentRankings(tournamentId, rankings);
    // Refreshes the sections whose visibility depends on the filter's column count.
    updateTexts();
}

void TournamentDetailDialog::updatePrizeStructure()
{
    // Picks the structure for the stored configuration and the current registered count. When none
    // applies, the prize list is cleared instead of keeping an older structure.
    const prize_structure_t* structure
        = TournamentPrizeStructureModel::structureFor(m_prizeConfiguration, m_tournament.registered);
    if (!structure) {
        m_prizeModel->clear();
        return;
    }
    m_prizeModel->onTournamentPrizeStructure(*structure, m_tournament);
}

// Recomputes the whole content from m_tournament. It is called after each change and on a language
// change, while the timer only refreshes the countdowns.
void TournamentDetailDialog::updateTexts()
{
    if (!m_tournamentExists) {
        if (m_timerId != 0) {
            killTimer(m_timerId);
            m_timerId = 0;
        }
        m_removedContainer->show();
        m_contentContainer->hide();
        return;
    }
    const int status = m_tournament.status;
    // The timer is started only if none is running, so repeated calls never stack timers. Statuses
    // outside isRefreshed stop it.
    if (isRefreshed(status)) {
        if (m_timerId == 0)
            m_timerId = startTimer(refreshMs);
    } else if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    updateButtons();
    m_removedContainer->hide();
    m_contentContainer->show();
    updateStartsIn();
    setWindowTitle(m_tournament.name);

    const TournamentInfo& t = m_tournament;
    m_statusLabel->setText(tr("Status: %1").arg(TournamentInfo::statusName(status)));
    m_buyInLabel->setText(tr("Buy-in: %1").arg(TournamentTexts::amountText(TournamentTexts::buyIn(t))));
    m_potLabel->setText(tr("Pot: %1").arg(TournamentTexts::amountText(t.prizePool())));
    m_rulesLabel->setText(tr("Rules: %1").arg(TableInfo::rulesetText(t.ruleset, t.minDoubles, t.maxDoubles)));
    m_durationLabel->setText(tr("Duration: %1").arg(TournamentInfo::roundsText(t)));
    m_registeredLabel->setText(
        tr("Registered players: %1").arg(TournamentRegisteredInfo { t.registered, t.maxPlayers }.text()));
    m_registrationCloseLabel->setText(tr("Registration closes: %1").arg(Utils::formatDateTime(t.closeRegister)));
    m_minimumLabel->setText(tr("Minimum players: %1").arg(t.minPlayers));
    m_maximumLabel->setText(tr("Maximum players: %1").arg(t.maxPlayers));
    m_pausesLabel->setText(tr("Pauses: %1").arg(t.breakText()));

    updateRoundInfo();

    // Before the start the list is headed "Players" and column 2 is hidden. From Seating on it is
    // headed "Standings" and shows column 2. Cancelled and Aborted count as before the start.
    const bool beforeStart = status == TournamentInfo::Open || status == TournamentInfo::Closed
        || status == TournamentInfo::Cancelled || status == TournamentInfo::Aborted;
    m_playersHeader->setText(beforeStart ? tr("Players") : tr("Standings"));
    m_playerList->setColumnHidden(2, beforeStart);
    // With columns, column 0 is hidden and the visible ones get widths of 100 and 50.
    if (m_playerFilter->columnCount() > 0) {
        m_playerList->setColumnHidden(0, true);
        m_playerList->show();
        m_playerList->setColumnWidth(0, 0);
        m_playerList->setColumnWidth(1, 100);
        m_playerList->setColumnWidth(2, 50);
    } else {
        m_playerList->show();
    }

    // Before the start the payout is shown only if the model has columns and the prizes are not
    // all pot shares, or there is a bet cost or an additional payout. For example, all pot shares
    // with zero bet and no additional payout hide the section.
    if (status == TournamentInfo::Open || status == TournamentInfo::Closed) {
        m_tableListScrollArea->hide();
        const bool payout = m_prizeModel->columnCount() > 0
            && (!m_prizeModel->allPotShares() || t.cost.bet > 0 || t.additionalPayout > 0);
        if (payout) {
            m_payoutAndTablesHeader->setText(tr("Payout structure"));
            m_payoutAndTablesHeaderFrame->show();
            m_prizeList->setColumnWidth(0, 80);
            m_prizeList->setColumnWidth(1, 80);
            m_prizeList->show();
        } else {
            m_payoutAndTablesHeaderFrame->hide();
            m_prizeList->hide();
        }
    } else if (hasTables(status)) {
        m_payoutAndTablesHeader->setText(tr("Tables"));
        m_payoutAndTablesHeaderFrame->show();
        m_tableListScrollArea->show();
        m_prizeList->hide();
    } else {
        m_tableListScrollArea->hide();
        m_prizeList->hide();
        m_payoutAndTablesHeaderFrame->hide();
    }

    // Both calls are idempotent through m_tablesSubscribed, so calling this on every update
    // subscribes at most once.
    if (hasTables(status))
        subscribeTables();
    else
        unsubscribeTables();
}

void TournamentDetailDialog::updateButtons()
{
    // Buttons appear only while registration is Open. A nonzero flag shows Unregister and a zero
    // flag shows Register, so at most one of them is visible.
    const bool open = m_tournament.status == TournamentInfo::Open;
    m_joinButton->setVisible(open && !m_tournament.flag);
    m_leaveButton->setVisible(open && m_tournament.flag);
}

void TournamentDetailDialog::updateStartsIn()
{
    // Only Open and Closed count down to the start; other statuses show "-". The timer calls this
    // every second.
    const int status = m_tournament.status;
    if (status == TournamentInfo::Open || status == TournamentInfo::Closed)
        m_startsLabel->setText(tr("Starts in: %1").arg(Utils::timeToStartTitle(m_tournament.start)));
    else
        m_startsLabel->setText(tr("Starts in: %1").arg(QStringLiteral("-")));
    m_startsLabel->show();
}

// Static, and it reads only the record passed in. For Seating, Playing and Paused it marks the
// round section as shown; other statuses return texts with shown unset.
TournamentDetailDialog::RoundTexts TournamentDetailDialog::roundTexts(const TournamentInfo& info)
{
    RoundTexts texts;
    const int status = info.status;
    if (status != TournamentInfo::Seating && status != TournamentInfo::Playing && status != TournamentInfo::Paused)
        return texts;
    texts.shown = true;
    const int current = info.currentRound;
    // currentRound is zero-based, so 0 reads "Round 1".
    texts.currentRound = tr("Round %1").arg(current + 1);
    // The lists come from the server and may be shorter than the round counts say: a
    // missing entry gives "-" for that countdown.
    const auto roundStart = [&info](int round) -> std::optional<QDateTime> {
        // Negative indices and indices past the end give no time, rather than an out-of-range
        // read.
        if (round < 0 || round >= info.roundsStart.size())
            return std::nullopt;
        return info.roundsStart.at(round);
    };
    // For example, numberOfRounds 3 and current 2 give 3 < 3, which is false, so this is the last
    // round.
    const bool moreRounds = current + 1 < info.numberOfRounds;
    if (status == TournamentInfo::Playing) {
        QString left = QStringLiteral("-");
        if (const auto start = roundStart(current); start && current < info.roundsLength.size())
            left = Utils::timeToStartTitle(start->addSecs(info.roundsLength.at(current)));
        texts.nextBreak = moreRounds ? tr("Next break in: %1").arg(left) : tr("Ends in: %1").arg(left);
    } else if (status == TournamentInfo::Paused) {
        if (moreRounds) {
            const auto next = roundStart(current + 1);
            texts.nextBreak = tr("Next round in: %1").arg(next ? Utils::timeToStartTitle(*next) : QStringLiteral("-"));
        } else {
            // Paused after the last round leaves the label's existing text in place.
            texts.keepNextBreak = true;
        }
    }
    return texts;
}

void TournamentDetailDialog::updateRoundInfo()
{
    const RoundTexts texts = roundTexts(m_tournament);
    if (!texts.shown) {
        m_tournamentInPlayContainer->hide();
        return;
    }
    m_tournamentInPlayContainer->show();
    m_currentRoundLabel->setText(texts.currentRound);
    if (!texts.keepNextBreak)
        m_nextBreakLabel->setText(texts.nextBreak);
}

void TournamentDetailDialog::subscribeTables()
{
    // The flag keeps subscribe and unsubscribe paired with the same path. That is why
    // setTournament and onTournamentRemoved drop the path before the id changes.
    if (!m_tableModel || m_tablesSubscribed)
        return;
    m_tablesSubscribed = true;
    m_tableModel->subscribe(tablesPath(m_tournament.id));
}

void TournamentDetailDialog::unsubscribeTables()
{
    if (!m_tableModel || !m_tablesSubscribed)
        return;
    m_tablesSubscribed = false;
    m_tableModel->unsubscribe(tablesPath(m_tournament.id));
}

QList<qint32> TournamentDetailDialog::listedTables() const
{
    QList<qint32> ids;
    // Ids are given in the container's iteration order.
    for (const auto& [id, row] : m_tableRows)
        ids << id;
    return ids;
}

void TournamentDetailDialog::onTableAdded(qint32 tableId)
{
    // Unknown ids and tables already listed are ignored, so a repeated tableAdded never doubles a
    // row.
    if (!m_tableModel || !m_tableModel->hasTable(tableId) || m_tableRows.count(tableId) > 0)
        return;
    const TableInfo& info = m_tableModel->tableInfo(tableId);
    // The shared model also holds the table lobby's tables and other tournaments' tables.
    // "101/mtt/12" must not take the tables of "101/mtt/123".
    const QString own = tablesPath(m_tournament.id);
    // With own "101/mtt/12", both "101/mtt/12" and "101/mtt/12/3" are accepted, but "101/mtt/123"
    // fails both tests.
    if (info.address != own && !info.address.startsWith(own + QLatin1Char('/')))
        return;
    TableRow row;
    row.button = std::make_unique<UPushButton>(tr("Watch"));
    row.button->setObjectName(QStringLiteral("watchButton"));
    row.button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The button carries the table id, and its click passes that id to onTableClicked.
    row.button->setId(tableId);
    connect(row.button.get(), &UPushButton::clicked, this, &TournamentDetailDialog::onTableClicked);
    row.label = std::make_unique<QLabel>(m_tableModel->tableName(info));
    row.label->setTextFormat(Qt::PlainText);
    // Appended at the grid's row count, so each new table lands below the ones already placed.
    const int line = m_tableListLayout->rowCount();
    m_tableListLayout->addWidget(row.label.get(), line, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_tableListLayout->addWidget(row.button.get(), line, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // Not left to the layout, which shows new children only later.
    row.label->show();
    row.button->show();
    // The row's unique_ptrs own its widgets; erasing the row deletes them, and deleting a widget
    // takes it out of the grid.
    m_tableRows.emplace(tableId, std::move(row));
    fitTableList();
}

void TournamentDetailDialog::onTableRemoved(qint32 tableId)
{
    // Ids without a row are ignored, and the list is refitted only when a row was actually
    // removed.
    if (m_tableRows.erase(tableId) > 0)
        fitTableList();
}

void TournamentDetailDialog::fitTableList()
{
    // A scroll area takes its size hint once, from the empty list, and would keep the rows
    // squeezed behind two scroll bars: room for the widest row and a vertical bar, and for
    // a few rows before the list scrolls.
    QWidget* list = m_tableListScrollArea->widget();
    const QMargins margins = list->layout()->contentsMargins();
    int rowWidth = 0;
    int rowHeight = 0;
    // Negative spacings, meaning the style decides, are counted as 0. Width is the widest label
    // plus spacing plus button, and height is the tallest label or button.
    for (const auto& [id, row] : m_tableRows) {
        rowWidth = std::max(rowWidth,
            row.label->sizeHint().width() + std::max(m_tableListLayout->horizontalSpacing(), 0)
                + row.button->sizeHint().width());
        rowHeight = std::max({ rowHeight, row.label->sizeHint().height(), row.button->sizeHint().height() });
    }
    // For example, 10 tables with rowHeight 24, spacing 6 and margins of 9 give min(10, 6) = 6
    // rows, so the height is 9 + 6*24 + 5*6 + 9 = 192. With no tables the height is only the
    // margins, since max(-1, 0) is 0.
    const int rows = std::min(int(m_tableRows.size()), shownTableRows);
    const int spacing = std::max(m_tableListLayout->verticalSpacing(), 0);
    m_tableListScrollArea->setMinimumSize(
        margins.left() + rowWidth + margins.right() + m_tableListScrollArea->verticalScrollBar()->sizeHint().width(),
        margins.top() + rows * rowHeight + std::max(rows - 1, 0) * spacing + margins.bottom());
}

void TournamentDetailDialog::onTableClicked(qint32 tableId)
{
    // The id goes into a set, so clicking one table twice needs only one confirmation.
    m_pendingWatches.insert(tableId);
    emit watchTable(tableId);
}

void TournamentDetailDialog::onTableWatched(qint32 tableId)
{
    // Confirmations for tables this dialog did not ask for are ignored. When the last pending
    // watch is confirmed after a close was requested, close() runs again, and closeEvent now
    // accepts it.
    if (!m_pendingWatches.remove(tableId))
        return;
    if (m_pendingWatches.isEmpty() && m_closeRequested)
        close();
}

void TournamentDetailDialog::closeEvent(QCloseEvent* event)
{
    if (!m_pendingWatches.isEmpty()) {
        // Stays alive, hidden, until the watches it asked for are confirmed.
        m_closeRequested = true;
        event->ignore();
        hide();
        return;
    }
    // With no watches pending, the close goes through at once.
    event->accept();
}

void TournamentDetailDialog::showEvent(QShowEvent* event)
{
    // Showing the dialog again cancels a deferred close, so a late confirmation does not close it.
    m_closeRequested = false;
    MahjongDialog::showEvent(event);
}

void TournamentDetailDialog::onJoinButtonClicked()
{
    emit registerTournament(m_tournament.id);
}

void TournamentDetailDialog::onLeaveButtonClicked()
{
    emit unregisterTournament(m_tournament.id);
}

void TournamentDetailDialog::onPlayerListContextMenu(const QPoint& pos)
{
    // The position is in viewport coordinates; it is mapped through the filter to the ranking
    // model, and to global coordinates for the menu. Empty space, or a row without an entry, opens
    // nothing.
    const QModelIndex index = m_playerList->indexAt(pos);
    if (!index.isValid() || !m_rankingModel)
        return;
    const QModelIndex source = m_playerFilter->mapToSource(index);
    if (const auto entry = m_rankingModel->entryForIndex(source))
        emit userMenuRequested(entry->name, m_playerList->viewport()->mapToGlobal(pos));
}

void TournamentDetailDialog::onFreeTextSearchChanged(const QString& text)
{
    m_playerFilter->setFreeText(text);
}

void TournamentDetailDialog::onLoadFinished(bool ok)
{
    // A failed load keeps the page hidden, so no error page takes the space.
    if (!ok) {
        m_webView->hide();
        return;
    }
    m_webView->setTransparent();
    m_webView->show();
}

void TournamentDetailDialog::onLinkClicked(const QUrl& url)
{
    emit launchBrowser(url.toString());
}

// Clears the pointer and marks the subscription dropped, so nothing is sent to the dying model and
// a later model can subscribe afresh.
void TournamentDetailDialog::onModelDestroyed(QObject*)
{
    m_tableModel = nullptr;
    m_tablesSubscribed = false;
}

void TournamentDetailDialog::timerEvent(QTimerEvent* event)
{
    // Only this dialog's own timer is handled, and only the countdown labels are refreshed; other
    // timers go to the base class. Resetting m_timerId to 0 after killTimer keeps a stale id from
    // matching.
    if (event->timerId() == m_timerId && m_timerId != 0) {
        updateStartsIn();
        updateRoundInfo();
        return;
    }
    MahjongDialog::timerEvent(event);
}

void TournamentDetailDialog::changeEvent(QEvent* event)
{
    // Acts only once the form exists, then rebuilds both the fixed texts and the status-dependent
    // ones.
    if (event->type() == QEvent::LanguageChange && m_contentFrame) {
        retranslateForm();
        updateTexts();
    }
    MahjongDialog::changeEvent(event);
}
