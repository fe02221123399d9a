/*
 * Keeps the client's per-session caches of user lookups and avatar pictures, and passes account
 * results from the connection's services on to its own signals. The constructor connects the
 * service signals and, when a chat link is given, the vCard and presence signals to the slots
 * below. Pictures come from vCard requests: picture() starts one on a cache miss while the chat
 * session is up, m_vCardsInFlight allows one outstanding request per player, and onVCardReceived
 * fills m_pictures and emits playerPictureUpdate. User lookups go through queryUserByScreenname,
 * which answers from m_users or sends a query whose reply fills the cache and answers the
 * callback. setPlayer sets the own id and name after login, and setScreenname holds the requested
 * name until the server accepts it.
 */
#include "account/PlayerDb.h"

#include "account/AccountLog.h"
#include "account/XmppAccountLink.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"

#include <QScopedValueRollback>

#include <array>
#include <exception>
#include <utility>

namespace {

// Lookups by id are sent as this name, so pid 42 is asked for as "player-42", and the answer
// carries the real screen name.
QString placeholderScreenname(qint32 pid)
{
    return QStringLiteral("player-%1").arg(pid);
}

// A callback belongs to other code: whatever it throws stays here, and the callback is
// released either way.
template <typename Call> void answerCallback(QueryUserCallback* callback, Call&& call)
{
    try {
        call(*callback);
    } catch (const std::exception& e) {
        qCWarning(lcAccount) << "user query callback failed:" << e.what();
    } catch (...) {
        qCWarning(lcAccount) << "user query callback failed";
    }
    // deleteLater() defers the deletion to the event loop, so a callback answered synchronously
    // inside queryUserByScreenname is still alive while that call returns.
    callback->deleteLater();
}

} // namespace

PlayerDb::PlayerDb(ConnectionManager* cm, XmppAccountLink* xmpp, QObject* parent)
    : QObject(parent)
    , m_cm(cm)
    , m_xmpp(xmpp)
{
    ServerServices* services = &cm->services();
    connect(services, &ServerServices::registerUserOk, this, &PlayerDb::registerUserOk);
    connect(services, &ServerServices::registerUserFailed, this, &PlayerDb::registerUserFailed);
    connect(services, &ServerServices::setScreennameOk, this, &PlayerDb::onSetScreennameOk);
    // Dropping the refused name means a later setScreennameOk finds m_requestedName empty and does
    // not adopt it as the own name.
    connect(services, &ServerServices::setScreennameFailed, this, [this](const QString& reason, bool needsScreenname) {
        m_requestedName.clear();
        emit setScreennameFailed(reason, needsScreenname);
    });
    connect(services, &ServerServices::changePasswordOk, this, &PlayerDb::changePasswordOk);
    connect(services, &ServerServices::changePasswordFailed, this, &PlayerDb::changePasswordFailed);
    // Names from the connection's cache are relayed unless onSetScreennameOk has set
    // m_quietNameRelay.
    connect(cm, &ConnectionManager::playerNameUpdate, this, &PlayerDb::onPlayerNameUpdate);
    connect(services, &ServerServices::queryScreennameOk, this, &PlayerDb::onQueryScreennameOk);

    // Without a chat link sessionUp() is false, so no vCard is ever requested and picture()
    // returns only default pictures.
    if (xmpp) {
        connect(xmpp, &XmppAccountLink::connected, this, &PlayerDb::onXMPPConnected);
        connect(xmpp, &XmppAccountLink::disconnected, this, &PlayerDb::onXMPPDisconnected);
        connect(xmpp, &XmppAccountLink::vCardReceived, this, &PlayerDb::onVCardReceived);
        connect(xmpp, &XmppAccountLink::vCardReceivedError, this, &PlayerDb::onVCardReceivedError);
        connect(xmpp, &XmppAccountLink::uploadVCardOk, this, &PlayerDb::onUploadVCardOk);
        connect(xmpp, &XmppAccountLink::uploadVCardError, this, &PlayerDb::onUploadVCardError);
        connect(xmpp, &XmppAccountLink::presence, this, &PlayerDb::onPresence);
    }
}

