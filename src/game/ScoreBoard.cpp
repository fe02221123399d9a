/*
 * Builds and fills the end-of-hand score dialog: setupForm creates the widget tree under one
 * frame, and the constructor pairs each graphics view with a scene holding a DeclaredView of
 * tiles. showSettlement sorts the hand's results into columns and then fills tiles, dora rows,
 * texts and the shown tab. It keeps the last settlement so that a language change can rebuild
 * every text through applyTexts. It also keeps the avatars so they can be put back after
 * retranslateForm clears their labels. The static helpers turn one HandScore into HTML sheets,
 * claim pictures and tab titles.
 */
#include "game/ScoreBoard.h"

#include "domain/LobbyValues.h"
#include "domain/RulesetInfo.h"
#include "game/TimerView.h"
#include "scene/DeclaredView.h"
#include "scene/TileGraphics.h"
#include "table/GameClock.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The sheets' HTML; fixed, never translated. Row templates end with a line feed.
const QString sheetStart = QStringLiteral("<table rules=\"groups\" width=\"100%\">");
const QString settlementStart = QStringLiteral("<table border=\"0\" width=\"100%\">");
const QString tableEnd = QStringLiteral("</table>");
const QString rowTemplate = QStringLiteral("<tr><td align=\"left\">%1</td><td align=\"right\">%2</td></tr>\n");
const QString headerRowTemplate = QStringLiteral("<tr><td align=\"left\" colspan=\"2\"><u>%1</u></td></tr>\n");
const QString spacerRow = QStringLiteral("<tr><td colspan=\"2\">&nbsp;</td></tr>\n");
// The rule over a total reaches left of the number: over a lone "1" a rule as wide as the
// digit met its foot and read as a text cursor.
const QString totalRowTemplate
    = QStringLiteral("<tr><td></td><td align=\"right\"><span "
                     "style=\"text-decoration:overline;\">&nbsp;&nbsp;%1</span></td></tr>\n");
const QString nameRowTemplate = QStringLiteral("<tr><td align=\"left\">%1</td><td align=\"right\"></td></tr>\n");

constexpr qreal handLengthLimit = 2048.0;
// Fixed height of each avatar label in the column's top frame.
constexpr int avatarSize = 64;
constexpr int claimMarkHeight = 47;

// Item names come from the server: they go into the markup as text.
QString row(const QString& name, const QString& value)
{
    return rowTemplate.arg(name.toHtmlEscaped(), value);
}

// Formats with the locale's digit grouping through %L1, e.g. 12000 reads "12,000" in an English
// locale; the pattern goes through tr, so a translation can change it.
QString grouped(qint64 value)
{
    return ScoreBoard::tr("%L1").arg(value);
}

// Used by claimMark to decide whether a column with result type 1 gets the tenpai picture.
bool isRiichiRuleset(int ruleset)
{
    // The lookup raises for rulesets it does not know; no such table has riichi rules.
    if (ruleset < 0 || ruleset > 5)
        return false;
    return rulesetInfo(ruleset).isRiichi() != 0;
}

}

// One tile row for display: a scene that owns a single DeclaredView, which receives all the tiles
// for one column or one dora row.
struct ScoreBoard::HandScene {
    QGraphicsScene scene;
    // Owned by the scene.
    DeclaredView* group = nullptr;

    HandScene()
        : group(new DeclaredView(0, handLengthLimit))
    {
        scene.addItem(group);
    }

    // Shrinks the scene rectangle to the tiles actually placed, so the view centres on them rather
    // than on empty scene space; call it again whenever the group's tiles or layout change.
    void fit(QGraphicsView* view)
    {
        scene.setSceneRect(group->childrenBoundingRect());
        view->centerOn(group);
    }
};

