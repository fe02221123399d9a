/*
 * Declares the objects that make up an XMPP stream, in both directions, together with the integer
 * codes and namespace strings they use. Every element derives from StreamElement and reports its
 * concrete class through type(), which returns an ElementType value. Stanza adds addressing, the
 * id, the raw "type" attribute and the error codes; the message, presence and iq classes add their
 * payloads on top. Many enum values are also indexes into the name tables in StreamElements.cpp,
 * so their numbering has to stay in step with those tables.
 */
#pragma once

#include "xmpp/XMPPJid.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace xmpp {

// Namespaces of the elements the library reads and writes.
namespace ns {
// Plain char arrays, so that they can be compared against QString through QLatin1String without
// building a QString, as the stream parser does with ns::stream.
inline constexpr char client[] = "jabber:client";
inline constexpr char stream[] = "http://etherx.jabber.org/streams";
inline constexpr char streams[] = "urn:ietf:params:xml:ns:xmpp-streams";
inline constexpr char tls[] = "urn:ietf:params:xml:ns:xmpp-tls";
inline constexpr char sasl[] = "urn:ietf:params:xml:ns:xmpp-sasl";
inline constexpr char bind[] = "urn:ietf:params:xml:ns:xmpp-bind";
inline constexpr char session[] = "urn:ietf:params:xml:ns:xmpp-session";
inline constexpr char stanzas[] = "urn:ietf:params:xml:ns:xmpp-stanzas";
inline constexpr char discoInfo[] = "http://jabber.org/protocol/disco#info";
inline constexpr char discoItems[] = "http://jabber.org/protocol/disco#items";
inline constexpr char muc[] = "http://jabber.org/protocol/muc";
inline constexpr char mucUser[] = "http://jabber.org/protocol/muc#user";
inline constexpr char mucOwner[] = "http://jabber.org/protocol/muc#owner";
inline constexpr char dataForms[] = "jabber:x:data";
inline constexpr char delay[] = "urn:xmpp:delay";
inline constexpr char legacyDelay[] = "jabber:x:delay";
inline constexpr char vcardUpdate[] = "vcard-temp:x:update";
inline constexpr char vcard[] = "vcard-temp";
inline constexpr char roster[] = "jabber:iq:roster";
inline constexpr char search[] = "jabber:iq:search";
// The service's own table-presence extension.
inline constexpr char tablePresence[] = "http://quillorna.net/protocol/tablepresence";
}

// The language tag of a body, subject or status without "xml:lang".
inline constexpr char noLanguage[] = "UND";

// Type codes of the element classes (StreamElement::type).
enum ElementType {
    TypeStreamError = 0,
    TypeStreamFeatures = 1,
    TypeTLSStart = 2,
    TypeTLSProceed = 3,
    TypeTLSFailure = 4,
    TypeSASLAuth = 5,
    TypeSASLChallenge = 6,
    TypeSASLResponse = 7,
    TypeSASLAbort = 8,
    TypeSASLSuccess = 9,
    TypeSASLFailure = 10,
    // Only a plain Stanza reports this value. Subclasses such as MessageStanza report their own
    // code, so checking type() == TypeStanza does not find every stanza.
    TypeStanza = 11,
    TypeMessage = 12,
    TypePresence = 13,
    TypeIq = 14,
    TypeIqBind = 15,
    TypeIqVCard = 16,
    TypeIqSession = 17,
    TypeIqRoster = 18,
    TypeIqDiscoInfo = 19,
    TypeIqDiscoItems = 20,
    TypeIqSearch = 21,
    // MucPresenceStanza derives from PresenceStanza but reports this code, so a check for
    // TypePresence alone misses room presences.
    TypeMucPresence = 22,
    TypeIqInstantRoom = 23,
};

// These values are indexes into the iq type table. Iq's constructor turns them into the "type"
// text.
enum IqType { IqGet = 0, IqSet = 1, IqResult = 2, IqError = 3 };

enum PresenceType {
    // Maps to the empty name, meaning the presence has no type attribute. presenceTypeFromString
    // also returns this value for empty or unknown text.
    PresenceAvailable = 0,
    PresenceSubscribe = 1,
    PresenceSubscribed = 2,
    PresenceUnsubscribe = 3,
    PresenceUnsubscribed = 4,
    PresenceUnavailable = 5,
    PresenceProbe = 6,
    PresenceError = 7,
};