// Waiting callbacks belong to their Qt parents; they are neither answered nor deleted here.
PlayerDb::~PlayerDb() = default;

QString PlayerDb::screenname(qint32 pid, bool placeholder) const
{
    return m_cm->playerName(pid, placeholder);
}

QString PlayerDb::screennameForJid(const QString& jid) const
{
    const qint32 pid = playerIdFromJid(jid);
    // A jid that carries no player id gives an empty name, not a placeholder.
    if (pid == -1)
        return QString();
    return screenname(pid, true);
}

QString PlayerDb::jidForPlayer(qint32 pid) const
{
    // With no chat link the domain part is empty, so pid 7 gives "7@".
    return QString::number(pid) + QLatin1Char('@') + (m_xmpp ? m_xmpp->domain() : QString());
}

QString PlayerDb::playerIdText() const
{
    return QString::number(m_ownId);
}

QPixmap PlayerDb::picture(qint32 pid, bool useDefault)
{
    // A miss while the session is down stores no entry, so a later call tries again. A hit whose
    // picture is null falls through to the default. The first call for a player usually returns
    // the default, and playerPictureUpdate tells the views when the vCard has arrived.
    const auto it = m_pictures.find(pid);
    if (it == m_pictures.end()) {
        if (sessionUp())
            requestVCard(pid);
    } else if (!it->second.picture.isNull()) {
        return it->second.picture;
    }
    return useDefault ? defaultPicture(static_cast<quint32>(pid)) : QPixmap();
}

QString PlayerDb::defaultPictureFile(quint32 pid)
{
    static const std::array<QString, 9> files = {
        QStringLiteral("resources:/avatar-default-1.png"),
        QStringLiteral("resources:/avatar-default-2.png"),
        QStringLiteral("resources:/avatar-default-blue.png"),
        QStringLiteral("resources:/avatar-default-brown.png"),
        QStringLiteral("resources:/avatar-default-brown2.png"),
        QStringLiteral("resources:/avatar-default-green.png"),
        QStringLiteral("resources:/avatar-default-purple.png"),
        QStringLiteral("resources:/avatar-default-red.png"),
        QStringLiteral("resources:/avatar-default-yellow.png"),
    };
    // The index is the id mod 9, so 10 gives index 1. A negative id is read unsigned: -1 becomes
    // 4294967295, which gives index 3.
    return files[pid % files.size()];
}

QPixmap PlayerDb::defaultPicture(quint32 pid)
{
    const QString file = defaultPictureFile(pid);
    QPixmap picture(file);
    // A missing resource is only logged, and the null pixmap is returned as it is.
    if (picture.isNull())
        qCWarning(lcAccount) << "default avatar missing:" << file;
    return picture;
}

void PlayerDb::queryUserByScreenname(const QString& screenname, QueryUserCallback* callback)
{
    // The cache is keyed by the exact screen name; lookups by id use the placeholder name as the
    // key.
    const auto cached = m_users.find(screenname);
    if (cached != m_users.end()) {
        if (callback) {
            // A copy, so the callback gets a value that does not depend on later changes to
            // m_users.
            const UserInfo user = cached->second;
            answerCallback(callback, [&user](QueryUserCallback& c) { c.found(user); });
        }
        return;
    }
    ServiceReply* reply = m_cm->services().queryUserByScreenname(screenname);
    // The name is stored on the callback before any answer, the failure path included.
    if (callback)
        callback->screenname = screenname;
    // A request id of -1 marks a query that was never sent.
    if (reply->requestId() == -1) {
        // Nothing was sent, so no answer will come.
        qCWarning(lcAccount) << "user query not sent:" << screenname;
        if (callback)
            answerCallback(callback, [](QueryUserCallback& c) { c.failed(tr("The request could not be sent.")); });
        return;
    }
    // The answer comes to this lookup alone; a callback destroyed meanwhile is forgotten.
    const QPointer<QueryUserCallback> waiting(callback);
    connect(reply, &ServiceReply::finished, this, [this, screenname, waiting](const QVariant& value) {
        const auto answer = value.value<ScreennameAnswer>();
        // Only bit 0 of the flags counts, so flags 3 gives true and 2 gives false.
        const UserInfo user { answer.playerId, answer.screenname, (answer.userFlags & 1) != 0 };
        m_users[answer.screenname] = user;
        // A lookup by id asked for "player-<id>": that name answers from the cache from now on.
        if (screenname != answer.screenname)
            m_users[screenname] = user;
        if (waiting)
            answerCallback(waiting.data(), [&user](QueryUserCallback& c) { c.found(user); });
    });
    // A failure is not cached, so the next query for the same name asks the server again.
    connect(reply, &ServiceReply::failed, this, [waiting](const QString& reason) {
        if (waiting)
            answerCallback(waiting.data(), [&reason](QueryUserCallback& c) { c.failed(reason); });
    });
}

