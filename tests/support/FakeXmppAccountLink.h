#pragma once

#include "account/XmppAccountLink.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// The chat connection as the player database sees it, without a server: records what is
// asked of it and lets a test say what the server answers. Header only and without its own
// signals, so any test linking the account library can use it.
class FakeXmppAccountLink : public XmppAccountLink {
public:
    using XmppAccountLink::XmppAccountLink;

    bool isSessionEstablished() const override { return sessionEstablished; }
    QString domain() const override { return serverDomain; }
    void requestVCard(const QString& jid) override { vCardRequests.append(jid); }
    void uploadVCard(const QImage& photo) override { uploads.append(photo); }
    void setPhotoHash(const QByteArray& hash) override { photoHashes.append(hash); }

    // The session comes up (state and signal) or ends.
    void connectSession()
    {
        sessionEstablished = true;
        emit connected();
    }
    void disconnectSession()
    {
        sessionEstablished = false;
        emit disconnected();
    }

    void answerVCard(const QString& jid, const QImage& photo, const QByteArray& hash)
    {
        emit vCardReceived(jid, photo, hash);
    }
    void answerVCardError(const QString& jid) { emit vCardReceivedError(jid); }
    void answerUpload(bool ok)
    {
        if (ok)
            emit uploadVCardOk();
        else
            emit uploadVCardError();
    }
    void sendPresence(const QString& jid, const QByteArray& hash) { emit presence(jid, true, hash); }
    void sendPresenceWithoutPhoto(const QString& jid) { emit presence(jid, false, QByteArray()); }

    void clearRecords()
    {
        vCardRequests.clear();
        uploads.clear();
        photoHashes.clear();
    }

    bool sessionEstablished = false;
    QString serverDomain = QStringLiteral("chat.test");

    QList<QString> vCardRequests;
    QList<QImage> uploads;
    QList<QByteArray> photoHashes;
};
