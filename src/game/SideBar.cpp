/*
 * Builds and updates the table's side panel: a table or tournament header, riichi sticks, a hand
 * id, one PlayerWidget per player with placeholders for free seats, and the table chat. Setters
 * store a value and call refresh or a narrower update, and refresh does nothing until a model is
 * set and the game type is not -1. Players live both in m_playerWidgets, ordered by sortPlayers,
 * and in m_players keyed by id. Each add and remove updates both lists and recomputes the empty
 * seats. A repeating one-second timer refreshes the tournament round countdown.
 */
#include "game/SideBar.h"

#include "base/Utils.h"
#include "domain/RulesetInfo.h"
#include "game/GameLog.h"
#include "game/PlayerDirectory.h"
#include "game/PlayerWidget.h"
#include "game/SystemLinesChatRoom.h"
#include "game/TableChatRoom.h"
#include "game/TableNames.h"
#include "table/GameClock.h"
#include "table/GameModel.h"
#include "ui/BugfixWidget.h"
#include "ui/ULabel.h"
#include "ui/UPushButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// Indexed by the table's ruleset number in rulesLinkText. A ruleset outside these six entries gets
// its escaped name with no link.
const char* const RulesUrls[] = {
    "client://rules/classic",
    "client://rules/international",
    "client://rules/riichi",
    "client://rules/riichi",
    "client://rules/riichi",
    "client://rules/hongkong",
};

// Creates a named QLabel under parent and appends it to layout when one is given.
QLabel* makeLabel(QWidget* parent, const char* objectName, QLayout* layout)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(objectName));
    if (layout)
        layout->addWidget(l);
    return l;
}

}

// Pointers into the widget tree built by setupForm. All are null until then, and each has a Qt
// parent inside the side bar.
struct SideBar::Form {
    QFrame* topContainer = nullptr;
    QFrame* frame = nullptr;
    UPushButton* leaveButton = nullptr;
    QWidget* tournamentTableInfo = nullptr;
    ULabel* tournamentName = nullptr;
    QLabel* tournamentRound = nullptr;
    QLabel* tournamentRoundTime = nullptr;
    QLabel* tournamentTableDescription = nullptr;
    QWidget* tableInfo = nullptr;
    ULabel* tableName = nullptr;
    QLabel* tableDescription = nullptr;
    QLabel* tableCost = nullptr;
    QLabel* tableWindRound = nullptr;
    QWidget* riichiInfo = nullptr;
    QFrame* riichiStickImage = nullptr;
    QLabel* riichiStickText = nullptr;
    QFrame* counterStickImage = nullptr;
    QLabel* counterStickText = nullptr;
    QLabel* handId = nullptr;
    QFrame* playersFrame = nullptr;
    QVBoxLayout* playersContainer = nullptr;
    QFrame* chatContainer = nullptr;
    BugfixWidget* chatTop = nullptr;
    QLabel* chatTitle = nullptr;
};

// room may be null, in which case a SystemLinesChatRoom is created; either way setupForm reparents
// it into the chat container. The clock is the server clock until setClock replaces it.
SideBar::SideBar(TableChatRoom* room, TableNames* names, QWidget* parent)
    : QFrame(parent)
    , m_form(std::make_unique<Form>())
    , m_linkStyle(QStringLiteral("color: rgb(255,244,189); text-decoration: underline;"))
    , m_names(names)
    , m_room(room ? room : new SystemLinesChatRoom())
    , m_clock(&GameClock::server())
{
    setupForm();

    // Presence notices for the own player and for others, and kick notices for others, are kept
    // out of the table chat.
    m_room->setHiddenNotices(TableChatRoom::OwnPresence | TableChatRoom::OtherPresence | TableChatRoom::OtherKick);

    connect(m_room, &TableChatRoom::userMenuRequested, this, &SideBar::userMenuRequested);
    connect(m_form->tableDescription, &QLabel::linkActivated, this, &SideBar::onLinkActivated);
    connect(m_form->tournamentTableDescription, &QLabel::linkActivated, this, &SideBar::onLinkActivated);
    connect(m_form->leaveButton, &QAbstractButton::clicked, this, &SideBar::on_leaveButton_clicked);
    // refresh starts the timer at one second while a tournament round is playing, and clear stops
    // it.
    m_roundTimer.setSingleShot(false);
    connect(&m_roundTimer, &QTimer::timeout, this, &SideBar::onTimerTimeout);
    if (m_names)
        m_names->connectTableNamesUpdated(this, [this] { onTableNamesUpdated(); });

    // Starts from the empty state, with game type -1 and no players, so nothing is filled in until
    // table info and a model arrive.
    clear();
}

