#pragma once

#include "domain/ServerTypes.h"
#include "domain/TableInfo.h"

#include <QButtonGroup>
#include <QPointer>
#include <QWidget>

#include <map>

class LocalizationDb;
class QHBoxLayout;
class QPushButton;
class QToolButton;
class SelectorButton;

// The strip of buttons that switches between the lobby and the open tables: the lobby
// button first, then one button per table with its name and turn timer. Arrows scroll the
// strip when it does not fit.
class TableSelector : public QWidget {
    Q_OBJECT
public:
    explicit TableSelector(QWidget* parent = nullptr);

    static constexpr int scrollStep = 40;

    // Not owned; the buttons take their names from it and follow its updates.
    void setLocalizationDb(LocalizationDb* names);
    // Adds a button for the table; a table that has one keeps it, with its name renewed.
    void addTable(const TableInfo& table);
    // Checks the table's button, -1 the lobby button; an id without a button checks the
    // lobby button.
    void setCurrentTable(int tableId);
    // The checked button's table, -1 for the lobby button or none.
    int currentTable() const;

    bool hasTable(qint32 tableId) const { return m_tables.count(tableId) != 0; }
    SelectorButton* button(qint32 tableId) const;
    QPushButton* lobbyButton() const { return m_lobbyButton; }
    QWidget* strip() const { return m_strip; }
    QWidget* scrollWindow() const { return m_scrollArea; }

    QSize sizeHint() const override;

signals:
    // -1 for the lobby button.
    void tableClicked(int tableId);

public slots:
    void removeTable(qint32 tableId);
    void onTableActivity(qint32 tableId, bool activity, const TimeSpan& ts);
    void onTableActiveChanged(qint32 tableId, bool active);
    void onTableInfo(const TableInfo& ti);
    void scrollButtonClicked();
    void onTableNamesUpdated();
    void onTableClicked(int tableId);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The group's id of the lobby button; never seen outside.
    static constexpr int lobbyId = -123;

    void updateNames();
    void updateButton(qint32 tableId);
    void relayout();
    // Whole names on the table buttons when all of them fit, else the short ones; true when
    // that changed.
    bool fitNames();
    void updateScrollButtons();
    void placeStrip(int x);

    QHBoxLayout* m_layout;
    QWidget* m_scrollArea;
    QWidget* m_strip;
    QHBoxLayout* m_stripLayout;
    QToolButton* m_left;
    QToolButton* m_right;
    QButtonGroup m_group;
    QPushButton* m_lobbyButton;
    QPointer<LocalizationDb> m_names;
    // The record each table came with, for a name while the lobby model lacks the table.
    std::map<qint32, TableInfo> m_tables;
    bool m_wholeNames = false;
};