// Raw pointers into the widget tree; every widget is parented under content, so Qt deletes them,
// not this struct.
struct ScoreBoard::Form {
    QFrame* content = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QGridLayout* gridLayout = nullptr;
    std::array<QFrame*, Columns> topFrame {};
    std::array<QLabel*, Columns> avatar {};
    std::array<QLabel*, Columns> name {};
    std::array<QLabel*, Columns> exclamation {};
    std::array<QTextEdit*, Columns> score {};
    std::array<QLabel*, Columns> total {};
    QTabWidget* scoreMelds = nullptr;
    std::array<QGraphicsView*, Columns> graphicsView {};
    QFrame* doraTilesFrame = nullptr;
    QLabel* doraTilesLabel = nullptr;
    QLabel* uraDoraTilesLable = nullptr;
    QGraphicsView* doraTilesView = nullptr;
    QGraphicsView* uraDoraTilesView = nullptr;
    QFrame* bottomFrame = nullptr;
    QLabel* nextRoundLabel = nullptr;
    TimerView* nextRoundTimer = nullptr;
    QPushButton* readyPushButton = nullptr;
    QPushButton* closePushButton = nullptr;
    QPushButton* leavePushButton = nullptr;
};

// m_clock starts at the server clock until setClock replaces it.
ScoreBoard::ScoreBoard(QWidget* parent)
    : MahjongDialog(parent, {})
    , m_form(std::make_unique<Form>())
    , m_dora(std::make_unique<HandScene>())
    , m_uraDora(std::make_unique<HandScene>())
    , m_clock(&GameClock::server())
{
    // The hand scenes must exist before the loop below attaches them to views, and setupForm must
    // run first so the views exist.
    for (auto& hand : m_hands)
        hand = std::make_unique<HandScene>();
    setupForm();
    retranslateForm();

    // The board's tiles keep the base size: they do not follow the game scale.
    TileGraphics* graphics = TileGraphics::instance();
    // This list and the views list below pair by index: four hand columns, then dora, then ura
    // dora; their orders must match.
    std::vector<HandScene*> scenes { m_hands[0].get(), m_hands[1].get(), m_hands[2].get(), m_hands[3].get(),
        m_dora.get(), m_uraDora.get() };
    std::vector<QGraphicsView*> views { m_form->graphicsView[0], m_form->graphicsView[1], m_form->graphicsView[2],
        m_form->graphicsView[3], m_form->doraTilesView, m_form->uraDoraTilesView };
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        // Without a TileGraphics instance the groups keep whatever painter DeclaredView uses by
        // default, and no refresh on graphics change is connected.
        if (graphics)
            scenes[i]->group->setTilePainter(&graphics->basePainter());
        // Keeps the tiles centred when the view is resized.
        views[i]->setResizeAnchor(QGraphicsView::AnchorViewCenter);
        views[i]->setScene(&scenes[i]->scene);
    }

    connect(m_form->closePushButton, &QPushButton::clicked, this, &ScoreBoard::onCloseClick);
    connect(m_form->readyPushButton, &QPushButton::clicked, this, &ScoreBoard::onReadyClick);
    connect(m_form->leavePushButton, &QPushButton::clicked, this, &ScoreBoard::onLeaveClick);
    if (graphics)
        connect(graphics, &TileGraphics::tileGraphicsChanged, this, &ScoreBoard::onTileGraphicsChanged);

    // Starting state: Ready is offered, Close is hidden, and the countdown stays hidden until
    // setNextRoundTime finds an end ahead.
    m_form->readyPushButton->show();
    m_form->closePushButton->hide();
    m_form->nextRoundLabel->hide();
    m_form->nextRoundTimer->hide();
}

// The scenes go first and leave their views without a scene; the views go with the frame.
ScoreBoard::~ScoreBoard() = default;