enum PresenceShow { ShowNone = 0, ShowAway = 1, ShowChat = 2, ShowDnd = 3, ShowXa = 4 };

enum MucAffiliation {
    // This order is not alphabetical; it must match the affiliation name table entry for entry.
    AffiliationNone = 0,
    AffiliationAdmin = 1,
    AffiliationMember = 2,
    AffiliationOutcast = 3,
    AffiliationOwner = 4,
};

enum MucRole { RoleNone = 0, RoleModerator = 1, RoleParticipant = 2, RoleVisitor = 3 };

// MUC status numbers mapped to compact values; 0 for a number without a meaning here.
enum MucStatus {
    // mucStatusFromCode returns the position of the status number in its array plus one. For
    // example, 303 is at index 14 and gives 15. A new status needs its number added at the same
    // position in that array.
    MucStatusOther = 0,
    MucStatusJidVisible = 1, // 100
    MucStatusAffiliationChanged = 2, // 101
    MucStatusUnavailableShown = 3, // 102
    MucStatusUnavailableNotShown = 4, // 103
    MucStatusConfigurationChanged = 5, // 104
    MucStatusSelfPresence = 6, // 110
    MucStatusLoggingEnabled = 7, // 170
    MucStatusLoggingDisabled = 8, // 171
    MucStatusNonAnonymous = 9, // 172
    MucStatusSemiAnonymous = 10, // 173
    MucStatusFullyAnonymous = 11, // 174
    MucStatusRoomCreated = 12, // 201
    MucStatusNickAssigned = 13, // 210
    MucStatusBanned = 14, // 301
    MucStatusNickChanged = 15, // 303
    MucStatusKicked = 16, // 307
    MucStatusRemovedByAffiliation = 17, // 321
    MucStatusRemovedMembersOnly = 18, // 322
    MucStatusRemovedShutdown = 19, // 332
};

// Alphabetical: the position in the name table is the number.
enum StreamErrorCondition {
    // lookupSorted on streamErrorConditionNames() returns these values directly: "bad-format"
    // gives 0.
    StreamBadFormat = 0,
    StreamBadNamespacePrefix = 1,
    StreamConflict = 2,
    StreamConnectionTimeout = 3,
    StreamHostGone = 4,
    StreamHostUnknown = 5,
    StreamImproperAddressing = 6,
    StreamInternalServerError = 7,
    StreamInvalidFrom = 8,
    StreamInvalidId = 9,
    StreamInvalidNamespace = 10,
    StreamInvalidXml = 11,
    StreamNotAuthorized = 12,
    StreamPolicyViolation = 13,
    StreamRemoteConnectionFailed = 14,
    StreamResourceConstraint = 15,
    StreamRestrictedXml = 16,
    StreamSeeOtherHost = 17,
    StreamSystemShutdown = 18,
    StreamUndefinedCondition = 19,
    StreamUnsupportedEncoding = 20,
    StreamUnsupportedStanzaType = 21,
    StreamUnsupportedVersion = 22,
    StreamXmlNotWellFormed = 23,
};

enum SASLFailureCondition {
    // These values follow the alphabetical table, so lookupSorted on saslFailureConditionNames()
    // returns them directly.
    SaslAborted = 0,
    SaslIncorrectEncoding = 1,
    SaslInvalidAuthzid = 2,
    SaslInvalidMechanism = 3,
    SaslMechanismTooWeak = 4,
    SaslNotAuthorized = 5,
    SaslTemporaryAuthFailure = 6,
};

enum StanzaErrorType {
    ErrorTypeNone = 0,
    ErrorCancel = 1,
    ErrorContinue = 2,
    ErrorModify = 3,
    ErrorAuth = 4,
    ErrorWait = 5,
};

