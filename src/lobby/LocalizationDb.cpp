/*
 * Caches table display names per language and answers each lookup from that cache, adding each
 * missed path to a pending set. Answers from the connection manager reach onLocalizedTableNames.
 * It merges them under normalised paths and emits tableNamesUpdated only when something changed.
 * The first answer also starts the repeating batch timer, which sends all pending paths in one
 * query. Language changes reach one queued handler, whether they arrive as the object's own event
 * or through the filter on the application object.
 */
#include "lobby/LocalizationDb.h"

#include "app/TranslationsManager.h"
#include "lobby/LobbyLog.h"
#include "lobby/TableModel.h"
#include "server/ConnectionManager.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Prefix of every stored lobby path: normalisedPath adds it and serverPath strips it.
const QString root = QStringLiteral("101");
// Token in a stored name that tableName replaces with the table's numeric id.
const QString placeholder = QStringLiteral("{tableId}");

}

LocalizationDb::LocalizationDb(ConnectionManager* cm, TranslationsManager* translations, QObject* parent)
    : QObject(parent)
    , m_cm(cm)
    , m_translations(translations)
    , m_batchTimer(this)
{
    m_batchTimer.setObjectName(QStringLiteral("batchTimer"));
    m_batchTimer.setInterval(batchIntervalMs);
    m_batchTimer.setSingleShot(false);
    connect(&m_batchTimer, &QTimer::timeout, this, &LocalizationDb::onPendingTableNameQueriesTimeout);
    if (cm)
        connect(cm, &ConnectionManager::localizedTableNames, this, &LocalizationDb::onLocalizedTableNames);
    // A new translator announces itself to the application object only.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

LocalizationDb::~LocalizationDb()
{
    m_batchTimer.stop();
    m_pending.clear();
    m_names.clear();
}

QString LocalizationDb::language() const
{
    return m_translations ? m_translations->language() : QString();
}

bool LocalizationDb::hasNamesFor(const QString& language) const
{
    const auto it = m_names.find(language);
    // A language whose map exists but is empty counts as having no names, so onLanguageChange
    // still asks for it.
    return it != m_names.end() && !it->second.empty();
}

QString LocalizationDb::normalisedPath(const QString& serverPath)
{
    QString path = serverPath;
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    // Example: "/east/" loses the trailing and then the leading slash, giving "east", stored as
    // root plus "/east". A path of only "/" becomes root followed by a bare slash.
    return root + QLatin1Char('/') + path;
}

QString LocalizationDb::serverPath(const QString& lobbyPath)
{
    return lobbyPath.startsWith(root) ? lobbyPath.mid(root.size()) : lobbyPath;
}

QString LocalizationDb::tableName(const TableInfo& table) const
{
    // Game type 1 gets a translated numbered label and never touches the cache or the pending set.
    if (table.gameType == 1)
        return tr("Table(%1)").arg(table.id);
    const auto names = m_names.find(language());
    if (names != m_names.end()) {
        const auto name = names->second.find(table.address);
        if (name != names->second.end()) {
            QString text = name->second;
            // Example: a stored "East {tableId}" for table 12 returns "East 12". The replacement
            // works on a copy, so the cache keeps the placeholder.
            return text.replace(placeholder, QString::number(table.id));
        }
    }
    // A table without a path has nothing to ask for.
    if (!table.address.isEmpty())
        m_pending.insert(table.address);
    return QString();
}

QString LocalizationDb::tableNameForId(qint32 tableId) const
{
    if (!m_tableModel || !m_tableModel->hasTable(tableId))
        return QString();
    return tableName(m_tableModel->tableInfo(tableId));
}

void LocalizationDb::queryTableNames()
{
    // The empty path list is what turns this into a request for all names; onLanguageChange sends
    // the same form.
    sendQuery(language(), {});
}

void LocalizationDb::setTableModel(TableModel* model)
{
    m_tableModel = model;
}

void LocalizationDb::sendQuery(const QString& language, const std::vector<QString>& paths)
{
    if (!m_cm) {
        qCWarning(lcLobby) << "no connection for the table names of" << language;
        return;
    }
    m_cm->query_localized_table_names(language, paths);
}

void LocalizationDb::onLocalizedTableNames(const QString& locale, const std::vector<LocalizedTableName>& tableNames)
{
    if (!m_answered) {
        // Misses before the first answer are covered by the login's query for every name.
        m_answered = true;
        m_pending.clear();
        // The timer repeats, so from now on the pending set is flushed every batchIntervalMs.
        m_batchTimer.start();
    }
    std::map<QString, QString>& names = m_names[locale];
    bool changed = false;
    for (const LocalizedTableName& entry : tableNames) {
        // Keys go through normalisedPath, so server paths with or without slashes land on the key
        // that tableName looks up.
        const auto [it, inserted] = names.try_emplace(normalisedPath(entry.path), entry.name);
        if (inserted) {
            changed = true;
        } else if (it->second != entry.name) {
            it->second = entry.name;
            changed = true;
        }
    }
    if (changed)
        emit tableNamesUpdated();
}

void LocalizationDb::onPendingTableNameQueriesTimeout()
{
    if (m_pending.empty())
        return;
    std::vector<QString> paths;
    paths.reserve(m_pending.size());
    for (const QString& path : m_pending)
        paths.push_back(serverPath(path));
    // The set is cleared before sending, so misses during the round trip go into the next batch. A
    // path still unnamed after the answer is noted again at its next lookup.
    m_pending.clear();
    sendQuery(language(), paths);
}

void LocalizationDb::onLanguageChange()
{
    // Paths missed under the old language are dropped; lookups in the new language note their own.
    m_pending.clear();
    const QString current = language();
    // With names already cached, lookups answer at once and no query is sent.
    if (!hasNamesFor(current))
        sendQuery(current, {});
}

void LocalizationDb::scheduleLanguageChange()
{
    // The translator announces itself before the new language code is set, and a switch
    // announces both the old translator's removal and the new one: handle them once, later.
    if (m_languageChangeQueued)
        return;
    m_languageChangeQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_languageChangeQueued = false;
            onLanguageChange();
        },
        Qt::QueuedConnection);
}

bool LocalizationDb::event(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        scheduleLanguageChange();
        return true;
    }
    return QObject::event(event);
}

bool LocalizationDb::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
        scheduleLanguageChange();
    return QObject::eventFilter(watched, event);
}

QMetaObject::Connection LocalizationDb::connectTableNamesUpdated(QObject* context, std::function<void()> onUpdate)
{
    return connect(this, &LocalizationDb::tableNamesUpdated, context, std::move(onUpdate));
}
