#pragma once

#include <QString>

// One contact of the own roster, as the invite dialog reads it. Shaped for
// Utils::isOnlineFriend: subscription flags and the best presence, none while offline.
class RosterContact {
public:
    class Presence {
    public:
        explicit Presence(int availability)
            : m_availability(availability)
        {
        }
        // 0 an error presence, 1 unavailable, higher values the available states.
        int availability() const { return m_availability; }

    private:
        int m_availability;
    };

    virtual ~RosterContact() = default;
    // The contact's address: the decimal player id at the XMPP domain.
    virtual QString address() const = 0;
    virtual int subscription() const = 0;
    virtual const Presence* bestPresence() const = 0;
};

// The own roster as a flat list of contacts. The chat roster implements it; until the chat
// client exists a table is given EmptyInviteRoster.
class InviteRoster {
public:
    virtual ~InviteRoster() = default;
    virtual int contactCount() const = 0;
    // Null outside 0 .. contactCount() - 1.
    virtual const RosterContact* contactAt(int row) const = 0;
};

// Stands in for the chat roster: nobody is online, so the invite dialog lists only the
// players the server proposes.
class EmptyInviteRoster : public InviteRoster {
public:
    int contactCount() const override { return 0; }
    const RosterContact* contactAt(int) const override { return nullptr; }
};