// The panels are deleted explicitly and both lists emptied. The empty-seat widgets are left to
// QObject's deletion of children.
SideBar::~SideBar()
{
    // The panels are children, but the lists must not point at them while QObject deletes them.
    for (PlayerWidget* panel : m_playerWidgets)
        delete panel;
    m_playerWidgets.clear();
    m_players.clear();
}

void SideBar::setupForm()
{
    Form& f = *m_form;
    setObjectName(QStringLiteral("SideBar"));
    setMinimumSize(229, 500);
    setLineWidth(0);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    f.topContainer = new QFrame(this);
    f.topContainer->setObjectName(QStringLiteral("topContainer"));
    f.topContainer->setMinimumWidth(228);
    auto* top = new QVBoxLayout(f.topContainer);
    top->setSpacing(2);
    top->setContentsMargins(2, 2, 2, 6);
    outer->addWidget(f.topContainer);

    f.frame = new QFrame(f.topContainer);
    f.frame->setObjectName(QStringLiteral("frame"));
    f.frame->setMinimumSize(228, 26);
    f.frame->setFrameShape(QFrame::NoFrame);
    auto* buttonRow = new QHBoxLayout(f.frame);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    f.leaveButton = new UPushButton(f.frame);
    f.leaveButton->setObjectName(QStringLiteral("leaveButton"));
    buttonRow->addWidget(f.leaveButton);
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    top->addWidget(f.frame);

    // Names of tables, tournaments and players are shown as typed, never as markup; only the
    // rules links are rich text, built from escaped parts.
    f.tournamentTableInfo = new QWidget(f.topContainer);
    f.tournamentTableInfo->setObjectName(QStringLiteral("tournamentTableInfo"));
    auto* tournamentColumn = new QVBoxLayout(f.tournamentTableInfo);
    tournamentColumn->setSpacing(1);
    tournamentColumn->setContentsMargins(0, 0, 0, 0);
    f.tournamentName = new ULabel(f.tournamentTableInfo);
    f.tournamentName->setObjectName(QStringLiteral("tournamentName"));
    f.tournamentName->setTextFormat(Qt::PlainText);
    tournamentColumn->addWidget(f.tournamentName);
    f.tournamentRound = makeLabel(f.tournamentTableInfo, "tournamentRound", tournamentColumn);
    f.tournamentRoundTime = makeLabel(f.tournamentTableInfo, "tournamentRoundTime", tournamentColumn);
    f.tournamentTableDescription = makeLabel(f.tournamentTableInfo, "tournamentTableDescription", tournamentColumn);
    f.tournamentTableDescription->setTextFormat(Qt::RichText);
    top->addWidget(f.tournamentTableInfo);

    f.tableInfo = new QWidget(f.topContainer);
    f.tableInfo->setObjectName(QStringLiteral("tableInfo"));
    auto* tableColumn = new QVBoxLayout(f.tableInfo);
    tableColumn->setSpacing(1);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    f.tableName = new ULabel(f.tableInfo);
    f.tableName->setObjectName(QStringLiteral("tableName"));
    f.tableName->setTextFormat(Qt::PlainText);
    tableColumn->addWidget(f.tableName);
    f.tableDescription = makeLabel(f.tableInfo, "tableDescription", tableColumn);
    f.tableDescription->setTextFormat(Qt::RichText);
    f.tableCost = makeLabel(f.tableInfo, "tableCost", tableColumn);
    f.tableCost->setTextFormat(Qt::PlainText);
    f.tableWindRound = makeLabel(f.tableInfo, "tableWindRound", tableColumn);
    f.tableWindRound->setTextFormat(Qt::PlainText);
    top->addWidget(f.tableInfo);

    f.riichiInfo = new QWidget(f.topContainer);
    f.riichiInfo->setObjectName(QStringLiteral("riichiInfo"));
    f.riichiInfo->setMinimumHeight(26);
    auto* sticks = new QHBoxLayout(f.riichiInfo);
    sticks->setContentsMargins(0, 0, 0, 0);
    f.riichiStickImage = new QFrame(f.riichiInfo);
    f.riichiStickImage->setObjectName(QStringLiteral("riichiStickImage"));
    sticks->addWidget(f.riichiStickImage);
    f.riichiStickText = makeLabel(f.riichiInfo, "riichiStickText", sticks);
    f.counterStickImage = new QFrame(f.riichiInfo);
    f.counterStickImage->setObjectName(QStringLiteral("counterStickImage"));
    sticks->addWidget(f.counterStickImage);
    f.counterStickText = makeLabel(f.riichiInfo, "counterStickText", sticks);
    top->addWidget(f.riichiInfo);

    f.handId = makeLabel(f.topContainer, "handId", top);
    f.handId->setTextFormat(Qt::PlainText);

    f.playersFrame = new QFrame(this);
    f.playersFrame->setObjectName(QStringLiteral("playersFrame"));
    f.playersFrame->setFrameShape(QFrame::NoFrame);
    f.playersFrame->setLineWidth(0);
    f.playersContainer = new QVBoxLayout(f.playersFrame);
    f.playersContainer->setObjectName(QStringLiteral("playersContainer"));
    f.playersContainer->setSpacing(0);
    f.playersContainer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(f.playersFrame);

    f.chatContainer = new QFrame(this);
    f.chatContainer->setObjectName(QStringLiteral("chatContainer"));
    f.chatContainer->setMinimumSize(228, 100);
    auto* chat = new QVBoxLayout(f.chatContainer);
    chat->setSpacing(0);
    chat->setContentsMargins(0, 0, 0, 0);
    f.chatTop = new BugfixWidget(f.chatContainer);
    f.chatTop->setObjectName(QStringLiteral("chatTop"));
    f.chatTop->setMinimumSize(228, 22);
    auto* chatTopRow = new QHBoxLayout(f.chatTop);
    chatTopRow->setContentsMargins(0, 0, 0, 0);
    f.chatTitle = makeLabel(f.chatTop, "chatTitle", chatTopRow);
    f.chatTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    chat->addWidget(f.chatTop);
    m_room->setParent(f.chatContainer);
    m_room->setObjectName(QStringLiteral("tableConference"));
    chat->addWidget(m_room);
    // Stretch factor 1, with the other parts added at 0, makes the chat the part that grows with
    // the panel's height.
    outer->addWidget(f.chatContainer, 1);

    setTabOrder(f.leaveButton, m_room);

    // Placeholder texts stay until refresh fills the labels. The stick counts start at 0.
    f.tournamentName->setText(QStringLiteral("TextLabel"));
    f.tournamentRound->setText(QStringLiteral("TextLabel"));
    f.tournamentRoundTime->setText(QStringLiteral("TextLabel"));
    f.tournamentTableDescription->setText(QStringLiteral("TextLabel"));
    f.tableName->setText(QStringLiteral("TextLabel"));
    f.tableDescription->setText(QStringLiteral("TextLabel"));
    f.tableCost->setText(QStringLiteral("TextLabel"));
    f.tableWindRound->setText(QStringLiteral("TextLabel"));
    f.handId->setText(QStringLiteral(".HandId"));
    f.riichiStickText->setText(QStringLiteral("0"));
    f.counterStickText->setText(QStringLiteral("0"));
    retranslateForm();
}

