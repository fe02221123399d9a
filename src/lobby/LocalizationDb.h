#pragma once

#include "domain/TableInfo.h"
#include "game/TableNames.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <map>
#include <set>
#include <vector>

class ConnectionManager;
class TableModel;
class TranslationsManager;

// The tables' display names, per language and lobby path, as the server's localization
// service sends them. Lookups answer at once from what arrived so far; paths without a name
// are collected and asked for in one batch every few seconds once the service has answered.
class LocalizationDb : public QObject, public TableNames {
    Q_OBJECT
public:
    // Neither is owned; both outlive this object. The language is read from translations at
    // every lookup. The object follows the application's language change by itself.
    LocalizationDb(ConnectionManager* cm, TranslationsManager* translations, QObject* parent = nullptr);
    ~LocalizationDb() override;

    static constexpr int batchIntervalMs = 3000;

    // The table's name in the current language, "{tableId}" filled in; tournament tables
    // are numbered. Empty while the name is unknown; the path is then asked for in the
    // next batch.
    QString tableName(const TableInfo& table) const override;
    QMetaObject::Connection connectTableNamesUpdated(QObject* context, std::function<void()> onUpdate) override;
    // tableName() of the record the table model holds; empty (and nothing asked) when the
    // model is not set or does not hold the table.
    QString tableNameForId(qint32 tableId) const;

    // Asks for every name of the current language (after login).
    void queryTableNames();
    void setTableModel(TableModel* model);

    // The key a server path is stored under: "/a/b/" and "a/b" both give "101/a/b".
    static QString normalisedPath(const QString& serverPath);
    // What the server is asked for a lobby path: "101/a/b" is sent as "/a/b".
    static QString serverPath(const QString& lobbyPath);

    // For tests and the debug view.
    std::vector<QString> pendingPaths() const { return { m_pending.begin(), m_pending.end() }; }
    bool hasNamesFor(const QString& language) const;

signals:
    void tableNamesUpdated();

public slots:
    void onLocalizedTableNames(const QString& locale, const std::vector<LocalizedTableName>& tableNames);
    void onPendingTableNameQueriesTimeout();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString language() const;
    void scheduleLanguageChange();
    void onLanguageChange();
    void sendQuery(const QString& language, const std::vector<QString>& paths);

    QPointer<ConnectionManager> m_cm;
    TranslationsManager* m_translations;
    // language -> normalised lobby path -> name
    std::map<QString, std::map<QString, QString>> m_names;
    QPointer<TableModel> m_tableModel;
    // Lookups are const for their callers; a miss only notes the path.
    mutable std::set<QString> m_pending;
    QTimer m_batchTimer;
    bool m_answered = false;
    bool m_languageChangeQueued = false;
};
