/*
 * Reads a presence stanza for the roster and for room entry. Availability comes from the type and
 * show, a room refusal from the error type and condition, and the muc#user item and status codes
 * are copied into plain values. Each presence owns a heap copy of its stanza made by clone(), so
 * two presences never share one. presenceLessAvailable ranks availabilities for picking a
 * contact's best resource, while applyAvailability goes the other way and writes type and show
 * onto an outgoing stanza.
 */
#include "xmpp/XMPPPresence.h"

using namespace xmpp;

XMPPPresence::XMPPPresence()
    : m_stanza(std::make_unique<PresenceStanza>())
{
}

XMPPPresence::XMPPPresence(const PresenceStanza& stanza)
    : m_stanza(stanza.clone())
{
}

XMPPPresence::XMPPPresence(const XMPPPresence& other)
    : m_stanza(other.m_stanza->clone())
{
}

XMPPPresence& XMPPPresence::operator=(const XMPPPresence& other)
{
    // Cloning before replacing keeps self-assignment working: the old stanza is released only
    // after its copy exists.
    std::unique_ptr<PresenceStanza> copy = other.m_stanza->clone();
    m_stanza = std::move(copy);
    return *this;
}

XMPPPresence::~XMPPPresence() = default;

XMPPPresence::Availability XMPPPresence::availability() const
{
    // The unavailable and error types decide on their own; show is read only for the other types.
    switch (m_stanza->presenceType()) {
    case PresenceUnavailable:
        return Offline;
    case PresenceError:
        return AvailabilityError;
    default:
        break;
    }
    switch (m_stanza->show) {
    case ShowAway:
        return Away;
    case ShowChat:
        return Talkative;
    case ShowDnd:
        return Busy;
    case ShowXa:
        return ExtendedAway;
    default:
        return Online;
    }
}

XMPPPresence::error_t XMPPPresence::mucError() const
{
    // Only an error presence can carry a room refusal; any type and condition pair not listed
    // below gives UndefinedError.
    if (availability() != AvailabilityError)
        return NoError;
    const int type = m_stanza->errorType;
    const int condition = m_stanza->errorCondition;
    if (type == ErrorAuth) {
        if (condition == ConditionNotAuthorized)
            return PasswordProtected;
        if (condition == ConditionRegistrationRequired)
            return MembersOnly;
        if (condition == ConditionForbidden)
            return Banned;
    } else if (type == ErrorCancel) {
        if (condition == ConditionConflict)
            return NicknameInUse;
        if (condition == ConditionNotAllowed)
            return RoomNotFound;
    } else if (type == ErrorWait) {
        if (condition == ConditionRecipientUnavailable)
            return RoomLocked;
        if (condition == ConditionServiceUnavailable)
            return RoomFull;
    }
    return UndefinedError;
}

XMPPPresence::MucItem XMPPPresence::mucItem() const
{
    const MucUserData& data = m_stanza->mucUserData;
    MucItem item;
    item.actor = data.actor;
    item.actorNick = data.actorNick;
    item.reason = data.reason;
    item.nick = data.nick;
    item.jid = data.itemJid;
    item.affiliation = data.affiliation;
    item.role = data.role;
    item.continueThread = data.continueThread;
    return item;
}

QList<int> XMPPPresence::mucStatusCodes() const
{
    QList<int> codes;
    codes.reserve(m_stanza->mucUserData.statusCodes.size());
    for (int number : m_stanza->mucUserData.statusCodes)
        codes.append(mucStatusFromCode(number));
    return codes;
}

QString XMPPPresence::status(const QString& language) const
{
    return m_stanza->statuses.value(language);
}

QString XMPPPresence::statusText() const
{
    return status(QString::fromLatin1(noLanguage));
}

void XMPPPresence::applyAvailability(int availability, PresenceStanza& stanza)
{
    // Every availability but Offline clears the type text, so such a presence goes out without a
    // type.
    stanza.typeText = availability == Offline ? presenceTypeName(PresenceUnavailable) : QString();
    switch (availability) {
    case AvailabilityError:
    case Offline:
    case Online:
        stanza.show = ShowNone;
        break;
    case Away:
        stanza.show = ShowAway;
        break;
    case Talkative:
        stanza.show = ShowChat;
        break;
    case Busy:
        stanza.show = ShowDnd;
        break;
    case ExtendedAway:
        stanza.show = ShowXa;
        break;
    // An unknown value leaves show as it was, though the type text was already cleared above.
    default:
        break;
    }
}

namespace {

// Higher means easier to reach. Offline, AvailabilityError and any other value share 0 and so rank
// equal.
int reachability(const XMPPPresence& p)
{
    switch (p.availability()) {
    case XMPPPresence::Online:
        return 5;
    case XMPPPresence::Talkative:
        return 4;
    case XMPPPresence::Away:
        return 3;
    case XMPPPresence::ExtendedAway:
        return 2;
    case XMPPPresence::Busy:
        return 1;
    default:
        return 0;
    }
}

}

bool presenceLessAvailable(const XMPPPresence& a, const XMPPPresence& b)
{
    return reachability(a) < reachability(b);
}
