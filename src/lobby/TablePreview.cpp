/*
 * Shows the details of one lobby table, chosen by id: its name, rules and game type, seated
 * players, max win, reserved amount, duration, speed and one payout section picked by the table's
 * settlement kind. onPreviewTable sets the current id; refresh reads the TableInfo from the
 * TableModel given by setTableModel, fills the panel with showTable and then asks the connection
 * for the seated players, which come back through onTableSeated. Signals from the connection and
 * its lobby service refresh or blank the panel when they concern the current id. Without a model,
 * or when the model lacks the table, the choose-a-table prompt shows instead of the content.
 */
#include "lobby/TablePreview.h"

#include "account/PlayerDb.h"
#include "lobby/LobbyLog.h"
#include "lobby/TableModel.h"
#include "lobby/TablePreviewPlayersWidget.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "ui/ULabel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

// Read only through chartPoints, which clamps any index to the first or last entry.
constexpr std::array<int, 11> hongKongPoints { 2, 8, 16, 24, 32, 48, 64, 96, 128, 256, 512 };
// More rows than the chart has points would only repeat its last one.
constexpr int maxChartRows = 64;

// Texts in these labels come from the server or the tables' names: never rich text.
QLabel* label(const char* name, QWidget* parent)
{
    // Plain text format makes any markup in a server or table-name text show literally.
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

QWidget* frame(const char* name, QWidget* parent)
{
    // Each container gets its object name so the style sheet can address it.
    auto* w = new QFrame(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QString dash()
{
    // Translated in the "TablePreviewWidget" context, as is the practice text in potText.
    return QCoreApplication::translate("TablePreviewWidget", "-");
}

}

TablePreview::TablePreview(QWidget* parent)
    : QFrame(parent)
    , m_chart(new QStandardItemModel(this))
{
    // An object name given by the parent before construction is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("tablePreview"));
    // Widgets must exist before the model is set on the chart view and texts are applied.
    buildForm();
    m_hongKongView->setModel(m_chart);
    retranslate();
    // Starts on the prompt until a table is chosen.
    showNoTable();
}

void TablePreview::buildForm()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    QWidget* header = frame("tablePreviewHeader", this);
    auto* headerLayout = new QHBoxLayout(header);
    m_header = new ULabel(header);
    m_header->setObjectName(QStringLiteral("tablePreviewHeaderLabel"));
    m_header->setTextFormat(Qt::PlainText);
    m_header->setElideMode(Qt::ElideRight);
    headerLayout->addWidget(m_header);
    // The style sheet's minimum height is all a squeezed panel leaves the header (a tall paying
    // chart does that); without margins of its own the label fits in it whole.
    headerLayout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(header);

    QWidget* middle = frame("tablePreviewMiddle", this);
    auto* middleLayout = new QVBoxLayout(middle);
    // The middle part takes all extra height; header and bottom keep their own.
    outer->addWidget(middle, 1);

    // The prompt and the content share the middle layout; showNoTable and showTable show one of
    // them and hide the other.
    m_chooseInfo = frame("chooseInfoContainer", middle);
    auto* chooseLayout = new QVBoxLayout(m_chooseInfo);
    m_chooseInfoLabel = label("chooseInfoLabel", m_chooseInfo);
    m_chooseInfoLabel->setWordWrap(true);
    m_chooseInfoLabel->setAlignment(Qt::AlignCenter);
    chooseLayout->addWidget(m_chooseInfoLabel);
    middleLayout->addWidget(m_chooseInfo);

    m_content = frame("contentContainer", middle);
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(4, 4, 4, 4);
    middleLayout->addWidget(m_content);

    QWidget* rules = frame("rulesGameTypeContainer", m_content);
    auto* rulesLayout = new QHBoxLayout(rules);
    rulesLayout->setContentsMargins(0, 0, 0, 0);
    m_rules = label("rulesGameTypeBuyInLabel", rules);
    rulesLayout->addWidget(m_rules);
    content->addWidget(rules);

    m_players = new TablePreviewPlayersWidget(m_content);
    m_players->setObjectName(QStringLiteral("players"));
    // A request from a player's seat is passed on as this panel's own signal.
    connect(m_players, &TablePreviewPlayersWidget::userMenuRequested, this, &TablePreview::userMenuRequested);
    content->addWidget(m_players);

    QWidget* basic = frame("basicInfoContainer", m_content);
    auto* basicLayout = new QHBoxLayout(basic);
    basicLayout->setContentsMargins(0, 0, 0, 0);
    QWidget* maxWin = frame("maxWinContainer", basic);
    auto* maxWinLayout = new QHBoxLayout(maxWin);
    maxWinLayout->setContentsMargins(0, 0, 0, 0);
    m_maxWinLabel = label("maxWinLabel", maxWin);
    m_maxWinValue = label("maxWinValue", maxWin);
    maxWinLayout->addWidget(m_maxWinLabel);
    maxWinLayout->addWidget(m_maxWinValue);
    maxWinLayout->addStretch(1);
    basicLayout->addWidget(maxWin, 1);
    m_join = new QPushButton(basic);
    m_join->setObjectName(QStringLiteral("joinButton"));
    m_watch = new QPushButton(basic);
    m_watch->setObjectName(QStringLiteral("watchButton"));
    basicLayout->addWidget(m_join);
    basicLayout->addWidget(m_watch);
    content->addWidget(basic);

    QWidget* reserved = frame("reservedInfoContainer", m_content);
    auto* reservedLayout = new QGridLayout(reserved);
    reservedLayout->setContentsMargins(0, 0, 0, 0);
    m_reservedLabel = label("reservedLabel", reserved);
    m_reservedValue = label("reservedValue", reserved);
    m_reservedDetail = label("reservedDetail", reserved);
    // With the score floor this is the longest value of the panel: it wraps, not clips.
    m_reservedValue->setWordWrap(true);
    m_reservedDetail->setWordWrap(true);
    m_durationLabel = label("durationLabel", reserved);
    m_durationValue = label("durationValue", reserved);
    m_speedLabel = label("speedLabel", reserved);
    m_speedValue = label("speedValue", reserved);
    reservedLayout->addWidget(m_reservedLabel, 0, 0);
    reservedLayout->addWidget(m_reservedValue, 0, 1);
    reservedLayout->addWidget(m_reservedDetail, 1, 0, 1, 2);
    reservedLayout->addWidget(m_durationLabel, 2, 0);
    reservedLayout->addWidget(m_durationValue, 2, 1);
    reservedLayout->addWidget(m_speedLabel, 3, 0);
    reservedLayout->addWidget(m_speedValue, 3, 1);
    reservedLayout->setColumnStretch(1, 1);
    content->addWidget(reserved);

    m_express = frame("expressDetailContainer", m_content);
    auto* express = new QGridLayout(m_express);
    express->setContentsMargins(0, 0, 0, 0);
    m_expressLabel = label("expressDetailLabel", m_express);
    m_expressValue = label("expressDetailValue", m_express);
    m_expressValue->setWordWrap(true);
    m_feedingLabel = label("feedingPenaltyLabel", m_express);
    m_feedingValue = label("feedingPenaltyValue", m_express);
    express->addWidget(m_expressLabel, 0, 0, Qt::AlignTop);
    express->addWidget(m_expressValue, 0, 1);
    express->addWidget(m_feedingLabel, 1, 0);
    express->addWidget(m_feedingValue, 1, 1);
    express->setColumnStretch(1, 1);
    content->addWidget(m_express);

    // Builds a label and value pair in its own container, hands both labels out through the
    // references and adds the container to the content layout.
    const auto textPanel = [this, content](const char* name, const char* labelName, const char* valueName,
                               QLabel*& labelOut, QLabel*& valueOut) {
        QWidget* panel = frame(name, m_content);
        auto* layout = new QHBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        labelOut = label(labelName, panel);
        valueOut = label(valueName, panel);
        valueOut->setWordWrap(true);
        layout->addWidget(labelOut, 0, Qt::AlignTop);
        layout->addWidget(valueOut, 1);
        content->addWidget(panel);
        return panel;
    };
    m_multiHand = textPanel(
        "multiHandDetailContainer", "multiHandDetailLabel", "multiHandDetailValue", m_multiHandLabel, m_multiHandValue);
    m_payPerPoint = textPanel("payPerPointDetailContainer", "payPerPointDetailLabel", "payPerPointDetailValue",
        m_payPerPointLabel, m_payPerPointValue);

    m_house = frame("houseDetailContainer", m_content);
    auto* house = new QGridLayout(m_house);
    house->setContentsMargins(0, 0, 0, 0);
    m_houseLabel = label("houseDetailLabel", m_house);
    m_houseValue = label("houseDetailValue", m_house);
    m_houseValue->setWordWrap(true);
    // House grid: title across row 0, description in column 0 over rows 1 to 4, place labels in
    // column 1 and amounts in column 2.
    house->addWidget(m_houseLabel, 0, 0, 1, 2);
    house->addWidget(m_houseValue, 1, 0, 4, 1);
    for (int i = 0; i < 4; ++i) {
        // Created nameless, then given a numbered object name, placeBonusLabel1 to placeBonus4.
        m_placeLabels[std::size_t(i)] = label("", m_house);
        m_placeLabels[std::size_t(i)]->setObjectName(QStringLiteral("placeBonusLabel%1").arg(i + 1));
        m_placeValues[std::size_t(i)] = label("", m_house);
        m_placeValues[std::size_t(i)]->setObjectName(QStringLiteral("placeBonus%1").arg(i + 1));
        house->addWidget(m_placeLabels[std::size_t(i)], i + 1, 1);
        house->addWidget(m_placeValues[std::size_t(i)], i + 1, 2);
    }
    house->setColumnStretch(0, 1);
    content->addWidget(m_house);

    m_hongKong = frame("hongKongDetailContainer", m_content);
    auto* hongKong = new QVBoxLayout(m_hongKong);
    hongKong->setContentsMargins(0, 0, 0, 0);
    m_hongKongLabel = label("hongKongDetailLabel", m_hongKong);
    m_hongKongView = new QTreeView(m_hongKong);
    m_hongKongView->setObjectName(QStringLiteral("hongKongPayoutView"));
    m_hongKongView->setRootIsDecorated(false);
    m_hongKongView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    hongKong->addWidget(m_hongKongLabel);
    hongKong->addWidget(m_hongKongView);
    content->addWidget(m_hongKong);
    // The stretch keeps the sections packed at the top when the panel is taller than they need.
    content->addStretch(1);

    outer->addWidget(frame("tablePreviewBottom", this));

    // Connected by hand; the slot names only follow the auto-connect pattern.
    connect(m_join, &QPushButton::clicked, this, &TablePreview::on_joinButton_clicked);
    connect(m_watch, &QPushButton::clicked, this, &TablePreview::on_watchButton_clicked);
}

void TablePreview::retranslate()
{
    // Only fixed texts; per-table values are set by showTable, which changeEvent reruns on a
    // language change.
    m_chooseInfoLabel->setText(tr("Please, choose a table in the list to your left!"));
    m_maxWinLabel->setText(tr("Max win:"));
    m_join->setText(tr("Join"));
    m_watch->setText(tr("Watch"));
    m_reservedLabel->setText(tr("Reserved:"));
    m_durationLabel->setText(tr("Game duration:"));
    m_speedLabel->setText(tr("Speed:"));
    m_expressLabel->setText(tr("Payout:"));
    m_feedingLabel->setText(tr("Feeding penalty:"));
    m_multiHandLabel->setText(tr("Payout:"));
    // The multi-hand and pay-per-point texts are fixed; the express text depends on the table and
    // is set in showTable.
    m_multiHandValue->setText(tr("Winner takes it all."));
    m_payPerPointLabel->setText(tr("Payout:"));
    m_payPerPointValue->setText(tr("The pot is divided among players based on final score."));
    m_houseLabel->setText(tr("Payout/Place Bonus:"));
    m_houseValue->setText(tr("The pot is divided among players based on final score. Players are ranked by "
                             "score to get or pay place bonus. See table on the right."));
    m_placeLabels[0]->setText(tr("1st"));
    m_placeLabels[1]->setText(tr("2nd"));
    m_placeLabels[2]->setText(tr("3rd"));
    m_placeLabels[3]->setText(tr("4th"));
}

void TablePreview::setTableModel(TableModel* model)
{
    // Nothing is redrawn here; the next refresh reads from the new model.
    m_model = model;
}

void TablePreview::setConnectionManager(ConnectionManager* cm)
{
    // The same manager again keeps its connections as they are.
    if (cm == m_cm)
        return;
    // Both the manager and its lobby service are disconnected from this panel before switching.
    if (m_cm) {
        disconnect(m_cm, nullptr, this, nullptr);
        disconnect(&m_cm->lobby(), nullptr, this, nullptr);
    }
    m_cm = cm;
    // A null manager leaves the panel with no connection signals.
    if (!cm)
        return;
    connect(cm, &ConnectionManager::tableRemoved, this, &TablePreview::onTableRemoved);
    connect(cm, &ConnectionManager::tableSeated, this, &TablePreview::onTableSeated);
    connect(cm, &ConnectionManager::tableInfoUpdate, this, &TablePreview::onTableInfo);
    // The seated count and updates in the signal are ignored; refresh reads the table from the
    // model.
    connect(&cm->lobby(), &LobbyService::tableUpdated, this,
        [this](qint32 tableId, int, const TableInfoUpdates&) { onSeatedUpdate(tableId); });
}

void TablePreview::setPlayerDb(PlayerDb* db)
{
    m_players->setPlayerDb(db);
}

int TablePreview::contentMinimumHeight() const
{
    // Zero while there is no content widget.
    return m_content ? m_content->minimumHeight() : 0;
}

void TablePreview::setContentMinimumHeight(int height)
{
    if (m_content)
        m_content->setMinimumHeight(height);
}

void TablePreview::onPreviewTable(qint32 tableId)
{
    // Choosing the current table again redraws nothing.
    if (tableId == m_tableId)
        return;
    m_tableId = tableId;
    refresh();
}

void TablePreview::on_joinButton_clicked()
{
    // Only positive ids are emitted.
    if (m_tableId > 0)
        emit joinTable(m_tableId);
}

void TablePreview::on_watchButton_clicked()
{
    if (m_tableId > 0)
        emit watchTable(m_tableId);
}

void TablePreview::onTableSeated(qint32 tableId, const std::vector<qint32>& pids)
{
    // Player lists for other tables are ignored.
    if (tableId == m_tableId)
        m_players->onPlayers(pids);
}

void TablePreview::onTableRemoved(qint32 tableId)
{
    // The id stays current: a table announced again is shown without a new selection.
    if (tableId == m_tableId)
        showNoTable();
}

void TablePreview::onTableInfo(const TableInfo& ti)
{
    if (ti.id == m_tableId)
        refresh();
}

void TablePreview::onSeatedUpdate(qint32 tableId)
{
    if (tableId == m_tableId)
        refresh();
}

void TablePreview::refresh()
{
    // Checked first because tableInfo throws for an unknown id.
    if (!m_model || !m_model->hasTable(m_tableId)) {
        showNoTable();
        return;
    }
    // A copy, so later changes in the model don't alter the values being shown.
    const TableInfo table = m_model->tableInfo(m_tableId);
    // The seat row is sized before the players arrive.
    showTable(table);
    refreshPlayers(table);
}

void TablePreview::refreshPlayers(const TableInfo& table)
{
    // No seated players: the list is cleared at once without asking the server.
    if (table.capacity.seated <= 0) {
        m_players->onPlayers({});
        return;
    }
    // The answer arrives through onTableSeated, which fills the seats sized by showTable.
    if (m_cm)
        m_cm->query_table_seated(table.id);
}

void TablePreview::showNoTable()
{
    m_header->setText(tr("Table"));
    m_chooseInfo->show();
    m_content->hide();
}

QString TablePreview::reservedText(const TableInfo& table)
{
    const ValueColumnType& v = table.value;
    // Free tables reserve nothing and show a dash.
    if (v.isFree())
        return dash();
    const QString loss = formatMoney(v.maxLoss());
    // Settlements 3 and 5 also name the score floor; minScore -30 gives "at -30 point(s) or
    // lower", with %n taking 30 and the minus written in the text.
    if (v.settlement == 3 || v.settlement == 5) {
        if (table.minScore < 0)
            return tr("%1 (Max loss, at -%n point(s) or lower)", nullptr, std::abs(table.minScore)).arg(loss);
        return tr("%1 (Max loss, at %n point(s) or lower)", nullptr, table.minScore).arg(loss);
    }
    return tr("%1 (Max loss)").arg(loss);
}

QString TablePreview::potText(const TableInfo& table)
{
    const ValueColumnType& v = table.value;
    // Settlement 0 has no pot line: a dash, which showTable hides.
    if (v.settlement == 0)
        return dash();
    // Free tables with settlements 1 to 3 show the practice note.
    if (v.settlement >= 1 && v.settlement <= 3 && v.isFree())
        return QCoreApplication::translate("TablePreviewWidget", "(Practice)");
    // Paid settlements 4 and 5, and free ones, reach the default and give an empty text.
    switch (v.settlement) {
    case 1:
        if (v.feedingPenalty() != 0)
            return tr("(%1 to the pot, %2 reserved for feeding penalty.)")
                .arg(formatMoney(v.buyIn()), formatMoney(v.feedingPenalty()));
        return tr("(%1 to the pot)").arg(formatMoney(v.buyIn()));
    case 2:
        return tr("(%1 to the pot.)").arg(formatMoney(v.buyIn()));
    case 3:
        return tr("(%1 to the pot, %2 reserved for place bonus.)")
            .arg(formatMoney(v.buyIn()), formatMoney(v.placePenalty()));
    default:
        return QString();
    }
}

QString TablePreview::durationText(const TableInfo& table)
{
    // Game type 0 takes a fixed 3 to 5 minutes; types 2 and 3 take 15 to 20 minutes per wind
    // round, so 2 rounds give "30-40 min"; any other type shows nothing.
    switch (table.effectiveGameType()) {
    case 0:
        return tr("%1-%2 min").arg(3).arg(5);
    case 2:
    case 3:
        return tr("%1-%2 min").arg(table.windRounds * 15).arg(table.windRounds * 20);
    default:
        return QString();
    }
}

int TablePreview::chartPoints(qint64 index)
{
    // Clamped into the table: -3 reads the first entry, 2, and 20 reads the last, 512.
    return hongKongPoints[std::size_t(std::clamp<qint64>(index, 0, qint64(hongKongPoints.size()) - 1))];
}

void TablePreview::showTable(const TableInfo& table)
{
    const ValueColumnType& v = table.value;
    m_chooseInfo->hide();
    m_content->show();
    // Without a model the header is left empty.
    m_header->setText(m_model ? m_model->tableName(table) : QString());

    m_join->setEnabled(true);
    m_join->show();
    m_watch->setEnabled(true);
    m_watch->show();

    m_rules->setText(
        QStringLiteral("%1 - %2").arg(TableInfo::rulesetText(table.ruleset, table.minDoubles, table.maxDoubles),
            TableInfo::gameTypeTitle(table.effectiveGameType())));
    m_rules->show();
    m_reservedLabel->show();
    // The score floor part can make this long; the label wraps.
    m_reservedValue->setText(reservedText(table));
    // A pot line of "-" or nothing only repeated the reserved value as a stray line below it.
    const QString pot = potText(table);
    m_reservedDetail->setText(pot);
    // Hidden when the pot text is empty or a dash.
    m_reservedDetail->setVisible(!pot.isEmpty() && pot != dash());
    m_maxWinLabel->show();
    m_maxWinValue->setText(winAmountText(v.maxWin()));
    m_maxWinValue->show();
    m_speedLabel->show();
    m_speedValue->setText(TableInfo::speedText(table.speed));
    m_speedValue->show();
    m_durationLabel->show();
    m_durationValue->setText(durationText(table));
    m_durationValue->show();

    // All payout sections are hidden first, then at most one is shown; free tables and settlements
    // outside 1 to 5 show none.
    m_express->hide();
    m_multiHand->hide();
    m_house->hide();
    m_payPerPoint->hide();
    m_hongKong->hide();
    if (!v.isFree() && v.settlement >= 1 && v.settlement <= 5) {
        switch (v.settlement) {
        case 1: {
            // With no feeding penalty the feeding row is hidden and the short text shown.
            const bool feeding = v.feedingPenalty() != 0;
            m_expressValue->setText(feeding
                    ? tr("Winner takes it all. Player discarding winning tile pays feeding penalty.")
                    : tr("Winner takes it all."));
            // Set even when hidden, so the label always matches the table.
            m_feedingValue->setText(formatMoney(v.feedingPenalty()));
            m_feedingLabel->setVisible(feeding);
            m_feedingValue->setVisible(feeding);
            m_express->show();
            break;
        }
        case 2:
            m_multiHand->show();
            break;
        case 3:
            for (int i = 0; i < 4; ++i) {
                // Places beyond the player count are hidden: 3 players show 1st to 3rd.
                const bool shown = i < v.players;
                m_placeLabels[std::size_t(i)]->setVisible(shown);
                m_placeValues[std::size_t(i)]->setVisible(shown);
                m_placeValues[std::size_t(i)]->setText(formatMoney(v.placeBonus(i)));
            }
            m_house->show();
            break;
        default:
            // Settlements 4 and 5 land here; ruleset 5 gets the paying chart, every other ruleset
            // the pay-per-point note.
            if (table.ruleset == 5) {
                showPayingChart(table);
                m_hongKong->show();
            } else {
                m_payPerPoint->show();
            }
            break;
        }
    }
    // The server's count is unchecked; a table has at most four seats to show.
    m_players->setSeatCount(clampSeatCount(table.capacity.seats));
}

void TablePreview::showPayingChart(const TableInfo& table)
{
    // Settlement 5 shows the chart in points; any other settlement in money.
    const bool points = table.value.settlement == 5;
    m_hongKongLabel->setText(points ? tr("Paying chart (points):") : tr("Paying chart:"));
    // clear also drops the header labels, so they are set again.
    m_chart->clear();
    m_chart->setHorizontalHeaderLabels({ tr("Fans"), tr("Discard"), tr("Self-draw") });
    // Unchecked server values: 64-bit sums cannot overflow, and the rows stop at a bound.
    const qint64 minFans = table.minDoubles;
    const qint64 pc = table.pcIndex;
    const qint64 stake = table.value.stake;
    // top is twice the points of the highest row before any cut; the smallest entry is 2, so top
    // is at least 4 and the divisions below never divide by zero.
    const qint64 top = 2 * qint64(chartPoints(table.maxDoubles + pc - minFans));
    qint64 maxFans = table.maxDoubles;
    // minFans 0 and maxDoubles 100 give 64 rows, fans 0 to 63; maxDoubles below minFans gives no
    // rows.
    if (maxFans - minFans >= maxChartRows) {
        qCWarning(lcLobby) << "paying chart of table" << table.id << "cut at" << maxChartRows << "rows";
        maxFans = minFans + maxChartRows - 1;
    }
    for (qint64 fans = minFans; fans <= maxFans; ++fans) {
        // Row points step through the chart from pcIndex, one entry per fan above the minimum.
        const qint64 p = chartPoints(pc + fans - minFans);
        QList<QStandardItem*> row { new QStandardItem(QString::number(fans)) };
        if (points) {
            row << new QStandardItem(QString::number(2 * p)) << new QStandardItem(QString::number(p));
        } else {
            // Integer division: pcIndex 0, minFans 3, maxDoubles 5 and stake 1000 give top = 32;
            // the fan-3 row has p = 2, so formatMoney gets 125 and 62, and the fan-5 row, p = 16,
            // gets 1000 and 500.
            row << new QStandardItem(formatMoney(p * stake * 2 / top))
                << new QStandardItem(formatMoney(p * stake / top));
        }
        m_chart->appendRow(row);
    }
    // Widths are set after the rows, for the fans and discard columns.
    m_hongKongView->setColumnWidth(0, 50);
    m_hongKongView->setColumnWidth(1, 75);
}

void TablePreview::changeEvent(QEvent* event)
{
    // On a language change the fixed texts are redone and the shown table is filled again, so its
    // translated values change too.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        if (m_model && m_model->hasTable(m_tableId))
            showTable(m_model->tableInfo(m_tableId));
        else
            showNoTable();
    }
    // The base class sees every event, language changes included.
    QFrame::changeEvent(event);
}