void SideBar::retranslateForm()
{
    m_form->leaveButton->setText(tr("Leave Table"));
    m_form->chatTitle->setText(tr("Chat"));
}

void SideBar::setLeaveButtonVisible(bool visible)
{
    m_form->leaveButton->setVisible(visible);
}

void SideBar::setLeaveButtonEnabled(bool enabled)
{
    m_form->leaveButton->setEnabled(enabled);
}

UPushButton* SideBar::leaveButton() const
{
    return m_form->leaveButton;
}

void SideBar::setGameModel(GameModel* model)
{
    // A null model keeps the old table info but makes refresh return early.
    m_model = model;
    if (model)
        m_tableInfo = model->tableInfo();
    refresh();
    updateEmptySeats();
}

void SideBar::setTableInfo(const TableInfo& info)
{
    m_tableInfo = info;
    refresh();
    updateEmptySeats();
}

void SideBar::setTournamentInfo(const TournamentInfo& info)
{
    m_tournamentInfo = info;
    refresh();
}

void SideBar::setHandId(qint64 handId)
{
    // A negative hand id hides the hand line, and clear sets it to -1.
    m_handId = handId;
    refresh();
}

void SideBar::setWindRound(int windRound)
{
    m_windRound = windRound;
    updateWindRoundText();
}

