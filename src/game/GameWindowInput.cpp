// The own player's gestures at the table: discards, claims, concealed actions, joining,
// leaving, getting ready. Each ends in one of the window's request signals; the own discard is
// moved at the click, before the server confirms it.

#include "game/ConcealedActionDialog.h"
#include "game/GameLog.h"
#include "game/GameWindow.h"
#include "game/MeldAuction.h"
#include "game/PlayerInactiveWindow.h"
#include "game/RoundScoreBoard.h"
#include "game/ScoreBoard.h"
#include "game/SeatedWindow.h"
#include "game/SideBar.h"
#include "game/TableInviteFlow.h"
#include "game/TableNames.h"
#include "game/TimerView.h"
#include "game/WaitingForPlayersWindow.h"
#include "game/WatchingWindow.h"
#include "scene/DiscardView.h"
#include "scene/GameGraphicsScene.h"
#include "scene/HandView.h"
#include "scene/TableItems.h"
#include "scene/TileAnimation.h"
#include "scene/WindView.h"

#include <QGraphicsView>
#include <QKeySequence>
#include <QMessageBox>
#include <QShortcut>

#include <algorithm>

namespace {

constexpr int discardDuration = 300;

// True only while the player state lies between SEAT_OFFERED and SCORING, both included, which
// relies on the order of GameModel's state values. Joining is refused inside this range, Ready is
// ignored outside it, and Leave asks for confirmation only inside it while a hand is in play.
bool inPlay(const GameModel* model)
{
    const int state = model->playerState();
    return state >= GameModel::SEAT_OFFERED && state <= GameModel::SCORING;
}

}

// --- the claim panel and the concealed action dialog ------------------------------------

void GameWindow::releaseMeldAuction()
{
    // The panel is hidden and deleted with deleteLater, not delete, because this runs from slots
    // wired to the panel's own signals. Deleting the sender inside its own emission would pull it
    // out from under Qt. The pointer is nulled either way, so calling this again is harmless.
    if (m_meldAuction) {
        m_meldAuction->hide();
        m_meldAuction->deleteLater();
    }
    m_meldAuction = nullptr;
}

// At most one claim panel exists at a time: any earlier one is released first. The new one stays
// hidden until a caller adds choices, sets a mode and raises it. Space triggers its default
// action, and its three answers lead to the slots in the claim-panel section below.
void GameWindow::createMeldAuction()
{
    releaseMeldAuction();
    auto* auction = new MeldAuction(this);
    auction->hide();
    auction->setDefaultActionKey(QKeySequence(Qt::Key_Space));
    connect(auction, &MeldAuction::meldSelected, this, &GameWindow::onMeldSelected);
    connect(auction, &MeldAuction::passSelected, this, &GameWindow::onPassMeldSelected);
    connect(auction, &MeldAuction::closeSelected, this, &GameWindow::onCloseMeldAuction);
    m_meldAuction = auction;
}

void GameWindow::placeConcealedDialog()
{
    const QSize hint = m_concealedDialog->sizeHint();
    // A negative size hint means the dialog has no preferred size, and its geometry is then left
    // as it was.
    if (hint.width() < 0 || hint.height() < 0)
        return;
    const int w = hint.width();
    const int h = hint.height();
    const int viewWidth = m_view->width();
    const QRectF hand = m_items->handView()->sceneBoundingRect();
    const int rx = int(hand.right());
    const int ry = int(hand.top());
    // The dialog's right edge sits halfway between the hand's right edge and the view's right edge
    // plus the dialog width, capped at the view width. Example: view 800, hand right 500, w 120
    // gives min(800, 710) = 710, so x = 590. The dialog's bottom touches the hand's top.
    const int right = std::min(viewWidth, (viewWidth + rx + w) / 2);
    m_concealedDialog->setGeometry(right - w, ry - h, w, h);
}

