/*
 * Settles a reply once: finish stores and emits the value, fail emits the reason, and either one
 * schedules deletion; later calls return at once.
 */
#include "server/ServiceReply.h"

ServiceReply::ServiceReply(qint32 requestId, QObject* parent)
    : QObject(parent)
    , m_requestId(requestId)
{
}

void ServiceReply::finish(const QVariant& value)
{
    if (m_done)
        return;
    m_done = true;
    m_value = value;
    emit finished(m_value);
    deleteLater();
}

void ServiceReply::fail(const QString& reason)
{
    if (m_done)
        return;
    m_done = true;
    emit failed(reason);
    deleteLater();
}
