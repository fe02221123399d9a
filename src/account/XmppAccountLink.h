#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

// What the player database needs of the chat connection: vCard pictures, their hashes in
// presence, and the own upload. The chat side plugs its client in through an adapter;
// tests drive a fake. JIDs are bare texts ("node@domain").
class XmppAccountLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The session is negotiated and stanzas may be sent.
    virtual bool isSessionEstablished() const = 0;
    // The domain of the chat server ("localhost" for "42@localhost"); empty before connecting.
    virtual QString domain() const = 0;
    virtual void requestVCard(const QString& jid) = 0;
    // Publishes a vCard holding only this photo; answers uploadVCardOk or uploadVCardError.
    virtual void uploadVCard(const QImage& photo) = 0;
    // The hash the own presence announces from now on; sends nothing by itself.
    virtual void setPhotoHash(const QByteArray& hash) = 0;

signals:
    void connected();
    void disconnected();
    // photo null: the vCard holds no picture (hash empty then).
    void vCardReceived(const QString& jid, const QImage& photo, const QByteArray& photoHash);
    void vCardReceivedError(const QString& jid);
    void uploadVCardOk();
    void uploadVCardError();
    // A presence from `jid`; hasPhotoHash false when it carries no photo element.
    void presence(const QString& jid, bool hasPhotoHash, const QByteArray& photoHash);
};