enum StanzaErrorCondition {
    // Has no slot in stanzaErrorConditionNames(), so a lookupSorted result needs one added. For
    // example, "bad-request" is found at 0, which becomes ConditionBadRequest (1).
    ConditionNone = 0,
    ConditionBadRequest = 1,
    ConditionConflict = 2,
    ConditionFeatureNotImplemented = 3,
    ConditionForbidden = 4,
    ConditionGone = 5,
    ConditionInternalServerError = 6,
    ConditionItemNotFound = 7,
    ConditionJidMalformed = 8,
    ConditionNotAcceptable = 9,
    ConditionNotAllowed = 10,
    ConditionNotAuthorized = 11,
    ConditionPaymentRequired = 12,
    ConditionRecipientUnavailable = 13,
    ConditionRedirect = 14,
    ConditionRegistrationRequired = 15,
    ConditionRemoteServerNotFound = 16,
    ConditionRemoteServerTimeout = 17,
    ConditionResourceConstraint = 18,
    ConditionServiceUnavailable = 19,
    ConditionSubscriptionRequired = 20,
    ConditionUndefinedCondition = 21,
    ConditionUnexpectedRequest = 22,
};

enum StanzaKind { KindMessage = 0, KindIq = 1, KindPresence = 2 };

// Text of a code, the empty text for code 0 where the table says so; a null text for a
// code outside the table.
QString iqTypeName(int code);
QString presenceTypeName(int code);
// The reverse of presenceTypeName, but it cannot fail: empty or unrecognised text gives
// PresenceAvailable.
int presenceTypeFromString(const QString& text);
QString presenceShowName(int code);
QString mucAffiliationName(int code);
QString mucRoleName(int code);
QString streamErrorConditionName(int code);
QString saslFailureConditionName(int code);
QString stanzaErrorConditionName(int code);
QString stanzaErrorTypeName(int code);
// Gives the MucStatus value for a status number such as 110; a number not in the list gives
// MucStatusOther.
int mucStatusFromCode(int number);

// Name tables in number order (alphabetical for the conditions).
const QStringList& streamErrorConditionNames();
const QStringList& saslFailureConditionNames();
// Without the empty name of condition 0: position + 1 is the condition.
const QStringList& stanzaErrorConditionNames();

// Number of `name` in a sorted table, or -1.
int lookupSorted(const QStringList& table, const QString& name);

// --- records carried by elements ---

struct MucUserData {
    XMPPJid actor;
    // Rooms that do not show the actor's address name its nick in the room.
    QString actorNick;
    QString reason;
    QString continueThread;
    XMPPJid itemJid;
    QString nick;
    // affiliation and role hold MucAffiliation and MucRole codes, stored as plain int.
    int affiliation = AffiliationNone;
    int role = RoleNone;
    QList<int> statusCodes;
};

struct DiscoIdentity {
    QString category;
    QString name;
    QString type;
};

struct DiscoItem {
    XMPPJid jid;
    QString name;
    QString node;
};

struct DelayedDeliveryInfo {
    XMPPJid from;
    QDateTime stamp;
};

// --- the element family ---

class StreamElement {
public:
    virtual ~StreamElement();
    // Each concrete class returns its own ElementType value.
    virtual int type() const = 0;

protected:
    // The constructor and copy operations are protected, so StreamElement itself is never built
    // directly. Subclasses stay copyable, which PresenceStanza::clone relies on.
    StreamElement() = default;
    StreamElement(const StreamElement&) = default;
    StreamElement& operator=(const StreamElement&) = default;
};

class StreamError : public StreamElement {
public:
    // Read from the wire: undefined-condition until a condition is found.
    StreamError() = default;
    StreamError(int condition, const QString& text);
    int type() const override { return TypeStreamError; }

    int condition = StreamUndefinedCondition;
    QString text;
    QString redirectHost;
};

class StreamFeatures : public StreamElement {
public:
    int type() const override { return TypeStreamFeatures; }

    bool tlsOffered = false;
    bool tlsRequired = false;
    bool bindingOffered = false;
    bool sessionOffered = false;
    QStringList mechanisms;
};

class TLSStart : public StreamElement {
public:
    int type() const override { return TypeTLSStart; }
};

class TLSProceed : public StreamElement {
public:
    int type() const override { return TypeTLSProceed; }
};

class TLSFailure : public StreamElement {
public:
    int type() const override { return TypeTLSFailure; }
};

class SASLAuth : public StreamElement {
public:
    SASLAuth() = default;
    SASLAuth(const QString& mechanism, const QByteArray& data);
    int type() const override { return TypeSASLAuth; }

    QString mechanism;
    QByteArray data;
};

class SASLChallenge : public StreamElement {
public:
    int type() const override { return TypeSASLChallenge; }
    QByteArray data;
};

class SASLResponse : public StreamElement {
public:
    int type() const override { return TypeSASLResponse; }
    QByteArray data;
};