void SideBar::setLinkStyle(const QString& style)
{
    m_linkStyle = style;
    refresh();
}

// Resets to the empty state: the active player, game type, hand id and wind round become -1, and
// both info records are default-constructed. m_players is emptied before the panels are deleted,
// so no lookup can return a deleted panel.
void SideBar::clear()
{
    m_players.clear();
    for (PlayerWidget* panel : m_playerWidgets)
        delete panel;
    m_playerWidgets.clear();
    for (EmptySeatWidget* seat : m_emptySeats)
        delete seat;
    m_emptySeats.clear();
    m_activePlayer = -1;
    m_highlightStale = false;
    m_gameType = -1;
    m_tournamentInfo = TournamentInfo();
    m_tableInfo = TableInfo();
    m_roundTimer.stop();
    m_handId = -1;
    m_windRound = -1;
}

void SideBar::refresh()
{
    // Game type 1 shows the tournament header. Any other type shows the table header with its
    // name, rules link, cost and wind line.
    if (!m_model || m_tableInfo.gameType == -1)
        return;
    Form& f = *m_form;

    if (m_handId >= 0) {
        f.handId->setText(tr("Hand Id: %1").arg(m_handId));
        f.handId->show();
    } else {
        f.handId->clear();
        f.handId->hide();
    }

    if (m_tableInfo.gameType == 1) {
        f.tournamentTableInfo->show();
        f.tableInfo->hide();
        f.tournamentName->setText(m_tournamentInfo.name);
        f.tournamentRound->setText(
            tr("Round %L1 of %L2").arg(m_tournamentInfo.currentRound + 1).arg(m_tournamentInfo.numberOfRounds));
        f.tournamentTableDescription->setText(rulesLinkText());
        updateRoundTime();
        // The timer is started only while the status is Playing. A refresh in any other status
        // leaves the timer as it was.
        if (m_tournamentInfo.status == TournamentInfo::Playing)
            m_roundTimer.start(1000);
    } else {
        f.tournamentTableInfo->hide();
        f.tableInfo->show();
        f.tableName->setText(m_names ? m_names->tableName(m_tableInfo) : m_tableInfo.name);
        f.tableDescription->setText(rulesLinkText());
        f.tableCost->setText(m_tableInfo.valueText());
        updateWindRoundText();
    }

    const auto ruleset = rulesetFromInt(m_tableInfo.ruleset);
    // Stick counts are shown only for rulesets whose info reports riichi. An unknown ruleset
    // number hides them.
    if (ruleset && rulesetInfo(*ruleset).isRiichi()) {
        f.riichiInfo->show();
        updateSticks();
    } else {
        f.riichiInfo->hide();
    }

    // The game type is pushed into every existing panel. New panels take it later in
    // addOrUpdatePlayer.
    m_gameType = m_tableInfo.gameType;
    for (PlayerWidget* panel : m_playerWidgets)
        panel->setGameType(m_gameType);
}

