#include "account/ServerTime.h"

#include "account/AccountLog.h"
#include "base/Clock.h"
#include "net/Connection.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"

#include <QPointer>

#include <exception>
#include <limits>
#include <vector>

namespace {

ServerTime* g_current = nullptr;

struct InstallWatcher {
    QPointer<QObject> context;
    std::function<void(ServerTime*)> onInstalled;
};

std::vector<InstallWatcher>& installWatchers()
{
    static std::vector<InstallWatcher> watchers;
    return watchers;
}

bool isPlausibleClockReading(const QDateTime& utc)
{
    return utc.isValid() && utc.date().year() >= 1970 && utc.date().year() <= 9999;
}

}

ServerTime::ServerTime(const mj::Clock* clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
    m_timeoutTimer.setObjectName(QStringLiteral("timeoutTimer"));
    m_timeoutTimer.setSingleShot(true);
    m_timeoutTimer.setInterval(AnswerTimeoutMs);
    m_nextQueryTimer.setObjectName(QStringLiteral("nextQueryTimer"));
    m_nextQueryTimer.setSingleShot(true);
    m_nextQueryTimer.setInterval(QueryIntervalMs);
    m_silenceTimer.setObjectName(QStringLiteral("silenceTimer"));
    m_silenceTimer.setSingleShot(true);
    m_silenceTimer.setInterval(SilenceLimitMs);
    connect(&m_timeoutTimer, &QTimer::timeout, this, &ServerTime::onTimeout);
    connect(&m_nextQueryTimer, &QTimer::timeout, this, &ServerTime::pingServer);
    connect(&m_silenceTimer, &QTimer::timeout, this, &ServerTime::serverSilent);

    m_localBase = this->clock().currentDateTimeUtc();
    m_serverBase = m_localBase;

    g_current = this;
    mj::setServerNowSource([] { return g_current->currentDateTime(); });
}

ServerTime::~ServerTime()
{
    uninstallSelf();
    if (g_current == this) {
        g_current = nullptr;
        mj::setServerNowSource({});
    }
}

ServerTime* ServerTime::install(ServerTime* time)
{
    ServerTime* previous = mj::Installed<ServerTime>::install(time);
    if (time) {
        std::vector<InstallWatcher>& watchers = installWatchers();
        std::erase_if(watchers, [](const InstallWatcher& watcher) { return watcher.context.isNull(); });
        // A copy: a watcher may start watching another.
        const std::vector<InstallWatcher> current = watchers;
        for (const InstallWatcher& watcher : current) {
            if (watcher.context)
                watcher.onInstalled(time);
        }
    }
    return previous;
}

void ServerTime::whenInstalled(QObject* context, std::function<void(ServerTime*)> onInstalled)
{
    if (ServerTime* time = instance())
        onInstalled(time);
    installWatchers().push_back({ context, std::move(onInstalled) });
}

const mj::Clock& ServerTime::clock() const
{
    return m_clock ? *m_clock : mj::Clock::instance();
}

void ServerTime::setQuerySender(QuerySender sender)
{
    m_timeoutTimer.stop();
    m_nextQueryTimer.stop();
    m_silenceTimer.stop();
    m_pendingRequestId.reset();
    m_sender = std::move(sender);
    if (m_sender)
        pingServer();
}