void PlayerDb::queryUserById(qint32 pid, QueryUserCallback* callback)
{
    queryUserByScreenname(placeholderScreenname(pid), callback);
}

void PlayerDb::queryUserByJid(const QString& jid, QueryUserCallback* callback)
{
    // The jid is reduced to its player id and then looked up through the placeholder name.
    queryUserById(playerIdFromJid(jid), callback);
}

void PlayerDb::registerUser(
    const QString& username, const QString& password, const QString& email, const QString& affiliateCode)
{
    // The outcome comes back through registerUserOk or registerUserFailed, which the constructor
    // relays.
    m_cm->services().register_user(username, password, email, affiliateCode);
}

void PlayerDb::setScreenname(const QString& name)
{
    // The name is held until the server answers. A failure clears it, and success makes it the own
    // name.
    m_requestedName = name;
    m_cm->services().set_screenname(name);
}

void PlayerDb::setPlayer(qint32 pid, const QString& name)
{
    // The name is stored and announced on every call, even when the id is unchanged.
    m_ownName = name;
    emit playerNameUpdate(pid, name);
    // For the same id no new vCard is requested.
    if (pid == m_ownId)
        return;
    m_ownId = pid;
    // Without a session the update lets views redraw with the default picture.
    if (sessionUp())
        requestVCard(pid);
    else
        emit playerPictureUpdate(pid);
}

void PlayerDb::setPicture(const QImage& photo)
{
    // The call fails at once without a session or with a null image. Otherwise onUploadVCardOk or
    // onUploadVCardError reports the result.
    if (!sessionUp() || photo.isNull()) {
        emit changePictureFailed();
        return;
    }
    m_xmpp->uploadVCard(photo);
}

void PlayerDb::onPlayerNameUpdate(qint32 pid, const QString& name)
{
    if (m_quietNameRelay)
        return;
    emit playerNameUpdate(pid, name);
}

void PlayerDb::onSetScreennameOk()
{
    // An empty requested name, after a failure or with no request, leaves the own name as it is
    // but still reports success.
    if (!m_requestedName.isEmpty()) {
        // std::exchange takes the name and clears it in one step, so a second success finds
        // nothing to apply.
        m_ownName = std::exchange(m_requestedName, QString());
        // Before login only m_ownName changes, and nothing is announced.
        if (m_ownId != -1) {
            // The name cache of the connection learns it too; one announcement is enough.
            {
                // The rollback restores false when the block ends, even if setPlayerName throws.
                // Any relay of this name arriving inside the block is dropped, and the emit after
                // the block announces it.
                const QScopedValueRollback quiet(m_quietNameRelay, true);
                m_cm->setPlayerName(m_ownId, m_ownName);
            }
            emit playerNameUpdate(m_ownId, m_ownName);
        }
    }
    emit setScreennameOk();
}

void PlayerDb::onXMPPConnected()
{
    // The own picture is asked for again with every new chat session.
    if (m_ownId != -1)
        requestVCard(m_ownId);
}

void PlayerDb::onXMPPDisconnected()
{
    // Answers of the old session never come; cached pictures stay valid.
    m_vCardsInFlight.clear();
}

