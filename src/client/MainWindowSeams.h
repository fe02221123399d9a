#pragma once

// What the main window leaves to parts that are built elsewhere: the web pages (they live in
// the module with the web engine), the chat connection and the tournament lobby. Each has a
// plain stand-in that keeps the window whole without them.

#include "account/XmppAccountLink.h"
#include "client/WebPages.h"
#include "game/TournamentLobby.h"
#include "lobby/TournamentScheduleSource.h"

#include <QFrame>
#include <QPixmap>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class XMPPClient;

// Pages without a web engine: frames that remember what they were asked to show in the
// properties "pageUrl" and "errorUrl"; the browser is a frame child named "embeddedBrowser".
class PlainWebPages final : public WebPages {
public:
    QWidget* createPage(QWidget* parent, const QString& objectName, const QString& host, WebPageCalls calls) override;
    void load(QWidget* page, const QUrl& url, const QUrl& errorUrl) override;
    void setTitle(QWidget* page, const QPixmap& title, bool hidden) override;
    void openBrowser(QWidget* owner, const QUrl& url, std::function<void(const QString&)> launchBrowser) override;
    void hideBrowser(QWidget* owner) override;
};

// Where the XMPP connection goes once the game server has named it.
struct XmppStart {
    QString host;
    quint16 port = 5222;
    QString searchService;
    QString user;
    QString password;
    // 0 TLS required, 1 TLS when offered.
    int tlsPolicy = 0;
    QString conferenceService;
    QString lobbyRoom;
};

// The chat side: the link the player database uses and the start of its connection.
class ChatSeam {
public:
    virtual ~ChatSeam() = default;
    virtual XmppAccountLink* accountLink() = 0;
    // Called once per session.
    virtual void startXmpp(const XmppStart& start) = 0;
    // The session's XMPP client, which the window's chat panes and friends tab use; null
    // without one (then the chat says it is unavailable).
    virtual XMPPClient* xmppClient() { return nullptr; }
};

// A chat link that never connects.
class OfflineXmppLink final : public XmppAccountLink {
    Q_OBJECT
public:
    using XmppAccountLink::XmppAccountLink;
    bool isSessionEstablished() const override { return false; }
    QString domain() const override { return QString(); }
    void requestVCard(const QString&) override { }
    void uploadVCard(const QImage&) override { emit uploadVCardError(); }
    void setPhotoHash(const QByteArray&) override { }
};

// No chat: pictures stay the stock ones, the XMPP start is only logged.
class NoChat final : public ChatSeam {
public:
    XmppAccountLink* accountLink() override { return &m_link; }
    void startXmpp(const XmppStart& start) override;

private:
    OfflineXmppLink m_link;
};

// A tournament lobby that knows no tournament, in the two shapes its users take.
class EmptyTournamentSchedule final : public TournamentScheduleSource {
    Q_OBJECT
public:
    using TournamentScheduleSource::TournamentScheduleSource;
    QList<qint32> tournamentIds() const override { return {}; }
    TournamentInfo tournamentInfo(qint32) const override { return {}; }
};

class EmptyTournamentLobby final : public TournamentLobby {
public:
    bool hasTournament(qint32) const override { return false; }
    const TournamentInfo& tournamentInfo(qint32) const override { return m_none; }
    QMetaObject::Connection connectTournamentAdded(QObject*, std::function<void(const TournamentInfo&)>) override
    {
        return {};
    }
    QMetaObject::Connection connectTournamentUpdates(
        QObject*, std::function<void(qint32, const TournamentInfoUpdates&)>) override
    {
        return {};
    }

private:
    TournamentInfo m_none;
};