bool GameWindow::hasConcealedButton(const meld_offer_vector& offers)
{
    // Only these four offer types have a button in the concealed dialog. MAHJONG, CHOW and PONG do
    // not count.
    return std::any_of(offers.begin(), offers.end(), [](const meld_offer& o) {
        return o.type == RIICHI || o.type == KONG || o.type == PONG_TO_KONG || o.type == BONUS;
    });
}

void GameWindow::showConcealedOptions()
{
    // The options are set even when the dialog is then hidden, so the dialog always reflects
    // m_concealedOptions.
    m_concealedDialog->setOptions(m_concealedOptions);
    // A mahjong-only suggestion has no button here; an empty frame over the hand helps nobody.
    if (!hasConcealedButton(m_concealedOptions)) {
        m_concealedDialog->hide();
        return;
    }
    m_concealedDialog->show();
    m_concealedDialog->raise();
    placeConcealedDialog();
}

void GameWindow::startOwnCountdown(const TimeSpan& timeout)
{
    // The sidebar entry and the own timer get the same span. The discard, meld and pass paths
    // clear both together with stopTimers and an empty TimeSpan.
    m_sideBar->setPlayerTimeSpan(m_ownPlayerId, timeout);
    m_ownTimer->setTimeSpan(timeout);
}

// --- discarding --------------------------------------------------------------------------

void GameWindow::discardSelected(tile t, bool highlighted)
{
    if (!m_model) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    HandView* hand = m_items->handView();
    // A click on an inactive hand is ignored. The hand is deactivated right after, so a second
    // quick click cannot send a second request.
    if (!hand->isHandActive()) {
        qCWarning(lcGame) << "Player hand is not active";
        return;
    }
    hand->setActive(false);
    releaseMeldAuction();
    m_concealedDialog->hide();
    if (!isOwnSeatTaken()) {
        qCWarning(lcGame) << "onTileClick: handled when not seated";
        return;
    }
    // The pending action is read here, before the reset below. Only a plain discard (0) or a
    // riichi discard puts the tile on the discard pile. Kong, pong-to-kong and bonus tiles are not
    // animated there.
    const int action = m_pendingConcealedAction;
    if (action == 0 || action == RIICHI) {
        // With highlighted set, the animation starts from the highlighted tile rather than a plain
        // hand position. The tile is moved now, ahead of the server, and the two fields below
        // record that move and its tile.
        if (TileAnimationSource* source = hand->animationSource(highlighted)) {
            enqueueAnimation(std::make_unique<TileAnimationSet>(
                m_items->scene(), source, m_items->discardView(0), discardDuration, tile_vector { t }));
        }
        // Queued after the animation, so the last discard is marked once the tile has been handed
        // to the discard view.
        enqueueCall([this] { highlightLastDiscard(0); });
        m_ownDiscardPending = true;
        m_pendingDiscardTile = t;
    }
    hand->clearHighlights();
    m_sideBar->stopTimers();
    m_ownTimer->setTimeSpan(TimeSpan());
    m_items->windView(0)->setActive(false);

    // Reset before the signal is emitted, so anything reacting to it sees no concealed action
    // pending. A value of 0, or any type not listed, ends in the default branch as a plain
    // discard.
    m_pendingConcealedAction = 0;
    const qint32 table = tableId();
    switch (action) {
    case RIICHI:
        emit callRiichi(table, m_ownPlayerId, t);
        break;
    case KONG:
        emit callKong(table, m_ownPlayerId, t);
        break;
    case PONG_TO_KONG:
        emit callPongToKong(table, m_ownPlayerId, t);
        break;
    case BONUS:
        emit callBonus(table, m_ownPlayerId, t);
        break;
    default:
        emit discardTile(table, m_ownPlayerId, t);
        break;
    }
}

void GameWindow::onTileClick(tile t, bool wasHighlighted)
{
    qCDebug(lcGame) << "Player clicked" << t;
    // Queued actions are flushed before discardSelected queues its own animation.
    flushActions();
    discardSelected(t, wasHighlighted);
}