// Builds rich text for the rules labels: a styled link or an escaped name, then an escaped tail.
// Every part taken from the table info is escaped, so only the link markup is HTML.
QString SideBar::rulesLinkText() const
{
    const int ruleset = m_tableInfo.ruleset;
    const QString name = TableInfo::rulesetName(ruleset);
    QString text;
    if (ruleset >= 0 && ruleset < int(std::size(RulesUrls)))
        text = Utils::htmlLinkStyled(QString::fromLatin1(RulesUrls[ruleset]), name, m_linkStyle);
    else
        text = name.toHtmlEscaped();
    text += QLatin1Char(' ');
    QString tail;
    // Only ruleset 5 adds a parenthesised range built from minDoubles and maxDoubles.
    if (ruleset == 5)
        tail += QStringLiteral("(%1) ").arg(TableInfo::fanRangeText(m_tableInfo.minDoubles, m_tableInfo.maxDoubles));
    // Tournament tables (game type 1) get no game-type suffix.
    if (m_tableInfo.gameType != 1)
        tail += TableInfo::gameTypeSuffix(m_tableInfo.effectiveGameType());
    return text + tail.toHtmlEscaped();
}

// Returns the 1-based position of East in the panel list. It returns 1 when there is no model, no
// head panel, or the head itself is East, and 2 for any non-East head with two panels. Otherwise
// it computes count - wind + 1: with four panels and a non-East head whose wind value is 3, the
// result is 4 - 3 + 1 = 2.
int SideBar::eastPosition() const
{
    if (!m_model || m_model->headPlayerId() == -1)
        return 1;
    const PlayerWidget* head = playerWidget(m_model->headPlayerId());
    if (!head || head->wind() == EAST)
        return 1;
    const int count = int(m_playerWidgets.size());
    if (count == 2)
        return 2;
    return count - head->wind() + 1;
}

void SideBar::updateWindRoundText()
{
    QLabel* line = m_form->tableWindRound;
    // Effective game type 3 names the East position, and game type 2 counts wind rounds. Both need
    // a positive wind round; otherwise the line is hidden.
    if (m_tableInfo.effectiveGameType() == 3 && m_windRound > 0) {
        switch (eastPosition()) {
        case 1:
            line->setText(tr("1st player is East"));
            break;
        case 2:
            line->setText(tr("2nd player is East"));
            break;
        case 3:
            line->setText(tr("3rd player is East"));
            break;
        case 4:
            line->setText(tr("4th player is East"));
            break;
        // Any other position keeps the label's earlier text, which is still shown.
        default:
            break;
        }
        line->show();
    } else if (m_tableInfo.gameType == 2 && m_windRound > 0) {
        line->setText(tr("Wind round %L1 of %L2").arg(m_windRound).arg(m_tableInfo.windRounds));
        line->show();
    } else {
        line->hide();
    }
}

void SideBar::updateRoundTime()
{
    const TournamentInfo& t = m_tournamentInfo;
    const int round = t.currentRound;
    // Without a start and a length for the current round there is no end to count down to.
    const bool known = round >= 0 && round < t.roundsStart.size() && round < t.roundsLength.size()
        && t.roundsStart.at(round).isValid();
    if (t.status != TournamentInfo::Playing || !known) {
        m_form->tournamentRoundTime->setText(tr("No round playing"));
        return;
    }
    // The end is the start plus the round's length in seconds, so a 12:00 start with 1800 gives
    // 12:30. Once now reaches the end, the text reads "now".
    const QDateTime end = t.roundsStart.at(round).addSecs(t.roundsLength.at(round));
    const QDateTime now = m_clock->now();
    const QString left = now < end ? Utils::timeLeftText(now, end) : tr("now");
    m_form->tournamentRoundTime->setText(tr("Round ends in %1").arg(left));
}