void ServerTime::setConnectionManager(ConnectionManager* manager)
{
    if (m_connectionManager) {
        disconnect(m_connectionManager, nullptr, this, nullptr);
        disconnect(&m_connectionManager->connection(), nullptr, this, nullptr);
        disconnect(this, nullptr, m_connectionManager, nullptr);
    }
    m_connectionManager = manager;
    if (!manager) {
        setQuerySender({});
        return;
    }
    // A manager that goes away while a query is scheduled must not be asked again.
    connect(manager, &QObject::destroyed, this, [this] {
        m_connectionManager = nullptr;
        setConnectionManager(nullptr);
    });
    // A slow answer is no sign of a dead line, but a server that sends nothing at all while
    // the clock waits is: the lobby would look alive on it.
    connect(&manager->connection(), &Connection::messageReceived, this, [this] {
        if (m_pendingRequestId)
            m_silenceTimer.start();
    });
    connect(this, &ServerTime::serverSilent, manager, [this, manager] {
        manager->dropUnresponsiveConnection(
            QStringLiteral("any message within %1 ms of a server time query").arg(m_silenceTimer.interval()));
    });
    // A closed connection brings no answer; the next session's login starts the cycle anew.
    connect(manager, &ConnectionManager::disconnected, this, [this] {
        m_timeoutTimer.stop();
        m_nextQueryTimer.stop();
        m_silenceTimer.stop();
        m_pendingRequestId.reset();
    });
    // Each answer comes back to this clock through its own reply.
    setQuerySender([this, manager] {
        ServiceReply* reply = manager->services().queryCurrentTime();
        const qint32 requestId = reply->requestId();
        // An answer from a manager since replaced no longer counts.
        connect(reply, &ServiceReply::finished, this, [this, manager, requestId](const QVariant& time) {
            if (m_connectionManager == manager)
                onTimeFromServer(requestId, time.toDateTime());
        });
        return requestId;
    });
}

QDateTime ServerTime::currentDateTime() const
{
    const QDateTime now = clock().currentDateTimeUtc();
    return m_serverBase.addMSecs(m_localBase.msecsTo(now));
}

void ServerTime::pingServer()
{
    if (!m_sender)
        return;
    try {
        m_pendingRequestId = m_sender();
    } catch (const std::exception& e) {
        qCWarning(lcAccount, "Server time query failed: %s", e.what());
        m_pendingRequestId.reset();
        m_timeoutTimer.stop();
        m_silenceTimer.stop();
        m_nextQueryTimer.start();
        return;
    }
    m_sentAtMs = clock().monotonicMs();
    m_timeoutTimer.start();
    // A query sent while an earlier one still waits does not restart the silence.
    if (!m_silenceTimer.isActive())
        m_silenceTimer.start();
}

void ServerTime::onTimeFromServer(qint32 requestId, const QDateTime& serverTime)
{
    if (!m_pendingRequestId || *m_pendingRequestId != requestId)
        return;
    m_pendingRequestId.reset();
    m_timeoutTimer.stop();
    m_silenceTimer.stop();
    const qint64 rtt = clock().monotonicMs() - m_sentAtMs;
    // The server read its clock between our query and its answer: the true time now lies in
    // [serverTime, serverTime + rtt]. A reading outside the years a clock can show (a damaged
    // answer) is not taken: near the ends of the date range every later estimate would be
    // invalid.
    const QDateTime serverUtc = serverTime.toUTC();
    const QDateTime windowEnd = serverUtc.addMSecs(rtt);
    if (isPlausibleClockReading(serverUtc) && (rtt >= 0 || m_firstAnswerPending)) {
        m_firstAnswerPending = false;
        m_ping = static_cast<int>(qMin<qint64>(rtt, std::numeric_limits<int>::max()));
        const QDateTime estimate = currentDateTime();
        if (estimate < serverUtc || windowEnd < estimate) {
            m_serverBase = serverUtc.addMSecs(rtt / 2);
            m_localBase = clock().currentDateTimeUtc();
            emit updatedEstimate();
        }
        emit updatedPing();
    }
    m_nextQueryTimer.start();
}

void ServerTime::onTimeFromServerMs(qint32 requestId, qint64 serverTimeMs)
{
    onTimeFromServer(requestId, QDateTime::fromMSecsSinceEpoch(serverTimeMs, Qt::UTC));
}

void ServerTime::onTimeout()
{
    // A lost answer must not end the cycle, and a late answer with the pending id still
    // counts. Scheduled before the report, whose receiver may stop the cycle.
    m_nextQueryTimer.start();
    emit timeout();
}