class SASLAbort : public StreamElement {
public:
    int type() const override { return TypeSASLAbort; }
};

class SASLSuccess : public StreamElement {
public:
    int type() const override { return TypeSASLSuccess; }
};

class SASLFailure : public StreamElement {
public:
    int type() const override { return TypeSASLFailure; }
    // A failure without a condition element gives up rather than retrying credentials.
    int condition = SaslAborted;
};

// Base of message, presence and iq.
class Stanza : public StreamElement {
public:
    Stanza() = default;
    Stanza(const QString& id, const QString& typeText);
    Stanza(const QString& id, const XMPPJid& to, const QString& typeText);
    int type() const override { return TypeStanza; }

    XMPPJid to;
    XMPPJid from;
    QString id;
    // The "type" attribute; empty when absent.
    QString typeText;
    // "xml:lang".
    QString lang;
    // These hold StanzaErrorType and StanzaErrorCondition codes. Both stay at their None value
    // unless something sets them.
    int errorType = ErrorTypeNone;
    int errorCondition = ConditionNone;
};

class MessageStanza : public Stanza {
public:
    MessageStanza() = default;
    int type() const override { return TypeMessage; }

    // Keyed by language tag, so there is at most one text per language. Text without a tag is
    // filed under the defaultLanguage value.
    QMap<QString, QString> subjects;
    QMap<QString, QString> bodies;
    QString thread;
    // Stands for "no language given"; the client puts the stream's language here.
    QString defaultLanguage = QString::fromLatin1(noLanguage);
    std::optional<DelayedDeliveryInfo> delay;
};

class PresenceStanza : public Stanza {
public:
    PresenceStanza() = default;
    PresenceStanza(const XMPPJid& to, int presenceType, const QString& id);
    int type() const override { return TypePresence; }

    // A heap copy of the same class (a room presence stays one).
    virtual std::unique_ptr<PresenceStanza> clone() const;
    // Worked out from typeText on every call. An unrecognised type reads as available.
    int presenceType() const { return presenceTypeFromString(typeText); }

    // A PresenceShow code; ShowNone means no show value.
    int show = ShowNone;
    QMap<QString, QString> statuses;
    int priority = 0;
    // Records whether mucUserData was filled in. Without this flag, a default MucUserData could
    // not be told apart from a real but empty one.
    bool hasMucUserData = false;
    MucUserData mucUserData;
    QSet<QString> tablePaths;
    // Raw hash bytes; null when the presence carried none, empty for "no avatar".
    QByteArray photoHash;
};

class MucPresenceStanza : public PresenceStanza {
public:
    using PresenceStanza::PresenceStanza;
    int type() const override { return TypeMucPresence; }
    std::unique_ptr<PresenceStanza> clone() const override;
};

class Iq : public Stanza {
public:
    Iq() = default;
    // The type code is turned into text without any check, so an out-of-range code leaves typeText
    // null.
    Iq(const QString& id, const XMPPJid& to, int iqType);
    int type() const override { return TypeIq; }
};

class IqBind : public Iq {
public:
    IqBind() = default;
    IqBind(const QString& id, const QString& resource);
    int type() const override { return TypeIqBind; }

    // The constructor fills in resource; jid is left default.
    QString resource;
    XMPPJid jid;
};

class IqSession : public Iq {
public:
    IqSession() = default;
    explicit IqSession(const QString& id);
    int type() const override { return TypeIqSession; }
};

class IqDiscoInfo : public Iq {
public:
    IqDiscoInfo() = default;
    IqDiscoInfo(const QString& id, const XMPPJid& to);
    int type() const override { return TypeIqDiscoInfo; }

    QList<DiscoIdentity> identities;
    QStringList features;
};

class IqDiscoItems : public Iq {
public:
    IqDiscoItems() = default;
    IqDiscoItems(const QString& id, const XMPPJid& to);
    int type() const override { return TypeIqDiscoItems; }

    QList<DiscoItem> items;
};

// Accepts a newly created room as it is; built for sending only.
class IqInstantRoom : public Iq {
public:
    // Unlike the other iq classes, this one has no default constructor. It is always a set
    // addressed to the room.
    IqInstantRoom(const QString& id, const XMPPJid& room);
    int type() const override { return TypeIqInstantRoom; }
};

}
