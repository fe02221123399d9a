/*
 * Declares the lobby's side panel for one selected table: the id it shows (-1 for none), guarded
 * pointers to the table model and connection manager, a chart model, and the labels and buttons of
 * its form. Slots take a table to preview and react to seating, removal and table-record updates
 * for it. The join and watch buttons lead to signals carrying the table id. Static helpers turn a
 * table record into the panel's texts, so they can be used without a panel.
 */
#pragma once

#include "domain/TableInfo.h"

#include <QFrame>
#include <QPointer>
#include <QString>

#include <array>
#include <vector>

class ConnectionManager;
class PlayerDb;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTreeView;
class TableModel;
class TablePreviewPlayersWidget;
class ULabel;

// The side panel describing the table selected in the lobby: rules, seats, money, speed
// and payout, with buttons to join or watch it. Table facts come from the table model,
// which handles the connection's table signals before the preview does.
class TablePreview : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int contentMinimumHeight READ contentMinimumHeight WRITE setContentMinimumHeight)
public:
    explicit TablePreview(QWidget* parent = nullptr);

    void setTableModel(TableModel* model);
    void setConnectionManager(ConnectionManager* cm);
    void setPlayerDb(PlayerDb* db);

    int contentMinimumHeight() const;
    void setContentMinimumHeight(int height);

    // Returns -1 when no table is being previewed.
    qint32 currentTable() const { return m_tableId; }
    // The seat row, so that its signals and seat widgets can be reached from outside.
    TablePreviewPlayersWidget* players() const { return m_players; }

    // The texts of the preview's parts, for a table record.
    static QString potText(const TableInfo& table);
    static QString durationText(const TableInfo& table);
    static QString reservedText(const TableInfo& table);
    // Points of the Hong Kong paying chart by index, clamped to 0-10.
    static int chartPoints(qint64 index);

signals:
    void userMenuRequested(const QString& nick, QPoint pos);
    void joinTable(qint32 tableId);
    void watchTable(qint32 tableId);

public slots:
    void onPreviewTable(qint32 tableId);
    void on_joinButton_clicked();
    void on_watchButton_clicked();
    void onTableSeated(qint32 tableId, const std::vector<qint32>& pids);
    void onTableRemoved(qint32 tableId);
    void onTableInfo(const TableInfo& ti);
    void onSeatedUpdate(qint32 tableId);

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslate();
    void refresh();
    void refreshPlayers(const TableInfo& table);
    void showNoTable();
    void showTable(const TableInfo& table);
    void showPayingChart(const TableInfo& table);

    // The previewed table, -1 when the panel shows no table.
    qint32 m_tableId = -1;
    // QPointer clears itself when the model is destroyed, so a null check is enough before each
    // use.
    QPointer<TableModel> m_model;
    QPointer<ConnectionManager> m_cm;
    // Holds the rows of the paying chart shown in the tree view.
    QStandardItemModel* m_chart;

    // The form.
    ULabel* m_header = nullptr;
    QWidget* m_chooseInfo = nullptr;
    QLabel* m_chooseInfoLabel = nullptr;
    QWidget* m_content = nullptr;
    QLabel* m_rules = nullptr;
    TablePreviewPlayersWidget* m_players = nullptr;
    QLabel* m_maxWinLabel = nullptr;
    QLabel* m_maxWinValue = nullptr;
    QPushButton* m_join = nullptr;
    QPushButton* m_watch = nullptr;
    QLabel* m_reservedLabel = nullptr;
    QLabel* m_reservedValue = nullptr;
    QLabel* m_reservedDetail = nullptr;
    QLabel* m_durationLabel = nullptr;
    QLabel* m_durationValue = nullptr;
    QLabel* m_speedLabel = nullptr;
    QLabel* m_speedValue = nullptr;
    QWidget* m_express = nullptr;
    QLabel* m_expressLabel = nullptr;
    QLabel* m_expressValue = nullptr;
    QLabel* m_feedingLabel = nullptr;
    QLabel* m_feedingValue = nullptr;
    QWidget* m_multiHand = nullptr;
    QLabel* m_multiHandLabel = nullptr;
    QLabel* m_multiHandValue = nullptr;
    QWidget* m_payPerPoint = nullptr;
    QLabel* m_payPerPointLabel = nullptr;
    QLabel* m_payPerPointValue = nullptr;
    QWidget* m_house = nullptr;
    QLabel* m_houseLabel = nullptr;
    QLabel* m_houseValue = nullptr;
    // One label and value per paying place, four in all; zero-initialized until the form is built.
    std::array<QLabel*, 4> m_placeLabels {};
    std::array<QLabel*, 4> m_placeValues {};
    QWidget* m_hongKong = nullptr;
    QLabel* m_hongKongLabel = nullptr;
    QTreeView* m_hongKongView = nullptr;
};