bool GameWindow::autoDiscardDrawnTile()
{
    // Returns true whenever a discard was attempted, even if discardSelected then stops at one of
    // its own guards.
    if (!m_model || !m_model->isHandInPlay() || !isOwnSeatTaken())
        return false;
    const PlayerData* own = seatPlayer(0);
    // Only a single fresh tile is obvious; after a claim there is none to take.
    if (!own || own->drawnTiles().size() != 1)
        return false;
    // Cleared so the tile always goes as a plain discard, never as a half-chosen kong, riichi or
    // bonus.
    m_pendingConcealedAction = 0;
    discardSelected(own->drawnTiles().front(), true);
    return true;
}

void GameWindow::onClickedOutsideHand()
{
    // Off by default; only then does a click on the table outside the hand discard the drawn tile.
    if (!readBoolSetting(QStringLiteral("game/tableClickDiscardTile"), false))
        return;
    // A click within ActivationGuardMs of the window's last activation is ignored. If no
    // activation time was recorded, there is no guard.
    if (m_lastActivation.isValid()) {
        const qint64 since = m_lastActivation.msecsTo(QDateTime::currentDateTimeUtc());
        if (since <= ActivationGuardMs)
            return;
    }
    autoDiscardDrawnTile();
}

void GameWindow::onDefaultAction()
{
    qCDebug(lcGame) << "default action triggered";
    // Disabled before discarding, so holding or repeating the key cannot fire a second discard.
    m_defaultAction->setEnabled(false);
    autoDiscardDrawnTile();
}

// --- offers ------------------------------------------------------------------------------

void GameWindow::showMeldSuggestion(const meld_offer_vector& offers, qint32, tile discard, const TimeSpan& timeout)
{
    // Cleared even when there are no offers, so a concealed choice left over from the own turn
    // cannot change the kind of a later click.
    m_pendingConcealedAction = 0;
    if (offers.empty())
        return;
    m_concealedOptions = offers;
    createMeldAuction();
    m_meldAuction->showPassButton();
    // Each claim is shown against the claimed discard. The Pass button is there because every
    // claim here is optional.
    for (const meld_offer& offer : offers)
        m_meldAuction->addMeldChoice(offer, discard);
    m_meldAuction->setMode(MeldAuction::ClaimDiscard);
    m_meldAuction->showAndRaise(true);
    playSound(SoundEffect::MeldSuggestion);
    startOwnCountdown(timeout);
    if (m_model)
        emit tableActivity(tableId(), true, timeout);
}

void GameWindow::showRobTheKongSuggestion(const meld_offer_vector& offers, const TimeSpan& timeout)
{
    // Turn timers and indicators are cleared even with no offers, since a kong was just declared
    // elsewhere.
    clearTurnTimers();
    deactivateTurnIndicators();
    if (offers.empty())
        return;
    m_concealedOptions = offers;
    createMeldAuction();
    m_meldAuction->showPassButton();
    for (const meld_offer& offer : offers)
        m_meldAuction->addMeldChoice(offer, offer.t);
    m_meldAuction->setMode(MeldAuction::RobKong);
    m_meldAuction->showAndRaise(true);
    playSound(SoundEffect::MeldSuggestion);
    startOwnCountdown(timeout);
}