// Builds the whole dialog body top to bottom: the player columns in a grid, the hand tabs, the
// dora frame, then the countdown and button rows; setContent hands the finished frame to
// MahjongDialog.
void ScoreBoard::setupForm()
{
    Form& f = *m_form;
    f.content = new QFrame(this);
    f.content->setObjectName(QStringLiteral("ScoreBoard"));
    f.content->resize(736, 536);
    f.content->setMinimumSize(736, 536);
    f.content->setLineWidth(0);

    f.verticalLayout = new QVBoxLayout(f.content);
    f.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    f.verticalLayout->setSpacing(0);
    f.verticalLayout->setContentsMargins(0, 0, 0, 0);

    f.gridLayout = new QGridLayout();
    f.gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // Each column i fills grid column i: its top frame in row 2, score sheet in row 3, settlement
    // total in row 4.
    for (int i = 0; i < Columns; ++i) {
        const QString n = QString::number(i + 1);
        QFrame* top = new QFrame(f.content);
        top->setObjectName(QStringLiteral("topFrame") + n);
        top->setFrameShape(QFrame::NoFrame);
        top->setLineWidth(0);
        auto* topLayout = new QVBoxLayout(top);
        topLayout->setObjectName(QStringLiteral("verticalLayout_%1").arg(i + 2));
        // Tight, so that the score sheets below get the room.
        topLayout->setContentsMargins(4, 4, 4, 2);
        topLayout->setSpacing(0);
        f.avatar[i] = new QLabel(top);
        f.avatar[i]->setObjectName(QStringLiteral("avatar") + n);
        f.avatar[i]->setFixedHeight(avatarSize);
        f.avatar[i]->setAlignment(Qt::AlignCenter);
        topLayout->addWidget(f.avatar[i]);
        f.name[i] = new QLabel(top);
        f.name[i]->setObjectName(QStringLiteral("name") + n);
        // Screen names are the players' own texts: never markup.
        f.name[i]->setTextFormat(Qt::PlainText);
        f.name[i]->setAlignment(Qt::AlignCenter);
        topLayout->addWidget(f.name[i]);
        f.exclamation[i] = new QLabel(top);
        f.exclamation[i]->setObjectName(QStringLiteral("exclamation") + n);
        f.exclamation[i]->setAlignment(Qt::AlignCenter);
        // As high as a claim picture whether or not the column has one, so names line up.
        f.exclamation[i]->setFixedHeight(claimMarkHeight);
        topLayout->addWidget(f.exclamation[i]);
        f.topFrame[i] = top;
        f.gridLayout->addWidget(top, 2, i);

        f.score[i] = new QTextEdit(f.content);
        f.score[i]->setObjectName(QStringLiteral("score") + n);
        f.score[i]->setReadOnly(true);
        f.score[i]->setFrameShape(QFrame::NoFrame);
        f.score[i]->setLineWidth(0);
        f.score[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        f.gridLayout->addWidget(f.score[i], 3, i);

        f.total[i] = new QLabel(f.content);
        f.total[i]->setObjectName(QStringLiteral("total") + n);
        f.total[i]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        f.total[i]->setTextFormat(Qt::RichText);
        f.gridLayout->addWidget(f.total[i], 4, i);
    }
    // Only the score sheet row stretches, so extra dialog height goes to the breakdowns.
    f.gridLayout->setRowStretch(3, 1);
    f.gridLayout->setHorizontalSpacing(0);
    f.gridLayout->setVerticalSpacing(0);
    f.verticalLayout->addLayout(f.gridLayout);

    f.scoreMelds = new QTabWidget(f.content);
    f.scoreMelds->setObjectName(QStringLiteral("scoreMelds"));
    f.scoreMelds->setFixedHeight(107);
    for (int i = 0; i < Columns; ++i) {
        auto* view = new QGraphicsView(f.scoreMelds);
        view->setObjectName(QStringLiteral("graphicsView%1").arg(i + 1));
        view->setFrameShape(QFrame::NoFrame);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Only the first tab's view turns off the horizontal scroll bar; the other three keep Qt's
        // default policy.
        if (i == 0)
            view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        f.graphicsView[i] = view;
        // Titles start empty; retranslateForm and then applyTexts fill them in.
        f.scoreMelds->addTab(view, QString());
    }
    f.scoreMelds->setCurrentIndex(0);
    f.verticalLayout->addWidget(f.scoreMelds);

    f.doraTilesFrame = new QFrame(f.content);
    f.doraTilesFrame->setObjectName(QStringLiteral("doraTilesFrame"));
    f.doraTilesFrame->setLineWidth(0);
    auto* doraLayout = new QVBoxLayout(f.doraTilesFrame);
    doraLayout->setObjectName(QStringLiteral("verticalLayout_7"));
    doraLayout->setSpacing(0);
    doraLayout->setContentsMargins(0, 0, 0, 0);
    auto* doraLabels = new QHBoxLayout();
    doraLabels->setObjectName(QStringLiteral("horizontalLayout_3"));
    f.doraTilesLabel = new QLabel(f.doraTilesFrame);
    f.doraTilesLabel->setObjectName(QStringLiteral("doraTilesLabel"));
    doraLabels->addWidget(f.doraTilesLabel);
    f.uraDoraTilesLable = new QLabel(f.doraTilesFrame);
    f.uraDoraTilesLable->setObjectName(QStringLiteral("uraDoraTilesLable"));
    doraLabels->addWidget(f.uraDoraTilesLable);
    doraLayout->addLayout(doraLabels);
    auto* doraViews = new QHBoxLayout();
    doraViews->setObjectName(QStringLiteral("horizontalLayout_2"));
    // Both dora views get the same fixed 45-pixel height and no scroll bars; their object names
    // are set after the loop.
    for (QGraphicsView** slot : { &f.doraTilesView, &f.uraDoraTilesView }) {
        auto* view = new QGraphicsView(f.doraTilesFrame);
        view->setFixedHeight(45);
        view->setFrameShape(QFrame::NoFrame);
        view->setLineWidth(0);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        doraViews->addWidget(view);
        *slot = view;
    }
    f.doraTilesView->setObjectName(QStringLiteral("doraTilesView"));
    f.uraDoraTilesView->setObjectName(QStringLiteral("uraDoraTilesView"));
    doraLayout->addLayout(doraViews);
    f.verticalLayout->addWidget(f.doraTilesFrame);

    f.bottomFrame = new QFrame(f.content);
    f.bottomFrame->setObjectName(QStringLiteral("bottomFrame"));
    auto* bottomLayout = new QVBoxLayout(f.bottomFrame);
    bottomLayout->setObjectName(QStringLiteral("verticalLayout_6"));
    bottomLayout->setContentsMargins(0, 6, 0, 9);
    auto* countdownRow = new QHBoxLayout();
    countdownRow->setObjectName(QStringLiteral("horizontalLayout2"));
    countdownRow->addStretch();
    f.nextRoundLabel = new QLabel(f.bottomFrame);
    f.nextRoundLabel->setObjectName(QStringLiteral("nextRoundLabel"));
    f.nextRoundLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    countdownRow->addWidget(f.nextRoundLabel);
    f.nextRoundTimer = new TimerView(f.bottomFrame);
    f.nextRoundTimer->setObjectName(QStringLiteral("nextRoundTimer"));
    f.nextRoundTimer->setMinimumWidth(32);
    countdownRow->addWidget(f.nextRoundTimer);
    countdownRow->addStretch();
    bottomLayout->addLayout(countdownRow);
    auto* buttonRow = new QHBoxLayout();
    buttonRow->setObjectName(QStringLiteral("horizontalLayout"));
    buttonRow->addStretch();
    f.readyPushButton = new QPushButton(f.bottomFrame);
    f.readyPushButton->setObjectName(QStringLiteral("readyPushButton"));
    buttonRow->addWidget(f.readyPushButton);
    f.closePushButton = new QPushButton(f.bottomFrame);
    f.closePushButton->setObjectName(QStringLiteral("closePushButton"));
    buttonRow->addWidget(f.closePushButton);
    f.leavePushButton = new QPushButton(f.bottomFrame);
    f.leavePushButton->setObjectName(QStringLiteral("leavePushButton"));
    buttonRow->addWidget(f.leavePushButton);
    buttonRow->addStretch();
    bottomLayout->addLayout(buttonRow);
    f.verticalLayout->addWidget(f.bottomFrame);

    setContent(f.content);
}

// Sets the fixed texts in the current language. Tabs 1 to 3 get placeholder titles that applyTexts
// overwrites with result titles. It also clears the avatar and claim labels, so callers must
// restore them afterwards, as changeEvent does.
void ScoreBoard::retranslateForm()
{
    Form& f = *m_form;
    f.content->setWindowTitle(tr("Scores"));
    f.scoreMelds->setTabText(0, tr("Winning Hand"));
    f.scoreMelds->setTabText(1, tr("2:nd place"));
    f.scoreMelds->setTabText(2, tr("3:rd place"));
    f.scoreMelds->setTabText(3, tr("4:th place"));
    f.doraTilesLabel->setText(tr("Dora/kan dora tiles"));
    f.uraDoraTilesLable->setText(tr("Ura dora tiles"));
    f.nextRoundLabel->setText(tr("Next hand starts in:"));
    f.readyPushButton->setText(tr("Ready"));
    f.closePushButton->setText(tr("Close"));
    f.leavePushButton->setText(tr("Leave Table"));
    for (int i = 0; i < Columns; ++i) {
        f.avatar[i]->clear();
        f.exclamation[i]->clear();
    }
}

// Example: ids 1 (type 0, score 0), 2 (type 1, score 0), 3 (type 2, score 8000) sort to 3, 1, 2.
// Type 2 goes first, and 1 and 2 tie on score, so they keep their ascending id order.
std::vector<HandScore> ScoreBoard::sortedResults(const EndHand& endHand)
{
    std::vector<HandScore> sorted;
    sorted.reserve(endHand.scores.size());
    for (const auto& [id, score] : endHand.scores)
        sorted.push_back(score);
    // The map gives ascending ids; a stable sort keeps them among equal keys.
    std::stable_sort(sorted.begin(), sorted.end(), [](const HandScore& a, const HandScore& b) {
        // Result type 2 is the one handResultTitle calls a winning hand.
        const bool aWins = a.scoreType == 2;
        const bool bWins = b.scoreType == 2;
        if (aWins != bWins)
            return aWins;
        return a.handScore > b.handScore;
    });
    return sorted;
}

void ScoreBoard::showSettlement(const EndHand& endHand, qint32 ownPlayerId, const TableInfo& table)
{
    const std::vector<HandScore> sorted = sortedResults(endHand);

    // Without a winner the own hand is the interesting one; a spectator sees the first column.
    qint32 shown = -1;
    // With no results at all, shown stays -1 and showHandOf falls back to the first tab.
    if (!sorted.empty()) {
        // Example: no winner and the own id 7 is among the results, so tab 7's column opens. With
        // a winner, or for a spectator whose id is absent, the first sorted column opens.
        if (sorted.front().scoreType != 2 && endHand.scores.count(ownPlayerId) != 0)
            shown = ownPlayerId;
        else
            shown = sorted.front().playerId;
    }

    // Holds every sorted player, even past four; only the first Columns entries have columns and
    // tabs.
    m_columnOrder.clear();
    for (const HandScore& score : sorted)
        m_columnOrder.append(score.playerId);

    for (int i = 0; i < Columns; ++i) {
        DeclaredView* group = m_hands[i]->group;
        group->clear();
        // Columns without a result are left with an empty hand.
        if (std::size_t(i) < sorted.size())
            for (const HighlightedTiles& tiles : sorted[std::size_t(i)].highlightedGroups)
                group->addTiles(tiles.tiles, tiles.highlight);
    }

    m_dora->group->clear();
    m_uraDora->group->clear();
    // Ura dora tiles are drawn only when there are dora tiles; with none, the whole frame hides,
    // ura row included.
    if (endHand.doraTiles.empty()) {
        m_form->doraTilesFrame->hide();
    } else {
        for (tile t : endHand.doraTiles)
            m_dora->group->addTiles(tile_vector { t }, 0);
        const bool ura = !endHand.uraDoraTiles.empty();
        for (tile t : endHand.uraDoraTiles)
            m_uraDora->group->addTiles(tile_vector { t }, 0);
        // The ura view and its label hide together when there are no ura tiles, leaving the dora
        // row alone in the frame.
        m_form->uraDoraTilesView->setVisible(ura);
        m_form->uraDoraTilesLable->setVisible(ura);
        m_form->doraTilesFrame->show();
    }

    // Stored before applyTexts so the same settlement can be re-rendered on a language change.
    m_last = Settlement { endHand, ownPlayerId, table };
    applyTexts(*m_last, sorted);
    // Fitting follows the tile changes above so the scene rectangles match the new tiles; the tab
    // is chosen last.
    fitViews();
    showHandOf(shown);
}

// Sets every text and picture that depends on the results: claim marks, names, sheets, totals, the
// next-step button and tab titles. Columns past the results are cleared.
void ScoreBoard::applyTexts(const Settlement& settlement, const std::vector<HandScore>& sorted)
{
    Form& f = *m_form;
    const int ruleset = settlement.table.ruleset;

    // The payment row appears in every column when any of the first four has a non-zero payment.
    // For example, payments 0, 0, 500, 0 put a Payment row in all four totals, so the sheets line
    // up.
    bool withPayment = false;
    for (std::size_t i = 0; i < sorted.size() && i < std::size_t(Columns); ++i)
        withPayment = withPayment || sorted[i].payment != 0;

    for (int i = 0; i < Columns; ++i) {
        if (std::size_t(i) < sorted.size()) {
            const HandScore& score = sorted[std::size_t(i)];
            f.exclamation[i]->setPixmap(claimMark(score, ruleset, settlement.endHand.endType));
            f.name[i]->setText(score.name);
            f.score[i]->setHtml(scoreSheet(score, ruleset));
            f.total[i]->setText(settlementSheet(score, withPayment));
        } else {
            f.exclamation[i]->clear();
            f.name[i]->clear();
            f.score[i]->setHtml(QString());
            f.total[i]->clear();
        }
    }

    // The wire's game type: a full game of one wind round is a full game here too.
    switch (settlement.table.gameType) {
    case 0:
        f.readyPushButton->setText(tr("Ready"));
        f.leavePushButton->show();
        break;
    case 1:
        f.readyPushButton->setText(tr("Next hand"));
        f.leavePushButton->hide();
        break;
    case 2:
        if (settlement.endHand.gameOver) {
            // When type 2 has ended, Ready becomes a new-game button labelled with the table's
            // buy-in text, and leaving is offered again.
            f.readyPushButton->setText(tr("Play (%1)").arg(settlement.table.value.buyInText()));
            f.leavePushButton->show();
        } else {
            f.readyPushButton->setText(tr("Next hand"));
            f.leavePushButton->hide();
        }
        break;
    default:
        break;
    }

    // Replaces the placeholder titles; a column with no result gets an empty title.
    for (int i = 0; i < Columns; ++i)
        f.scoreMelds->setTabText(i, handResultTitle(sorted, i));
}

// Type 1 gets the tenpai picture only under a riichi ruleset. Type 2 picks a picture by end type 1
// to 3. Anything else returns a null pixmap, so the label shows nothing.
QPixmap ScoreBoard::claimMark(const HandScore& score, int ruleset, int endType)
{
    if (score.scoreType == 1 && isRiichiRuleset(ruleset))
        return QPixmap(QStringLiteral("textimages:claim-tenpai.png"));
    if (score.scoreType == 2) {
        switch (endType) {
        case 1:
            return QPixmap(QStringLiteral("textimages:claim-mahjong-game-view.png"));
        case 2:
            return QPixmap(QStringLiteral("textimages:claim-ron.png"));
        case 3:
            return QPixmap(QStringLiteral("textimages:claim-tsumo.png"));
        default:
            break;
        }
    }
    return {};
}

// Each section (points, doubles, limit hands, bonus points) appears only when non-empty. Each has
// an underlined header, one row per item, and a spacer. Points and doubles also get an overlined
// total. The hand score row appears only for rulesets 0 and 1 with a positive score.
QString ScoreBoard::scoreSheet(const HandScore& score, int ruleset)
{
    QString html = sheetStart;
    if (!score.points.empty()) {
        html += headerRowTemplate.arg(tr("Points:"));
        for (const auto& [name, value] : score.points)
            html += row(name, grouped(value));
        html += totalRowTemplate.arg(score.pointsTotal);
        html += spacerRow;
    }
    if (!score.doubles.empty()) {
        // Ruleset 5 titles the same section "Fans:" instead of "Doubles:".
        html += headerRowTemplate.arg(ruleset == 5 ? tr("Fans:") : tr("Doubles:"));
        for (const auto& [name, value] : score.doubles)
            html += row(name, grouped(value));
        html += totalRowTemplate.arg(score.doublesTotal);
        html += spacerRow;
    }
    if (!score.limitHands.empty()) {
        html += headerRowTemplate.arg(tr("Limit hands:"));
        for (const auto& item : score.limitHands)
            html += nameRowTemplate.arg(item.first.toHtmlEscaped());
        html += spacerRow;
    }
    if (!score.bonusPoints.empty()) {
        html += headerRowTemplate.arg(tr("Bonus points:"));
        for (const auto& [name, value] : score.bonusPoints)
            html += row(name, QString::number(value));
        html += spacerRow;
    }
    if (score.handScore > 0 && (ruleset == 0 || ruleset == 1))
        html += row(tr("Hand Score"), grouped(score.handScore));
    html += tableEnd;
    return html;
}

// The borderless total block under a column: settlement and current score always, and the payment
// row only when withPayment is set.
QString ScoreBoard::settlementSheet(const HandScore& score, bool withPayment)
{
    QString html = settlementStart;
    html += row(tr("Settlement"), grouped(score.settlement));
    html += row(tr("Current Score"), grouped(score.currentScore));
    if (withPayment)
        html += row(tr("Payment"), formatMoney(score.payment, false));
    html += tableEnd;
    return html;
}

// Title for one tab from that column's result type; an out-of-range column or an unknown type
// gives an empty title.
QString ScoreBoard::handResultTitle(const std::vector<HandScore>& sorted, int column)
{
    if (column < 0 || std::size_t(column) >= sorted.size())
        return {};
    switch (sorted[std::size_t(column)].scoreType) {
    case 0:
        return tr("Losing hand");
    case 1:
        return tr("Ready hand");
    case 2:
        return tr("Winning hand");
    default:
        return {};
    }
}

// -1 selects the first tab. A player outside the first four columns leaves the current tab
// unchanged.
void ScoreBoard::showHandOf(qint32 playerId)
{
    if (playerId == -1) {
        m_form->scoreMelds->setCurrentIndex(0);
        return;
    }
    // The search is limited to the first Columns ids because m_columnOrder may list more players
    // than there are tabs.
    const int index = int(m_columnOrder.mid(0, Columns).indexOf(playerId));
    if (index >= 0)
        m_form->scoreMelds->setCurrentIndex(index);
}

qint32 ScoreBoard::shownPlayer() const
{
    const int index = m_form->scoreMelds->currentIndex();
    // A tab with no player in the column order reads as -1.
    return index >= 0 && index < m_columnOrder.size() ? m_columnOrder[index] : -1;
}

// Clears the stored copies too, so a later language change does not bring the pictures back.
void ScoreBoard::clearAvatars()
{
    for (int i = 0; i < Columns; ++i) {
        m_avatars[std::size_t(i)] = QPixmap();
        m_form->avatar[i]->setPixmap(QPixmap());
    }
}

// The picture is stored by column index, not by player, so changeEvent can restore it after
// retranslateForm clears the label.
void ScoreBoard::setAvatar(qint32 playerId, const QPixmap& picture)
{
    const int index = int(m_columnOrder.mid(0, Columns).indexOf(playerId));
    if (index < 0)
        return;
    m_avatars[std::size_t(index)] = picture;
    m_form->avatar[index]->setPixmap(picture);
}

void ScoreBoard::setReadyButtonShown(bool shown)
{
    m_form->readyPushButton->setVisible(shown);
    m_form->closePushButton->setVisible(!shown);
}

void ScoreBoard::setNextRoundTime(const QDateTime& end)
{
    // Visibility is decided once, at call time, against m_clock; the timer still gets the end time
    // even when it is already past or invalid.
    const bool ahead = end.isValid() && m_clock->now() < end;
    m_form->nextRoundLabel->setVisible(ahead);
    m_form->nextRoundTimer->setVisible(ahead);
    m_form->nextRoundTimer->setEndTime(end);
}

void ScoreBoard::clearNextRoundTimer()
{
    // Resets the countdown to an empty span before hiding it.
    m_form->nextRoundTimer->setTimeSpan(TimeSpan {});
    m_form->nextRoundLabel->hide();
    m_form->nextRoundTimer->hide();
}

void ScoreBoard::setClock(const GameClock* clock)
{
    // A null clock makes m_clock fall back to the server clock; the timer receives the argument
    // unchanged.
    m_clock = clock ? clock : &GameClock::server();
    m_form->nextRoundTimer->setClock(clock);
}

// On a language change: retranslateForm resets fixed texts and clears avatar and claim labels.
// applyTexts then rebuilds the result texts from the stored settlement. The open tab's index is
// read before and set again after, so the user stays on the same tab.
void ScoreBoard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateForm();
        if (m_last) {
            const int current = m_form->scoreMelds->currentIndex();
            applyTexts(*m_last, sortedResults(m_last->endHand));
            m_form->scoreMelds->setCurrentIndex(current);
        }
        // Restores the avatars that retranslateForm cleared, from the copies kept by setAvatar.
        for (int i = 0; i < Columns; ++i)
            m_form->avatar[i]->setPixmap(m_avatars[std::size_t(i)]);
    }
    // The base dialog still receives every change event, language change included.
    MahjongDialog::changeEvent(event);
}

