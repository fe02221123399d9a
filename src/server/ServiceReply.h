#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// The answer of one request, for the one who asked. The service that made it emits exactly
// one of finished/failed and then deletes it later; a connection to it ends with its asker.
class ServiceReply : public QObject {
    Q_OBJECT
public:
    explicit ServiceReply(qint32 requestId, QObject* parent = nullptr);

    // The request's sequence number; -1: the request could not be sent (failed follows at once).
    qint32 requestId() const { return m_requestId; }
    bool isDone() const { return m_done; }
    // The answer's value, once finished: see the request for its type.
    const QVariant& value() const { return m_value; }

    // For the service: settles the reply once; later calls do nothing.
    void finish(const QVariant& value);
    void fail(const QString& reason);

signals:
    void finished(const QVariant& value);
    void failed(const QString& reason);

private:
    const qint32 m_requestId;
    QVariant m_value;
    bool m_done = false;
};

// What a screen name query answers.
struct ScreennameAnswer {
    QString screenname;
    qint32 playerId = 0;
    qint32 userFlags = 0;
};
Q_DECLARE_METATYPE(ScreennameAnswer)