void GameWindow::showConcealedMeldSuggestion(const meld_offer_vector& offers, const TimeSpan&)
{
    m_pendingConcealedAction = 0;
    if (offers.empty()) {
        // In riichi the drawn tile goes at once.
        const PlayerData* own = seatPlayer(0);
        // A riichi discard index other than -1 marks the own player as in riichi. More or fewer
        // than one drawn tile leaves nothing obvious to throw.
        if (isOwnSeatTaken() && own && own->riichiDiscardIndex() != -1) {
            if (own->drawnTiles().size() == 1)
                discardSelected(own->drawnTiles().front(), true);
            else
                qCWarning(lcGame) << "riichi: no single drawn tile to discard";
        }
        return;
    }
    const auto bonus = std::find_if(offers.begin(), offers.end(), [](const meld_offer& o) { return o.type == BONUS; });
    // Auto-replacement is on by default and handles only the first bonus offer. The hand is
    // deactivated until the server answers.
    if (bonus != offers.end() && readBoolSetting(QStringLiteral("game/autoReplaceBonus"), true)) {
        m_items->handView()->setActive(false);
        emit callBonus(tableId(), m_ownPlayerId, bonus->t);
        return;
    }
    createMeldAuction();
    m_meldAuction->showCloseButton();
    const auto mahjong
        = std::find_if(offers.begin(), offers.end(), [](const meld_offer& o) { return o.type == MAHJONG; });
    // The panel, with a Close button, carries only the mahjong choice. The other offers go to the
    // concealed dialog below. Without a mahjong offer, the panel just created is dropped again.
    if (mahjong != offers.end()) {
        m_meldAuction->addMeldChoice(*mahjong, mahjong->t);
        m_meldAuction->setMode(MeldAuction::SelfDrawnWin);
        m_meldAuction->showAndRaise(true);
    } else {
        releaseMeldAuction();
    }
    m_concealedOptions = offers;
    showConcealedOptions();
    playSound(SoundEffect::MeldSuggestion);
}

void GameWindow::showReplacementMeldSuggestion(const meld_offer_vector& offers, const TimeSpan& timeout)
{
    m_pendingConcealedAction = 0;
    if (offers.empty()) {
        // The true flag separates this pass from the claim pass, which sends false.
        emit callPass(tableId(), m_ownPlayerId, true);
        return;
    }
    if (readBoolSetting(QStringLiteral("game/autoReplaceBonus"), true)) {
        // Only the first offer's tile is sent per suggestion.
        emit callBonus(tableId(), m_ownPlayerId, offers.front().t);
        return;
    }
    // The replacements follow the deal before any draw has shown the hand: the player picks
    // the tiles there.
    flushActions();
    showOwnHand();
    createMeldAuction();
    m_meldAuction->showPassButton();
    m_meldAuction->setMode(MeldAuction::ReplaceTiles);
    m_meldAuction->showAndRaise(true);
    m_concealedOptions = offers;
    // Activates the hand for a bonus choice. With exactly one bonus offer, the tile is sent at
    // once through onTileClick.
    chooseConcealedAction(BONUS);
    playSound(SoundEffect::MeldSuggestion);
    startOwnCountdown(timeout);
}

void GameWindow::chooseConcealedAction(int type)
{
    // Stored first, so the click that follows is turned into this action by discardSelected.
    // Example: kong offers on two different tiles leave both selectable and wait for a click; a
    // single offer is clicked automatically. Any count other than one, including zero, waits.
    m_pendingConcealedAction = type;
    tile_vector candidates;
    for (const meld_offer& offer : m_concealedOptions) {
        if (offer.type == type)
            candidates.push_back(offer.t);
    }
    HandView* hand = m_items->handView();
    if (candidates.size() != 1) {
        hand->setSelectableTiles(candidates);
        hand->setActive(true);
        QStringList codes;
        for (tile c : candidates)
            codes << QString::number(c.code);
        qCDebug(lcGame).noquote() << "Choose meld/riichi from these tiles:" << codes.join(u',');
        return;
    }
    qCDebug(lcGame) << "auto choose meld" << meld_offer { meld(type), candidates.front() };
    // Activated before the synthetic click, because discardSelected refuses a click on an inactive
    // hand.
    hand->setActive(true);
    onTileClick(candidates.front(), false);
}

void GameWindow::concealedChoice(int type)
{
    // Hiding the option buttons changes the dialog's size, so it is placed again.
    m_concealedDialog->hideOptions();
    placeConcealedDialog();
    chooseConcealedAction(type);
}