void SideBar::onTimerTimeout()
{
    updateRoundTime();
}

void SideBar::updateSticks()
{
    // Without a model, both counts read x0.
    if (!m_model) {
        m_form->riichiStickText->setText(tr("x%1").arg(0));
        m_form->counterStickText->setText(tr("x%1").arg(0));
        return;
    }
    m_form->riichiStickText->setText(tr("x%1").arg(m_model->riichiSticks()));
    m_form->counterStickText->setText(tr("x%1").arg(m_model->counterSticks()));
}

void SideBar::setPlayerData(const PlayerData& player)
{
    addOrUpdatePlayer(player.id(), player.name(), player.wind(), player.score(), player.roundScore(), player.isReady());
}

// Finds or creates the panel for id. A new panel gets the current clock, a context-menu hook and,
// if a directory is set, its avatar, and it is registered in both lists. Every call then rewrites
// the name, wind, score, wins, ready state and game type, recomputes the empty seats and re-sorts
// the panels.
void SideBar::addOrUpdatePlayer(qint32 id, const QString& name, int wind, int score, int wins, bool ready)
{
    PlayerWidget* panel = playerWidget(id);
    if (!panel) {
        panel = new PlayerWidget(this);
        panel->setClock(m_clock);
        m_playerWidgets.push_back(panel);
        m_players[id] = panel;
        m_form->playersContainer->addWidget(panel);
        panel->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(panel, &QWidget::customContextMenuRequested, this, &SideBar::onPlayerWidgetContextMenu);
        if (m_directory)
            panel->setAvatar(m_directory->picture(id, true));
    }
    // The table's record keeps the placeholder of a player seated before his name came, and
    // each hand refreshes the panel from it; the directory's name wins once it is known.
    const QString known = m_directory ? m_directory->screenname(id, false) : QString();
    panel->setName(known.isEmpty() ? name : known);
    panel->setWind(wind);
    panel->setScore(score);
    panel->setWins(wins);
    panel->setReady(ready);
    panel->setGameType(m_gameType);
    updateEmptySeats();
    sortPlayers();
}

void SideBar::removePlayer(qint32 id)
{
    // An unknown id only produces a log line. A known panel leaves both lists before it is
    // deleted, its seat becomes a placeholder, and any highlight on it is cleared.
    PlayerWidget* panel = knownPlayer(id);
    if (!panel)
        return;
    m_playerWidgets.erase(std::remove(m_playerWidgets.begin(), m_playerWidgets.end(), panel), m_playerWidgets.end());
    m_players.erase(id);
    delete panel;
    updateEmptySeats();
    if (id == m_activePlayer)
        clearActivePlayer();
}

bool SideBar::hasPlayer(qint32 id) const
{
    return m_players.count(id) != 0;
}

// A silent lookup that returns null for an unknown id. knownPlayer is the same lookup with a
// warning added.
PlayerWidget* SideBar::playerWidget(qint32 id) const
{
    const auto it = m_players.find(id);
    return it == m_players.end() ? nullptr : it->second;
}

PlayerWidget* SideBar::knownPlayer(qint32 id) const
{
    PlayerWidget* panel = playerWidget(id);
    // The table window may report a player the side bar never saw (a late event after a
    // leave); that is worth a line in the log, not the end of the table.
    if (!panel)
        qCWarning(lcGame) << "no such player, pid:" << id;
    return panel;
}

void SideBar::setPlayerWind(qint32 id, int wind)
{
    PlayerWidget* panel = knownPlayer(id);
    if (!panel)
        return;
    panel->setWind(wind);
    sortPlayers();
}

