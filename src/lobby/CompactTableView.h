#pragma once

#include "domain/LobbyValues.h"
#include "domain/TableInfo.h"

#include <QFrame>
#include <QMap>
#include <QModelIndex>
#include <QPointer>
#include <QWidget>

class LobbyModel;
class LocalizationDb;
class QFormLayout;
class QLabel;
class QVBoxLayout;

// A row of seat markers for one table.
class TableCapacityWidget : public QWidget {
    Q_OBJECT

public:
    explicit TableCapacityWidget(QWidget* parent = nullptr);

    void setCapacity(int seats, int seated, int bots);
    const TableCapacity& capacity() const { return m_capacity; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TableCapacity m_capacity { 0, 0, 0 };
};

// One table as a small card: name, rules and game type, speed, buy-in, maximum win, seats.
class CompactTableItem : public QFrame {
    Q_OBJECT
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected)

public:
    CompactTableItem(int tableId, LocalizationDb* db, QWidget* parent = nullptr);
    ~CompactTableItem() override;

    int tableId() const { return m_tableId; }
    void setTableInfo(const TableInfo& info);
    const TableInfo& tableInfo() const { return m_info; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

signals:
    void clicked();
    void doubleClicked();

public slots:
    void onTableNamesUpdated();

protected:
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void buildForm();
    void retranslateUi();
    void fill();

    const int m_tableId;
    bool m_selected = false;
    TableInfo m_info;
    QPointer<LocalizationDb> m_db;

    QLabel* m_tableName = nullptr;
    QLabel* m_rulesLabel = nullptr;
    QLabel* m_tableRulesGametype = nullptr;
    QLabel* m_speedLabel = nullptr;
    QLabel* m_tableSpeed = nullptr;
    QLabel* m_buyInLabel = nullptr;
    QLabel* m_buyIn = nullptr;
    QLabel* m_maxWinLabel = nullptr;
    QLabel* m_maxWin = nullptr;
    QLabel* m_playersLabel = nullptr;
    TableCapacityWidget* m_players = nullptr;
};

// A short list of lobby tables as a column of cards, one per row of a lobby model, the
// newest on top; one card is the current one.
class CompactTableView : public QWidget {
    Q_OBJECT

public:
    explicit CompactTableView(QWidget* parent = nullptr);
    ~CompactTableView() override;

    void setModel(LobbyModel* model);
    LobbyModel* model() const { return m_model; }
    void setLocalizationDb(LocalizationDb* db) { m_db = db; }
    // -1 without a current card.
    int currentTableId() const;
    // The cards from the top down.
    QList<CompactTableItem*> cards() const;
    CompactTableItem* card(int tableId) const { return m_cards.value(tableId); }

signals:
    void tableDoubleClicked(qint32 table);

public slots:
    void onRowsInserted(const QModelIndex& parent, int start, int end);
    void onRowsAboutToBeRemoved(const QModelIndex& parent, int start, int end);
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void onTableClicked();
    void onTableDoubleClicked();

private:
    int tableIdOfRow(int row) const;
    void addCard(int row);
    void updateCard(int row);
    void removeCard(int row);
    void dropCards();
    // Makes the card current and selected; the previous one is deselected.
    void makeCurrent(CompactTableItem* card);

    QVBoxLayout* m_layout = nullptr;
    QPointer<LobbyModel> m_model;
    QMap<int, CompactTableItem*> m_cards;
    CompactTableItem* m_current = nullptr;
    QPointer<LocalizationDb> m_db;
};
