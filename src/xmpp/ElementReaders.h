#pragma once

#include "xmpp/StreamElements.h"
#include "xmpp/XMPPJid.h"
#include "xmpp/XmlElement.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

// Readers from a complete top-level element to the element classes. Stream-level faults
// (framing, negotiation, unreadable stanza attributes) throw stream_parse_error or
// stream_error; a bad optional field of another user's presence or message is dropped with
// a warning instead, so that one malformed stanza does not end the session.
namespace xmpp {

// --- stream-level elements ---
std::unique_ptr<StreamElement> readStreamElement(const XmlElement& element);
std::unique_ptr<StreamFeatures> readStreamFeatures(const XmlElement& element);
std::unique_ptr<StreamError> readStreamError(const XmlElement& element);
std::unique_ptr<SASLAuth> readSASLAuth(const XmlElement& element);
std::unique_ptr<SASLChallenge> readSASLChallenge(const XmlElement& element);
std::unique_ptr<SASLResponse> readSASLResponse(const XmlElement& element);
std::unique_ptr<SASLFailure> readSASLFailure(const XmlElement& element);
std::unique_ptr<IqBind> readIqBind(const XmlElement& payload);

// --- stanzas ---
std::unique_ptr<Stanza> readStanza(const XmlElement& element);
std::unique_ptr<MessageStanza> readMessage(const XmlElement& element);
std::unique_ptr<PresenceStanza> readPresence(const XmlElement& element);
std::unique_ptr<Iq> readIq(const XmlElement& element);

MucUserData readMucUser(const XmlElement& x);
QByteArray readPhotoHash(const XmlElement& x);
// Nothing when the stamp cannot be read.
std::optional<DelayedDeliveryInfo> readDelay(const XmlElement& delay);
std::optional<DelayedDeliveryInfo> readLegacyDelay(const XmlElement& x);
std::unique_ptr<IqDiscoInfo> readDiscoInfo(const XmlElement& query);
std::unique_ptr<IqDiscoItems> readDiscoItems(const XmlElement& query);

// Token parsers; nothing for a text outside their table.
std::optional<int> showFromText(const QString& text);
std::optional<int> affiliationFromText(const QString& text);
std::optional<int> roleFromText(const QString& text);
// The same, throwing stream_error 11 on bad input: "invalid presence show data",
// "invalid muc affiliation data". A null element is show 0.
int parseShow(const XmlElement* element);
int parseAffiliation(const QString& text);
int parseRole(const QString& text);

// Base64 as QByteArray::fromBase64 reads it (characters outside the alphabet, "=" included,
// are skipped), straight from the text: no Latin-1 copy, and a table instead of a chain of
// tests per character. Never null.
QByteArray decodeBase64(QStringView text);

// JID text split at the first "/", then at the first "@"; a part too long throws
// stream_parse_error 0 "invalid JID <%1>: %2".
XMPPJid parseJid(const QString& text);

// An XEP-0082 date-time (any fraction of a second, "Z" or a +hh:mm / -hh:mm offset) in
// UTC; an invalid QDateTime when the text is not one.
QDateTime parseDateTime(const QString& text);

}