void SideBar::setActivePlayer(qint32 id)
{
    // Repeating the current id does nothing, and an unknown id keeps the previous highlight.
    if (id == m_activePlayer)
        return;
    if (!knownPlayer(id))
        return;
    m_activePlayer = id;
    applyHighlights();
}

void SideBar::clearActivePlayer()
{
    m_activePlayer = -1;
    applyHighlights();
}

void SideBar::applyHighlights()
{
    // While look updates are deferred, only the stale flag is set, and catchUp applies the
    // highlight later.
    if (isLookDeferred()) {
        m_highlightStale = true;
        return;
    }
    m_highlightStale = false;
    PlayerWidget* active = playerWidget(m_activePlayer);
    // The old highlight goes before the new one comes.
    for (PlayerWidget* panel : m_playerWidgets) {
        if (panel != active)
            panel->setHighlight(false);
    }
    if (active)
        active->setHighlight(true);
    update();
}

void SideBar::catchUp()
{
    if (m_highlightStale)
        applyHighlights();
}

void SideBar::setPlayerReady(qint32 id)
{
    if (PlayerWidget* panel = knownPlayer(id))
        panel->setReady(true);
}

void SideBar::clearReady()
{
    for (PlayerWidget* panel : m_playerWidgets)
        panel->setReady(false);
}

void SideBar::updatePlayer(qint32 id, int type, int kind)
{
    if (PlayerWidget* panel = knownPlayer(id))
        panel->showClaim(type, m_tableInfo.ruleset, kind);
}

void SideBar::hideClaims()
{
    for (PlayerWidget* panel : m_playerWidgets)
        panel->hideClaim();
}

void SideBar::setPlayerScore(qint32 id, int score)
{
    if (PlayerWidget* panel = knownPlayer(id))
        panel->setScore(score);
}

void SideBar::setPlayerTimeSpan(qint32 id, const TimeSpan& span)
{
    if (PlayerWidget* panel = knownPlayer(id))
        panel->setTimeSpan(span);
}

void SideBar::stopTimers()
{
    for (PlayerWidget* panel : m_playerWidgets)
        panel->stopTimer();
}

// Uses the silent lookup, so pictures for players without a panel are ignored with no warning.
void SideBar::setPlayerPicture(qint32 id, const QPixmap& picture)
{
    if (PlayerWidget* panel = playerWidget(id))
        panel->setAvatar(picture);
}

void SideBar::setWindsVisible(bool visible)
{
    for (PlayerWidget* panel : m_playerWidgets)
        panel->setWindVisible(visible);
}

void SideBar::setScoresVisible(bool visible)
{
    for (PlayerWidget* panel : m_playerWidgets)
        panel->setScoreVisible(visible);
}

void SideBar::setChatActive(bool active)
{
    // Joins or leaves only when the state differs, so repeated calls with the same value do
    // nothing.
    if (active && !m_room->isJoined())
        m_room->joinTableRoom(m_tableInfo.id);
    else if (!active && m_room->isJoined())
        m_room->leaveRoom();
}

void SideBar::forwardToConference(const QString& text)
{
    m_room->addSystemMessage(text);
}

// Subscribes to the directory's name and picture updates, and the handlers recheck m_directory and
// touch only players that have a panel. Existing panels get their avatars at once, but their names
// change only on the next update or addOrUpdatePlayer.
void SideBar::setPlayerDirectory(PlayerDirectory* directory)
{
    m_directory = directory;
    if (!directory)
        return;
    directory->connectNameUpdates(this, [this](qint32 id, const QString& name) {
        if (m_directory)
            if (PlayerWidget* panel = playerWidget(id))
                panel->setName(name);
    });
    directory->connectPictureUpdates(this, [this](qint32 id) {
        if (m_directory)
            setPlayerPicture(id, m_directory->picture(id, true));
    });
    for (const auto& [id, panel] : m_players)
        panel->setAvatar(directory->picture(id, true));
}