void GameWindow::onConcealedRiichiSelected()
{
    concealedChoice(RIICHI);
}
void GameWindow::onConcealedKongSelected()
{
    concealedChoice(KONG);
}
void GameWindow::onConcealedPongToKongSelected()
{
    concealedChoice(PONG_TO_KONG);
}
void GameWindow::onConcealedReplaceFlowerSelected()
{
    concealedChoice(BONUS);
}

void GameWindow::onConcealedActionCancel()
{
    // Restores the full option list and its placement. The hand selection is cleared, and a later
    // click is a plain discard again.
    m_pendingConcealedAction = 0;
    m_concealedDialog->setOptions(m_concealedOptions);
    placeConcealedDialog();
    m_items->handView()->clearSelection();
}

// --- the claim panel's answers -------------------------------------------------------------

void GameWindow::onMeldSelected(const meld_offer& offer)
{
    flushActions();
    releaseMeldAuction();
    m_concealedDialog->hide();
    // Riichi still needs the player to pick a discard, so its countdown keeps running.
    if (offer.type != RIICHI) {
        m_sideBar->stopTimers();
        m_ownTimer->setTimeSpan(TimeSpan());
    }
    deactivateTurnIndicators();
    // Deactivated for every type. The RIICHI branch activates the hand again through
    // chooseConcealedAction, using m_concealedOptions.
    m_items->handView()->setActive(false);
    if (!m_model) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    if (!isOwnSeatTaken()) {
        qCWarning(lcGame) << "onMeldSelected: handled when not seated";
        return;
    }
    const qint32 table = tableId();
    switch (offer.type) {
    case CHOW:
        emit callChow(table, m_ownPlayerId, offer.t);
        break;
    case PONG:
        emit callPong(table, m_ownPlayerId, offer.t);
        break;
    case PONG_TO_KONG:
        emit callPongToKong(table, m_ownPlayerId, offer.t);
        break;
    case KONG:
        emit callKong(table, m_ownPlayerId, offer.t);
        break;
    case MAHJONG:
        // Mahjong carries no tile; the server knows what is being won on.
        emit callMahjong(table, m_ownPlayerId);
        break;
    case BONUS:
        emit callBonus(table, m_ownPlayerId, offer.t);
        break;
    case RIICHI:
        chooseConcealedAction(RIICHI);
        break;
    default:
        break;
    }
}

void GameWindow::onPassMeldSelected()
{
    if (!m_model) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    releaseMeldAuction();
    m_concealedDialog->hide();
    m_items->handView()->setActive(false);
    m_sideBar->stopTimers();
    m_ownTimer->setTimeSpan(TimeSpan());
    // False marks this as declining a claim, unlike the true sent for an empty replacement
    // suggestion.
    if (isOwnSeatTaken())
        emit callPass(tableId(), m_ownPlayerId, false);
    else
        qCWarning(lcGame) << "passMeldSelected: handled when not seated";
}

void GameWindow::onCloseMeldAuction()
{
    if (!m_model) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    if (!isOwnSeatTaken()) {
        qCWarning(lcGame) << "onCloseMeldAuction: handled when not seated";
        return;
    }
    const PlayerData* own = seatPlayer(0);
    // Outside riichi, closing the panel just leaves the hand for a normal discard.
    if (!own || own->riichiDiscardIndex() == -1)
        return;
    // In riichi the panel's Close passes on the win: the drawn tile goes, if there is exactly one.
    if (own->drawnTiles().size() == 1)
        discardSelected(own->drawnTiles().front(), true);
    else
        qCWarning(lcGame) << "riichi: no single drawn tile to discard";
}

// --- seat buttons --------------------------------------------------------------------------

void GameWindow::onJoinButtonClick()
{
    if (!m_model) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    if (inPlay(m_model)) {
        qCWarning(lcGame) << "Player attempted join an already joined table";
        return;
    }
    // The watching window is hidden at once, before the server answers the join.
    m_watchingWindow->hide();
    emit join(tableId());
}

