/*
 * Turns the protocol's numeric codes into the text used on the wire, and some of that text back
 * into codes, using name tables indexed by code. It also defines the constructors and clone
 * methods of the element classes declared in the header. Each table is a function-local static
 * built on first use. Each table's order must match its enum, because the code is used directly as
 * the table index. The stanza constructors turn an iq or presence type code into the "type"
 * attribute text; PresenceStanza::presenceType reads that text back through
 * presenceTypeFromString.
 */
#include "xmpp/StreamElements.h"

#include <algorithm>

namespace xmpp {

namespace {

// A negative or too-large code gives a null QString rather than an empty one. Callers can then
// tell "no such code" apart from the empty name that some tables hold at slot 0. For example,
// iqTypeName(4) is null, while presenceTypeName(0) is empty.
QString nameAt(const QStringList& table, int code)
{
    return code >= 0 && code < table.size() ? table.at(code) : QString();
}

const QStringList& iqTypeNames()
{
    // Positions follow IqType: IqGet 0 gives "get", and so on up to IqError 3, which gives
    // "error".
    static const QStringList names { QStringLiteral("get"), QStringLiteral("set"), QStringLiteral("result"),
        QStringLiteral("error") };
    return names;
}

const QStringList& presenceTypeNames()
{
    // Slot 0 is empty because an available presence has no type attribute; the rest follow
    // PresenceType, so PresenceProbe 6 gives "probe".
    static const QStringList names { QLatin1String(""), QStringLiteral("subscribe"), QStringLiteral("subscribed"),
        QStringLiteral("unsubscribe"), QStringLiteral("unsubscribed"), QStringLiteral("unavailable"),
        QStringLiteral("probe"), QStringLiteral("error") };
    return names;
}

const QStringList& presenceShowNames()
{
    // ShowNone at slot 0 is empty: a presence without a show value.
    static const QStringList names { QLatin1String(""), QStringLiteral("away"), QStringLiteral("chat"),
        QStringLiteral("dnd"), QStringLiteral("xa") };
    return names;
}

const QStringList& affiliationNames()
{
    static const QStringList names { QStringLiteral("none"), QStringLiteral("admin"), QStringLiteral("member"),
        QStringLiteral("outcast"), QStringLiteral("owner") };
    return names;
}

const QStringList& roleNames()
{
    static const QStringList names { QStringLiteral("none"), QStringLiteral("moderator"), QStringLiteral("participant"),
        QStringLiteral("visitor") };
    return names;
}

const QStringList& stanzaErrorTypeNames()
{
    // This table is not alphabetical ("modify" comes before "auth"), so lookupSorted cannot be
    // used on it.
    static const QStringList names { QLatin1String(""), QStringLiteral("cancel"), QStringLiteral("continue"),
        QStringLiteral("modify"), QStringLiteral("auth"), QStringLiteral("wait") };
    return names;
}

}

// The names are alphabetical, so each position equals its StreamErrorCondition number and
// lookupSorted can binary-search the table. Adding a name means renumbering every condition after
// it.
const QStringList& streamErrorConditionNames()
{
    static const QStringList names {
        QStringLiteral("bad-format"),
        QStringLiteral("bad-namespace-prefix"),
        QStringLiteral("conflict"),
        QStringLiteral("connection-timeout"),
        QStringLiteral("host-gone"),
        QStringLiteral("host-unknown"),
        QStringLiteral("improper-addressing"),
        QStringLiteral("internal-server-error"),
        QStringLiteral("invalid-from"),
        QStringLiteral("invalid-id"),
        QStringLiteral("invalid-namespace"),
        QStringLiteral("invalid-xml"),
        QStringLiteral("not-authorized"),
        QStringLiteral("policy-violation"),
        QStringLiteral("remote-connection-failed"),
        QStringLiteral("resource-constraint"),
        QStringLiteral("restricted-xml"),
        QStringLiteral("see-other-host"),
        QStringLiteral("system-shutdown"),
        QStringLiteral("undefined-condition"),
        QStringLiteral("unsupported-encoding"),
        QStringLiteral("unsupported-stanza-type"),
        QStringLiteral("unsupported-version"),
        QStringLiteral("xml-not-well-formed"),
    };
    return names;
}

const QStringList& saslFailureConditionNames()
{
    static const QStringList names {
        QStringLiteral("aborted"),
        QStringLiteral("incorrect-encoding"),
        QStringLiteral("invalid-authzid"),
        QStringLiteral("invalid-mechanism"),
        QStringLiteral("mechanism-too-weak"),
        QStringLiteral("not-authorized"),
        QStringLiteral("temporary-auth-failure"),
    };
    return names;
}

// Condition 0 (ConditionNone) has no entry here, so the index is condition minus one. The table is
// still alphabetical for lookupSorted.
const QStringList& stanzaErrorConditionNames()
{
    static const QStringList names {
        QStringLiteral("bad-request"),
        QStringLiteral("conflict"),
        QStringLiteral("feature-not-implemented"),
        QStringLiteral("forbidden"),
        QStringLiteral("gone"),
        QStringLiteral("internal-server-error"),
        QStringLiteral("item-not-found"),
        QStringLiteral("jid-malformed"),
        QStringLiteral("not-acceptable"),
        QStringLiteral("not-allowed"),
        QStringLiteral("not-authorized"),
        QStringLiteral("payment-required"),
        QStringLiteral("recipient-unavailable"),
        QStringLiteral("redirect"),
        QStringLiteral("registration-required"),
        QStringLiteral("remote-server-not-found"),
        QStringLiteral("remote-server-timeout"),
        QStringLiteral("resource-constraint"),
        QStringLiteral("service-unavailable"),
        QStringLiteral("subscription-required"),
        QStringLiteral("undefined-condition"),
        QStringLiteral("unexpected-request"),
    };
    return names;
}

// Uses a binary search with lower_bound, so it is correct only for a table sorted under QString's
// operator<. Example: "conflict" in streamErrorConditionNames() lands at index 2, which is
// StreamConflict. A name not in the table gives -1.
int lookupSorted(const QStringList& table, const QString& name)
{
    const auto it = std::lower_bound(table.begin(), table.end(), name);
    return it != table.end() && *it == name ? int(it - table.begin()) : -1;
}

QString iqTypeName(int code)
{
    return nameAt(iqTypeNames(), code);
}

QString presenceTypeName(int code)
{
    return nameAt(presenceTypeNames(), code);
}

// Empty or unrecognised text falls back to PresenceAvailable. The test at > 0 turns indexOf's -1
// into that fallback. Example: "probe" gives 6, and "bogus" gives 0.
int presenceTypeFromString(const QString& text)
{
    if (text.isEmpty())
        return PresenceAvailable;
    const qsizetype at = presenceTypeNames().indexOf(text);
    return at > 0 ? int(at) : PresenceAvailable;
}

QString presenceShowName(int code)
{
    return nameAt(presenceShowNames(), code);
}

QString mucAffiliationName(int code)
{
    return nameAt(affiliationNames(), code);
}

QString mucRoleName(int code)
{
    return nameAt(roleNames(), code);
}

QString streamErrorConditionName(int code)
{
    return nameAt(streamErrorConditionNames(), code);
}

QString saslFailureConditionName(int code)
{
    return nameAt(saslFailureConditionNames(), code);
}

// ConditionNone gives empty text, not a null one. Every other code shifts down one slot:
// ConditionConflict (2) reads slot 1, "conflict". Zero is handled before the shift, so only codes
// that are negative or past the end give null.
QString stanzaErrorConditionName(int code)
{
    if (code == ConditionNone)
        return QLatin1String("");
    return nameAt(stanzaErrorConditionNames(), code - 1);
}

QString stanzaErrorTypeName(int code)
{
    return nameAt(stanzaErrorTypeNames(), code);
}

// The number's position in this array plus one is its MucStatus value, because 0 is kept for
// MucStatusOther. Example: 110 sits at index 5 and gives 6, MucStatusSelfPresence; 999 is not
// found and gives 0. The array must stay in enum order.
int mucStatusFromCode(int number)
{
    static constexpr int numbers[]
        = { 100, 101, 102, 103, 104, 110, 170, 171, 172, 173, 174, 201, 210, 301, 303, 307, 321, 322, 332 };
    const auto* it = std::find(std::begin(numbers), std::end(numbers), number);
    return it == std::end(numbers) ? MucStatusOther : int(it - std::begin(numbers)) + 1;
}

// Because the base destructor is virtual, any subclass can be deleted through a StreamElement
// pointer.
StreamElement::~StreamElement() = default;

StreamError::StreamError(int condition, const QString& text)
    : condition(condition)
    , text(text)
{
}

SASLAuth::SASLAuth(const QString& mechanism, const QByteArray& data)
    : mechanism(mechanism)
    , data(data)
{
}

Stanza::Stanza(const QString& id, const QString& typeText)
    : id(id)
    , typeText(typeText)
{
}

Stanza::Stanza(const QString& id, const XMPPJid& to, const QString& typeText)
    : to(to)
    , id(id)
    , typeText(typeText)
{
}

// The type code becomes the attribute text. PresenceAvailable gives an empty typeText, which is
// the same as a presence with no type attribute.
PresenceStanza::PresenceStanza(const XMPPJid& to, int presenceType, const QString& id)
    : Stanza(id, to, presenceTypeName(presenceType))
{
}

// Copies every field through the copy constructor. MucPresenceStanza overrides this method so that
// its copy keeps the room class.
std::unique_ptr<PresenceStanza> PresenceStanza::clone() const
{
    return std::make_unique<PresenceStanza>(*this);
}

std::unique_ptr<PresenceStanza> MucPresenceStanza::clone() const
{
    return std::make_unique<MucPresenceStanza>(*this);
}

Iq::Iq(const QString& id, const XMPPJid& to, int iqType)
    : Stanza(id, to, iqTypeName(iqType))
{
}

// Binding is a set with an empty `to`, and it carries the requested resource.
IqBind::IqBind(const QString& id, const QString& resource)
    : Iq(id, XMPPJid(), IqSet)
    , resource(resource)
{
}

IqSession::IqSession(const QString& id)
    : Iq(id, XMPPJid(), IqSet)
{
}

IqDiscoInfo::IqDiscoInfo(const QString& id, const XMPPJid& to)
    : Iq(id, to, IqGet)
{
}

IqDiscoItems::IqDiscoItems(const QString& id, const XMPPJid& to)
    : Iq(id, to, IqGet)
{
}

// A set addressed to the room itself.
IqInstantRoom::IqInstantRoom(const QString& id, const XMPPJid& room)
    : Iq(id, room, IqSet)
{
}

}