void PlayerDb::onVCardReceived(const QString& jid, const QImage& photo, const QByteArray& photoHash)
{
    const qint32 pid = playerIdFromJid(jid);
    // An unknown jid is ignored, and no in-flight entry is touched.
    if (pid == -1)
        return;
    m_vCardsInFlight.erase(pid);
    if (photo.isNull()) {
        // With no photo, an entry with an empty hash and the default picture is stored. picture()
        // then stops requesting, and onPresence compares later hashes with the empty one.
        m_pictures[pid] = PictureEntry { QByteArray(), defaultPicture(static_cast<quint32>(pid)) };
    } else {
        QImage scaled = photo;
        // Pictures are only scaled down, keeping their aspect, so 128×64 becomes 64×32. Smaller
        // ones are kept as they are.
        if (scaled.width() > PictureSize || scaled.height() > PictureSize)
            scaled = scaled.scaled(PictureSize, PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_pictures[pid] = PictureEntry { photoHash, QPixmap::fromImage(scaled) };
    }
    // The own presence announces what the own vCard holds, "no photo" included.
    if (pid == m_ownId && m_xmpp)
        m_xmpp->setPhotoHash(photo.isNull() ? QByteArray() : photoHash);
    emit playerPictureUpdate(pid);
}

void PlayerDb::onVCardReceivedError(const QString& jid)
{
    const qint32 pid = playerIdFromJid(jid);
    if (pid != -1)
        m_vCardsInFlight.erase(pid);
}

void PlayerDb::onUploadVCardOk()
{
    // Before login or without a session, success is only reported.
    if (m_ownId != -1 && sessionUp()) {
        // A request still in flight may carry the old photo; ask for the new one.
        m_vCardsInFlight.erase(m_ownId);
        requestVCard(m_ownId);
    }
    emit changePictureOk();
}

void PlayerDb::onUploadVCardError()
{
    emit changePictureFailed();
}

void PlayerDb::onPresence(const QString& jid, bool hasPhotoHash, const QByteArray& photoHash)
{
    const qint32 pid = playerIdFromJid(jid);
    // Presence without a hash is ignored. The own presence is also skipped, because the own
    // picture is refreshed after each upload.
    if (pid == -1 || pid == m_ownId || !hasPhotoHash)
        return;
    const auto it = m_pictures.find(pid);
    // Pictures are fetched on demand only; the old one stays until the new vCard comes.
    if (it != m_pictures.end() && it->second.hash != photoHash)
        requestVCard(pid);
}

// Every answer fills the cache, whoever asked; the asker itself hears through its reply.
void PlayerDb::onQueryScreennameOk(qint32 requestId, const QString& screenname, qint32 pid, qint32 userFlags)
{
    Q_UNUSED(requestId);
    // The reply handler in queryUserByScreenname writes the same entry, so this assignment repeats
    // those values.
    m_users[screenname] = UserInfo { pid, screenname, (userFlags & 1) != 0 };
}

// A refusal is not cached, and its asker hears through its reply: nothing to do here.
void PlayerDb::onQueryScreennameFailed(qint32 requestId, const QString& reason)
{
    Q_UNUSED(requestId);
    Q_UNUSED(reason);
}

void PlayerDb::requestVCard(qint32 pid)
{
    // insert().second is false when a request for this player is already in flight. Without a chat
    // link nothing is tracked.
    if (!m_xmpp || !m_vCardsInFlight.insert(pid).second)
        return;
    m_xmpp->requestVCard(jidForPlayer(pid));
}

bool PlayerDb::sessionUp() const
{
    // m_xmpp is a QPointer, so a destroyed chat link reads as null here.
    return m_xmpp && m_xmpp->isSessionEstablished();
}

QMetaObject::Connection PlayerDb::connectPictureUpdates(QObject* context, std::function<void(qint32)> onUpdate)
{
    // The connection ends with context, and the returned handle allows an earlier disconnect.
    return connect(this, &PlayerDb::playerPictureUpdate, context, std::move(onUpdate));
}

QMetaObject::Connection PlayerDb::connectNameUpdates(
    QObject* context, std::function<void(qint32, const QString&)> onUpdate)
{
    return connect(this, &PlayerDb::playerNameUpdate, context, std::move(onUpdate));
}