void GameWindow::onReadyButtonClick()
{
    if (!m_model || !inPlay(m_model))
        return;
    m_inactiveWindow->hide();
    m_seatedWindow->hide();
    m_scoreBoard->setReadyButtonShown(false);
    // Only marked ready if the sidebar lists the own player.
    if (m_sideBar->hasPlayer(m_ownPlayerId))
        m_sideBar->setPlayerReady(m_ownPlayerId);
    m_scoreBoard->hide();
    emit ready(tableId());
}

void GameWindow::onReactivateButtonClicked()
{
    if (!m_model) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    emit reactivate(tableId());
}

void GameWindow::setLeaveButtonsEnabled(bool enabled)
{
    m_sideBar->setLeaveButtonEnabled(enabled);
    m_waitingWindow->setLeaveButtonEnabled(enabled);
}

void GameWindow::onLeaveButtonClick()
{
    if (!m_model) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    m_seatedWindow->hide();
    // Both Leave buttons stay disabled from the click until the question box, if one opens, is
    // answered.
    setLeaveButtonsEnabled(false);
    if (!inPlay(m_model) || !m_model->isHandInPlay()) {
        emit leave(tableId());
        return;
    }
    // A question already open makes repeated clicks do nothing.
    if (m_leaveQuestion)
        return;
    const QString name
        = m_context.tableNames ? m_context.tableNames->tableName(m_model->tableInfo()) : m_model->tableInfo().name;
    auto* box = new QMessageBox(QMessageBox::Question, tr("Leave Table"),
        tr("Are you sure you want to leave table %1?").arg(name), QMessageBox::Yes | QMessageBox::No, this);
    // The name is the server's text: shown as it stands, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Yes);
    // Non-modal, so the table keeps updating while the question is open. WA_DeleteOnClose frees
    // the box after it finishes.
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box](int result) {
        // m_model is checked again, because the table may have been cleared while the box was
        // open.
        if (m_model && result == QMessageBox::Yes)
            emit leave(tableId());
        // The pointer is cleared only if it still refers to this box.
        if (m_leaveQuestion == box)
            m_leaveQuestion = nullptr;
        setLeaveButtonsEnabled(true);
    });
    m_leaveQuestion = box;
    box->show();
}

void GameWindow::onRoundScoreCloseClick()
{
    // Read before hiding, so the tournament signal reflects the board that was shown.
    const bool tournament = m_roundScoreBoard->isTournamentBoard();
    m_roundScoreBoard->hide();
    if (m_model && tournament)
        emit tournamentScoreDialogClosed(m_model->tableInfo().tournamentId, tableId(), m_lastTournamentRound);
}

// --- inviting ------------------------------------------------------------------------------

void GameWindow::onInviteButtonClick()
{
    if (!m_model) {
        qCWarning(lcGame) << "m_table not set";
        return;
    }
    // The flow asks the server through the window's own request.
    connect(m_inviteFlow, &TableInviteFlow::queryPlayersOnline, this, &TableWindow::queryPlayersOnline,
        Qt::UniqueConnection);
    m_inviteFlow->setTableId(tableId());
    // Opening the flow makes the invite list current, so the stale mark is dropped.
    m_inviteListStale = false;
    m_inviteFlow->open();
}

void GameWindow::requestPlayersOnline()
{
    // Same as clicking the invite button: it wires the flow, sets the table and opens it.
    onInviteButtonClick();
}

void GameWindow::setPlayersOnlineRequest(int requestId)
{
    // The id is kept here and handed to the flow, which also receives each answer's id through
    // onPlayersOnline.
    m_playersOnlineRequest = requestId;
    m_inviteFlow->setPlayersOnlineRequest(requestId);
}

void GameWindow::onPlayersOnline(int requestId, const std::vector<qint32>& playerIds)
{
    m_inviteFlow->onPlayersOnline(requestId, playerIds);
}