void ScoreBoard::onCloseClick()
{
    // Close and Ready hide the dialog before emitting; Leave only emits and leaves the dialog
    // shown.
    hide();
    emit closeClicked();
}

void ScoreBoard::onReadyClick()
{
    hide();
    emit readyClicked();
}

void ScoreBoard::onLeaveClick()
{
    emit leaveClicked();
}

// When tile graphics change, every group lays out its tiles again and all views are refitted,
// because the tiles' bounds may have changed.
void ScoreBoard::onTileGraphicsChanged()
{
    for (auto& hand : m_hands)
        hand->group->updateLayout();
    m_dora->group->updateLayout();
    m_uraDora->group->updateLayout();
    fitViews();
}

// Refits all six views: four hand tabs and both dora rows.
void ScoreBoard::fitViews()
{
    for (int i = 0; i < Columns; ++i)
        m_hands[std::size_t(i)]->fit(m_form->graphicsView[i]);
    m_dora->fit(m_form->doraTilesView);
    m_uraDora->fit(m_form->uraDoraTilesView);
}

// Each column accessor uses at(), so a column outside 0 to 3 throws std::out_of_range instead of
// reading past the array.
QLabel* ScoreBoard::avatarLabel(int column) const
{
    return m_form->avatar.at(std::size_t(column));
}
QLabel* ScoreBoard::nameLabel(int column) const
{
    return m_form->name.at(std::size_t(column));
}
QLabel* ScoreBoard::claimMarkLabel(int column) const
{
    return m_form->exclamation.at(std::size_t(column));
}
QTextEdit* ScoreBoard::scoreSheetView(int column) const
{
    return m_form->score.at(std::size_t(column));
}
QLabel* ScoreBoard::totalLabel(int column) const
{
    return m_form->total.at(std::size_t(column));
}
QTabWidget* ScoreBoard::handTabs() const
{
    return m_form->scoreMelds;
}
QGraphicsView* ScoreBoard::handView(int column) const
{
    return m_form->graphicsView.at(std::size_t(column));
}
DeclaredView* ScoreBoard::handGroup(int column) const
{
    return m_hands.at(std::size_t(column))->group;
}
DeclaredView* ScoreBoard::doraGroup() const
{
    return m_dora->group;
}
DeclaredView* ScoreBoard::uraDoraGroup() const
{
    return m_uraDora->group;
}
QGraphicsView* ScoreBoard::doraView() const
{
    return m_form->doraTilesView;
}
QGraphicsView* ScoreBoard::uraDoraView() const
{
    return m_form->uraDoraTilesView;
}
QFrame* ScoreBoard::doraFrame() const
{
    return m_form->doraTilesFrame;
}
QLabel* ScoreBoard::uraDoraLabel() const
{
    return m_form->uraDoraTilesLable;
}
QLabel* ScoreBoard::nextRoundLabel() const
{
    return m_form->nextRoundLabel;
}
TimerView* ScoreBoard::nextRoundTimer() const
{
    return m_form->nextRoundTimer;
}
QPushButton* ScoreBoard::readyButton() const
{
    return m_form->readyPushButton;
}
QPushButton* ScoreBoard::closeButton() const
{
    return m_form->closePushButton;
}
QPushButton* ScoreBoard::leaveButton() const
{
    return m_form->leavePushButton;
}