void SideBar::setClock(const GameClock* clock)
{
    // A null clock falls back to the server clock. The clock goes to every panel and, when the
    // room is a SystemLinesChatRoom, to the room as well.
    m_clock = clock ? clock : &GameClock::server();
    for (PlayerWidget* panel : m_playerWidgets)
        panel->setClock(m_clock);
    if (auto* lines = qobject_cast<SystemLinesChatRoom*>(m_room))
        lines->setClock(m_clock);
}

QString SideBar::label(const char* objectName) const
{
    // Searches all descendants by object name. It returns an empty string when nothing matches,
    // and the fullText() of a ULabel instead of its text().
    const auto* l = findChild<QLabel*>(QString::fromLatin1(objectName));
    if (!l)
        return QString();
    if (const auto* elided = qobject_cast<const ULabel*>(l))
        return elided->fullText();
    return l->text();
}

void SideBar::updateEmptySeats()
{
    // Keeps one placeholder per free seat, never below 0. For example, 4 seats with 3 panels give
    // 1 placeholder. Surplus placeholders are deleted from the back, and new ones are appended
    // after the items already in the layout.
    const int wanted = std::max(0, m_tableInfo.capacity.seats - int(m_playerWidgets.size()));
    while (int(m_emptySeats.size()) > wanted) {
        delete m_emptySeats.back();
        m_emptySeats.pop_back();
    }
    while (int(m_emptySeats.size()) < wanted) {
        auto* seat = new EmptySeatWidget(this);
        m_emptySeats.push_back(seat);
        m_form->playersContainer->addWidget(seat);
    }
}

void SideBar::sortPlayers()
{
    int headWind = 0;
    if (m_model)
        if (const PlayerWidget* head = playerWidget(m_model->headPlayerId()))
            headWind = head->wind();

    QVBoxLayout* container = m_form->playersContainer;
    // Layout items are deleted, but their widgets stay children of the side bar and are re-added
    // below: panels first, then placeholders.
    while (QLayoutItem* item = container->takeAt(0))
        delete item;

    std::stable_sort(m_playerWidgets.begin(), m_playerWidgets.end(), [headWind](PlayerWidget* a, PlayerWidget* b) {
        // The sort key is the wind's distance after the head's wind, modulo 4. With headWind 2,
        // winds 2, 3, 0 and 1 get keys 0, 1, 2 and 3. stable_sort keeps insertion order among
        // equal keys, and headWind is 0 when there is no model or no head panel.
        return (a->wind() - headWind + 4) % 4 < (b->wind() - headWind + 4) % 4;
    });
    for (PlayerWidget* panel : m_playerWidgets) {
        container->addWidget(panel);
        panel->show();
    }
    for (EmptySeatWidget* seat : m_emptySeats) {
        container->addWidget(seat);
        seat->show();
    }
}

void SideBar::onPlayerWidgetContextMenu(QPoint p)
{
    // The sender is a panel connected in addOrUpdatePlayer. The local point is mapped to global
    // coordinates for the menu.
    auto* panel = qobject_cast<PlayerWidget*>(sender());
    if (!panel) {
        qCWarning(lcGame) << "Bogus widget requested player context menu";
        return;
    }
    emit userMenuRequested(panel->name(), panel->mapToGlobal(p));
}

void SideBar::onLinkActivated(const QString& link)
{
    emit linkActivated(link);
}

void SideBar::onTableNamesUpdated()
{
    // The full refresh rewrites the table name from the updated names.
    refresh();
}

void SideBar::on_leaveButton_clicked()
{
    // Only writes a debug line. The button itself is reachable through leaveButton().
    qCDebug(lcGame) << "leave";
}

void SideBar::changeEvent(QEvent* event)
{
    // Retranslates the fixed captions and reruns refresh, which rebuilds the tr() texts from the
    // stored state.
    if (event->type() == QEvent::LanguageChange) {
        retranslateForm();
        refresh();
    }
    QFrame::changeEvent(event);
}
