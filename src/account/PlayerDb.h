#pragma once

#include "base/Utils.h"
#include "game/PlayerDirectory.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <map>
#include <set>

class ConnectionManager;
class XmppAccountLink;

// A user as the server answered a lookup.
struct UserInfo {
    qint32 pid = 0;
    QString screenname;
    // Bit 0 of the server's user flags: the user is a manager.
    bool userFlag = false;

    friend bool operator==(const UserInfo&, const UserInfo&) = default;
};

// The answer of one user lookup. The caller gives it a Qt parent (which owns it until an
// answer comes); PlayerDb calls exactly one of found/failed, then deleteLater(). A callback
// destroyed before the answer is simply forgotten.
class QueryUserCallback : public QObject {
    Q_OBJECT
public:
    explicit QueryUserCallback(QObject* parent)
        : QObject(parent)
    {
    }

    virtual void found(const UserInfo& user) = 0;
    virtual void failed(const QString& reason) = 0;

    // The screen name asked for; filled when the query goes to the server.
    QString screenname;
};

using Utils::playerIdFromJid;

// The client's store of screen names and avatar pictures, and the front of the account
// requests about players. One per session, made by the main window.
class PlayerDb : public QObject, public PlayerDirectory {
    Q_OBJECT
public:
    // Neither is owned; both outlive the database. xmpp may be nullptr (no chat connection):
    // pictures are then the default ones.
    PlayerDb(ConnectionManager* cm, XmppAccountLink* xmpp, QObject* parent = nullptr);
    ~PlayerDb() override;
    PlayerDb(const PlayerDb&) = delete;
    PlayerDb& operator=(const PlayerDb&) = delete;

    static constexpr int PictureSize = 64;

    QString screenname(qint32 pid, bool placeholder = true) const override;
    QString screennameForJid(const QString& jid) const;
    // "<pid>@<chat domain>".
    QString jidForPlayer(qint32 pid) const;
    QString playerIdText() const;

    qint32 ownPlayerId() const { return m_ownId; }
    // The own screen name: the one of the login, then the one the server accepted.
    QString ownScreenname() const { return m_ownName; }

    QPixmap picture(qint32 pid, bool useDefault = true) override;
    QMetaObject::Connection connectPictureUpdates(QObject* context, std::function<void(qint32)> onUpdate) override;
    QMetaObject::Connection connectNameUpdates(
        QObject* context, std::function<void(qint32, const QString&)> onUpdate) override;
    // One of the nine stock pictures, by the id read unsigned, mod 9.
    static QPixmap defaultPicture(quint32 pid);
    static QString defaultPictureFile(quint32 pid);

    void queryUserByScreenname(const QString& screenname, QueryUserCallback* callback);
    void queryUserById(qint32 pid, QueryUserCallback* callback);
    void queryUserByJid(const QString& jid, QueryUserCallback* callback);

    void registerUser(const QString& username, const QString& password, const QString& email,
        const QString& affiliateCode = QString());
    // Sends the name; it becomes the own name (and is announced) once the server accepts it.
    void setScreenname(const QString& name);
    // After a successful login.
    void setPlayer(qint32 pid, const QString& name);

    // For tests and the debug view: is a vCard request for this player in flight?
    bool isPictureRequestPending(qint32 pid) const { return m_vCardsInFlight.count(pid) != 0; }

signals:
    void registerUserOk(bool active);
    void registerUserFailed(const QString& reason);
    void setScreennameOk();
    void setScreennameFailed(const QString& reason, bool needsScreenname);
    void changePasswordOk();
    void changePasswordFailed(const QString& reason);
    void changePictureOk();
    void changePictureFailed();
    void playerNameUpdate(qint32 pid, const QString& name);
    void playerPictureUpdate(qint32 pid);

public slots:
    void setPicture(const QImage& photo);
    void onPlayerNameUpdate(qint32 pid, const QString& name);
    void onXMPPConnected();
    void onXMPPDisconnected();
    void onVCardReceived(const QString& jid, const QImage& photo, const QByteArray& photoHash);
    void onVCardReceivedError(const QString& jid);
    void onUploadVCardOk();
    void onUploadVCardError();
    void onPresence(const QString& jid, bool hasPhotoHash, const QByteArray& photoHash);
    void onQueryScreennameOk(qint32 requestId, const QString& screenname, qint32 pid, qint32 userFlags);
    void onQueryScreennameFailed(qint32 requestId, const QString& reason);

private slots:
    void onSetScreennameOk();

private:
    struct PictureEntry {
        QByteArray hash;
        QPixmap picture;
    };

    void requestVCard(qint32 pid);
    bool sessionUp() const;

    ConnectionManager* m_cm;
    QPointer<XmppAccountLink> m_xmpp;
    qint32 m_ownId = -1;
    QString m_ownName;
    // The name sent with setScreenname, until the server answers.
    QString m_requestedName;
    // Set while the own new name goes into the connection's name cache, so it is announced once.
    bool m_quietNameRelay = false;
    std::map<qint32, PictureEntry> m_pictures;
    std::map<QString, UserInfo> m_users;
    // One vCard request per player at a time; cleared by the answer, the error or the end
    // of the session.
    std::set<qint32> m_vCardsInFlight;
};
