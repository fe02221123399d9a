#pragma once

#include "xmpp/StreamElements.h"
#include "xmpp/XMPPJid.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>

#include <memory>

// A received presence, copied by value; owns its own copy of the stanza.
class XMPPPresence {
public:
    enum Availability {
        AvailabilityError = 0,
        Offline = 1,
        Online = 2,
        Away = 3,
        Talkative = 4,
        Busy = 5,
        ExtendedAway = 6,
    };

    // Why a room refused the own entry.
    enum error_t {
        NoError = 0,
        UndefinedError = 1,
        Banned = 2,
        PasswordProtected = 3,
        MembersOnly = 4,
        NicknameInUse = 5,
        RoomFull = 6,
        RoomLocked = 7,
        RoomNotFound = 8,
    };

    struct MucItem {
        XMPPJid actor;
        QString actorNick;
        QString reason;
        QString nick;
        XMPPJid jid;
        int affiliation = xmpp::AffiliationNone;
        int role = xmpp::RoleNone;
        QString continueThread;
    };

    XMPPPresence();
    explicit XMPPPresence(const xmpp::PresenceStanza& stanza);
    XMPPPresence(const XMPPPresence& other);
    XMPPPresence& operator=(const XMPPPresence& other);
    ~XMPPPresence();

    const xmpp::PresenceStanza& stanza() const { return *m_stanza; }

    XMPPJid from() const { return m_stanza->from; }
    Availability availability() const;
    error_t mucError() const;
    bool hasMucUserData() const { return m_stanza->hasMucUserData; }
    MucItem mucItem() const;
    QList<int> mucStatusCodes() const;
    QSet<QString> tables() const { return m_stanza->tablePaths; }
    bool hasPhotoHash() const { return !m_stanza->photoHash.isNull(); }
    QByteArray photoHash() const { return m_stanza->photoHash; }
    QString status(const QString& language) const;
    QString statusText() const;

    // Sets type and show of a presence to send.
    static void applyAvailability(int availability, xmpp::PresenceStanza& stanza);

private:
    std::unique_ptr<xmpp::PresenceStanza> m_stanza;
};

// Orders presences by how reachable they make a contact: true when a ranks below b.
bool presenceLessAvailable(const XMPPPresence& a, const XMPPPresence& b);

Q_DECLARE_METATYPE(XMPPPresence)
