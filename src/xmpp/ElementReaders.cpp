/*
 * Turns parsed XML elements into the stream's element objects. readStreamElement dispatches on
 * namespace and name. Stanzas go through readStanza, which builds the message, iq or presence
 * object and then fills the shared attributes and error element. Smaller readers cover presence
 * parts (MUC user data, photo hash, delays), disco and bind payloads, and the show, affiliation
 * and role tokens. decodeBase64 decodes SASL payloads and other base64 text, with a
 * sixteen-character vector path chosen once at run time. parseJid and parseDateTime convert
 * addresses and time stamps for the other readers.
 */
#include "xmpp/ElementReaders.h"

#include "xmpp/Exceptions.h"
#include "xmpp/IqRoster.h"
#include "xmpp/IqSearch.h"
#include "xmpp/IqVCard.h"
#include "xmpp/XmppLog.h"

#include <QRegularExpression>

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Only x86-64 builds with a GNU-compatible compiler get the vector decoder; elsewhere decodeBase64
// runs its scalar loops alone.
#define MJ_BASE64_SIXTEEN 1
#endif

namespace xmpp {

namespace {

QString attr(const XmlElement& e, const char* name)
{
    return e.attribute(QLatin1String(name));
}

QLatin1String lname(const char* name)
{
    return QLatin1String(name);
}

// Both the namespace and the local name must match, so a same-named element in another namespace
// does not count.
bool is(const XmlElement& e, const char* namespaceUri, const char* name)
{
    return e.namespaceUri() == QLatin1String(namespaceUri) && e.name() == QLatin1String(name);
}

const XmlElement* childNS(const XmlElement& parent, const char* name, const char* namespaceUri)
{
    return firstChildElementNS(&parent, QLatin1String(name), QLatin1String(namespaceUri));
}

QByteArray base64Text(const XmlElement& e)
{
    const QString text = e.text();
    // Empty text gives a null array without decoding, while any non-empty text gives a non-null
    // one, possibly empty.
    return text.isEmpty() ? QByteArray() : decodeBase64(text);
}

// Key of a body, subject or status: its "xml:lang", or "UND".
QString languageKey(const XmlElement& e)
{
    const QString lang = attr(e, "lang");
    return lang.isEmpty() ? QString::fromLatin1(noLanguage) : lang;
}

// The stanza's own fields, then its error element.
void readStanzaAttributes(const XmlElement& element, Stanza& stanza)
{
    const QString to = attr(element, "to");
    // An absent to or from leaves the stanza's default. A present one must be a valid JID, or
    // parseJid throws and ends the stream.
    if (!to.isEmpty())
        stanza.to = parseJid(to);
    const QString from = attr(element, "from");
    if (!from.isEmpty())
        stanza.from = parseJid(from);
    stanza.id = attr(element, "id");
    stanza.typeText = attr(element, "type");
    stanza.lang = attr(element, "lang");

    const XmlElement* error = element.firstChildElement(lname("error"));
    // The rule holds both ways: a non-error stanza with an error child and an error stanza without
    // one both throw. Only direct children named error are looked at.
    if (stanza.typeText != QLatin1String("error")) {
        if (error)
            throw stream_parse_error(StreamInvalidXml, QStringLiteral("non-error stanza included an error tag"));
        return;
    }
    if (!error)
        throw stream_parse_error(StreamInvalidXml, QStringLiteral("error stanza didn't include an error tag"));
    const QString errorType = attr(*error, "type");
    // The position in this list plus one becomes errorType, so cancel is 1 and wait is 5. A
    // missing type gives -1 and throws just like an unknown one.
    const int type = errorType.isEmpty() ? -1
                                         : int(QStringList { QStringLiteral("cancel"), QStringLiteral("continue"),
                                             QStringLiteral("modify"), QStringLiteral("auth"), QStringLiteral("wait") }
                                                   .indexOf(errorType));
    if (type < 0)
        throw stream_parse_error(StreamBadFormat, QStringLiteral("unknown stanza error type %1").arg(errorType));
    stanza.errorType = type + 1;

    // The condition is the first child, after skipping one leading text element. For example, an
    // error holding text and then item-not-found reads item-not-found.
    const XmlElement* condition = error->firstChildElement();
    if (condition && condition->name() == QLatin1String("text"))
        condition = condition->nextSiblingElement();
    const QString name = condition ? condition->name() : QString();
    // A missing condition looks up an empty name. The found index is stored plus one, so stored
    // conditions start at 1.
    const int at = lookupSorted(stanzaErrorConditionNames(), name);
    if (at < 0)
        throw stream_parse_error(StreamBadFormat, QStringLiteral("unknown stanza error condition <%1>").arg(name));
    stanza.errorCondition = at + 1;
}

// Reads two ASCII digits at at and at+1 without checking them. Its only caller passes text the
// date-time pattern has already matched as digits.
int twoDigits(QStringView text, qsizetype at)
{
    return (text[at].unicode() - '0') * 10 + (text[at + 1].unicode() - '0');
}

}

// --- stream-level elements ---

std::unique_ptr<StreamElement> readStreamElement(const XmlElement& element)
{
    const QString& uri = element.namespaceUri();
    const QString& name = element.name();
    // Every jabber:client element is read as a stanza, and readStanza rejects any name other than
    // message, iq and presence.
    if (uri == QLatin1String(ns::client))
        return readStanza(element);
    if (uri == QLatin1String(ns::stream)) {
        if (name == QLatin1String("error"))
            return readStreamError(element);
        if (name == QLatin1String("features"))
            return readStreamFeatures(element);
    } else if (uri == QLatin1String(ns::tls)) {
        if (name == QLatin1String("starttls"))
            return std::make_unique<TLSStart>();
        if (name == QLatin1String("proceed"))
            return std::make_unique<TLSProceed>();
        if (name == QLatin1String("failure"))
            return std::make_unique<TLSFailure>();
    } else if (uri == QLatin1String(ns::sasl)) {
        if (name == QLatin1String("auth"))
            return readSASLAuth(element);
        if (name == QLatin1String("challenge"))
            return readSASLChallenge(element);
        if (name == QLatin1String("response"))
            return readSASLResponse(element);
        if (name == QLatin1String("abort"))
            return std::make_unique<SASLAbort>();
        if (name == QLatin1String("success"))
            return std::make_unique<SASLSuccess>();
        if (name == QLatin1String("failure"))
            return readSASLFailure(element);
    }
    // Any other element ends with unsupported-stanza-type naming the element, even one in a known
    // namespace with an unknown name.
    throw stream_parse_error(StreamUnsupportedStanzaType, name);
}

std::unique_ptr<StreamFeatures> readStreamFeatures(const XmlElement& element)
{
    auto features = std::make_unique<StreamFeatures>();
    if (const XmlElement* starttls = element.firstChildElement(lname("starttls"))) {
        features->tlsOffered = true;
        // required is searched for anywhere below starttls, not only among its direct children.
        features->tlsRequired = starttls->hasDescendant(lname("required"), QLatin1String(ns::tls));
    }
    for (const XmlElement* m : element.descendants(lname("mechanism"), QLatin1String(ns::sasl)))
        features->mechanisms.append(m->text());
    features->bindingOffered = element.hasDescendant(lname("bind"), QLatin1String(ns::bind));
    features->sessionOffered = element.hasDescendant(lname("session"), QLatin1String(ns::session));
    return features;
}

std::unique_ptr<StreamError> readStreamError(const XmlElement& element)
{
    auto error = std::make_unique<StreamError>();
    // Each child in the streams namespace is read in turn. When several conditions or texts
    // appear, the last one of each wins.
    for (const XmlElement* child : element.childElements()) {
        if (child->namespaceUri() != QLatin1String(ns::streams))
            continue;
        if (child->name() == QLatin1String("text")) {
            error->text = child->text();
            continue;
        }
        // A condition this client does not know reads as undefined-condition.
        const int condition = lookupSorted(streamErrorConditionNames(), child->name());
        error->condition = condition >= 0 ? condition : StreamUndefinedCondition;
        // Only see-other-host also keeps its element text, as the host to redirect to.
        if (condition == StreamSeeOtherHost)
            error->redirectHost = child->text();
    }
    return error;
}

std::unique_ptr<SASLAuth> readSASLAuth(const XmlElement& element)
{
    auto auth = std::make_unique<SASLAuth>();
    auth->mechanism = attr(element, "mechanism");
    // A missing attribute gives a null string, which is replaced by an empty non-null one.
    if (auth->mechanism.isNull())
        auth->mechanism = QLatin1String("");
    auth->data = base64Text(element);
    return auth;
}

std::unique_ptr<SASLChallenge> readSASLChallenge(const XmlElement& element)
{
    auto challenge = std::make_unique<SASLChallenge>();
    challenge->data = base64Text(element);
    return challenge;
}

std::unique_ptr<SASLResponse> readSASLResponse(const XmlElement& element)
{
    auto response = std::make_unique<SASLResponse>();
    response->data = base64Text(element);
    return response;
}

std::unique_ptr<SASLFailure> readSASLFailure(const XmlElement& element)
{
    auto failure = std::make_unique<SASLFailure>();
    const XmlElement* condition = element.firstChildElement();
    // A failure with no child element keeps the default condition.
    if (!condition)
        return failure;
    const int at = lookupSorted(saslFailureConditionNames(), condition->name());
    if (at < 0) {
        throw stream_parse_error(
            StreamBadFormat, QStringLiteral("unknown SASL failure code <%1>").arg(condition->name()));
    }
    // Unlike stanza error conditions, the index is stored as it is, without adding one.
    failure->condition = at;
    return failure;
}

std::unique_ptr<IqBind> readIqBind(const XmlElement& payload)
{
    auto bind = std::make_unique<IqBind>();
    // Both children are optional, but a jid child whose text is not a valid JID throws through
    // parseJid.
    if (const XmlElement* resource = payload.firstChildElement(lname("resource")))
        bind->resource = resource->text();
    if (const XmlElement* jid = payload.firstChildElement(lname("jid")))
        bind->jid = parseJid(jid->text());
    return bind;
}

// --- stanzas ---

std::unique_ptr<Stanza> readStanza(const XmlElement& element)
{
    std::unique_ptr<Stanza> stanza;
    const QString& name = element.name();
    if (name == QLatin1String("message"))
        stanza = readMessage(element);
    else if (name == QLatin1String("iq"))
        stanza = readIq(element);
    else if (name == QLatin1String("presence"))
        stanza = readPresence(element);
    else
        throw stream_parse_error(StreamUnsupportedStanzaType, QString());
    // Attributes are read after the specific reader, so they land on whichever subclass was built.
    // An unsupported name throws before any attribute is read.
    readStanzaAttributes(element, *stanza);
    return stanza;
}

std::unique_ptr<MessageStanza> readMessage(const XmlElement& element)
{
    auto message = std::make_unique<MessageStanza>();
    // A delay element wins, and the legacy x element is read only when there is none. An
    // unreadable stamp in either leaves delay empty.
    if (const XmlElement* delay = childNS(element, "delay", ns::delay))
        message->delay = readDelay(*delay);
    else if (const XmlElement* x = childNS(element, "x", ns::legacyDelay))
        message->delay = readLegacyDelay(*x);
    for (const XmlElement* body : element.childElements(lname("body")))
        message->bodies.insert(languageKey(*body), body->text());
    for (const XmlElement* subject : element.childElements(lname("subject")))
        message->subjects.insert(languageKey(*subject), subject->text());
    if (const XmlElement* thread = element.firstChildElement(lname("thread")))
        message->thread = thread->text();
    return message;
}

std::unique_ptr<PresenceStanza> readPresence(const XmlElement& element)
{
    std::unique_ptr<PresenceStanza> presence;
    // An x in the MUC namespace anywhere below the presence makes it a MucPresenceStanza. The
    // muc#user data is read separately, from direct children only.
    if (element.hasDescendant(lname("x"), QLatin1String(ns::muc)))
        presence = std::make_unique<MucPresenceStanza>();
    else
        presence = std::make_unique<PresenceStanza>();

    if (const XmlElement* x = childNS(element, "x", ns::mucUser)) {
        presence->mucUserData = readMucUser(*x);
        presence->hasMucUserData = true;
    }
    if (const XmlElement* tables = childNS(element, "tables", ns::tablePresence)) {
        for (const XmlElement* path : tables->childElements(lname("path")))
            presence->tablePaths.insert(path->text());
    }
    if (const XmlElement* x = childNS(element, "x", ns::vcardUpdate))
        presence->photoHash = readPhotoHash(*x);

    // Another user's presence with a bad optional field keeps the field's default rather
    // than ending the session of everybody who sees it.
    if (const XmlElement* show = element.firstChildElement(lname("show"))) {
        const std::optional<int> value = showFromText(show->text());
        if (value)
            presence->show = *value;
        else
            qCWarning(lcXmpp) << "ignoring invalid presence show" << show->text();
    }
    for (const XmlElement* status : element.childElements(lname("status")))
        presence->statuses.insert(languageKey(*status), status->text());
    if (const XmlElement* priority = element.firstChildElement(lname("priority"))) {
        const QString text = priority->text();
        // An empty priority is skipped silently. Text that is not a number, or a value outside
        // -128 to 127 such as 200, is warned about and the default is kept.
        if (!text.isEmpty()) {
            bool ok = false;
            const int value = text.toInt(&ok);
            if (ok && value >= -128 && value <= 127)
                presence->priority = value;
            else
                qCWarning(lcXmpp) << "ignoring invalid presence priority" << text;
        }
    }
    return presence;
}

MucUserData readMucUser(const XmlElement& x)
{
    MucUserData data;
    if (const XmlElement* item = x.firstChildElement(lname("item"))) {
        const QString jid = attr(*item, "jid");
        if (!jid.isEmpty())
            data.itemJid = parseJid(jid);
        const QString affiliation = attr(*item, "affiliation");
        // An absent or empty affiliation or role reads as none rather than as an error, because
        // the token parsers map empty text to their none code.
        if (const std::optional<int> value = affiliationFromText(affiliation))
            data.affiliation = *value;
        else
            qCWarning(lcXmpp) << "ignoring invalid muc affiliation" << affiliation;
        const QString role = attr(*item, "role");
        if (const std::optional<int> value = roleFromText(role))
            data.role = *value;
        else
            qCWarning(lcXmpp) << "ignoring invalid muc role" << role;
        data.nick = attr(*item, "nick");
        if (const XmlElement* actor = item->firstChildElement(lname("actor"))) {
            const QString actorJid = attr(*actor, "jid");
            if (!actorJid.isEmpty())
                data.actor = parseJid(actorJid);
            data.actorNick = attr(*actor, "nick");
        }
        if (const XmlElement* reason = item->firstChildElement(lname("reason")))
            data.reason = reason->text();
        if (const XmlElement* cont = item->firstChildElement(lname("continue")))
            data.continueThread = attr(*cont, "thread");
    }
    for (const XmlElement* status : x.childElements(lname("status"))) {
        const QString code = attr(*status, "code");
        bool ok = false;
        // Each code must parse as a whole number: code "110" appends 110, while code "x" is warned
        // about and skipped.
        const int value = code.toInt(&ok);
        if (ok)
            data.statusCodes.append(value);
        else
            qCWarning(lcXmpp) << "ignoring invalid muc status code" << code;
    }
    return data;
}

QByteArray readPhotoHash(const XmlElement& x)
{
    const XmlElement* photo = x.firstChildElement(lname("photo"));
    if (!photo)
        return QByteArray();
    // Empty but not null: the contact has no avatar.
    QByteArray hash = QByteArray::fromHex(photo->text().toLatin1());
    // A photo element with empty text can decode to a null array. Replacing it keeps null for no
    // photo element at all and empty for an empty photo.
    if (hash.isNull())
        hash = QByteArray("");
    return hash;
}

std::optional<DelayedDeliveryInfo> readDelay(const XmlElement& delay)
{
    DelayedDeliveryInfo info;
    // A from that is not a valid JID still throws, although a bad stamp only drops the delay. A
    // missing from is passed on as empty text.
    info.from = parseJid(attr(delay, "from"));
    info.stamp = parseDateTime(attr(delay, "stamp"));
    if (!info.stamp.isValid()) {
        qCWarning(lcXmpp) << "ignoring delay with unreadable stamp" << attr(delay, "stamp");
        return std::nullopt;
    }
    return info;
}

std::optional<DelayedDeliveryInfo> readLegacyDelay(const XmlElement& x)
{
    DelayedDeliveryInfo info;
    info.from = parseJid(attr(x, "from"));
    const QString stamp = attr(x, "stamp");
    // The compact legacy form is eight date digits, a T, then hh:mm:ss, read as UTC.
    static const QRegularExpression legacy(QStringLiteral("^[0-9]{8}T[0-9]{2}:[0-9]{2}:[0-9]{2}$"));
    if (legacy.match(stamp).hasMatch()) {
        QDateTime dt = QDateTime::fromString(stamp, QStringLiteral("yyyyMMddThh:mm:ss"));
        dt.setTimeSpec(Qt::UTC);
        info.stamp = dt;
    }
    // A stamp not in the legacy form gets a second try as a full date-time with a zone.
    if (!info.stamp.isValid())
        info.stamp = parseDateTime(stamp);
    if (!info.stamp.isValid()) {
        qCWarning(lcXmpp) << "ignoring delay with unreadable stamp" << stamp;
        return std::nullopt;
    }
    return info;
}

std::unique_ptr<Iq> readIq(const XmlElement& element)
{
    std::unique_ptr<Iq> iq;
    // Only the first child element chooses the payload reader. An unknown or missing payload gives
    // a plain Iq.
    if (const XmlElement* payload = element.firstChildElement()) {
        if (is(*payload, ns::bind, "bind"))
            iq = readIqBind(*payload);
        else if (is(*payload, ns::session, "session"))
            iq = std::make_unique<IqSession>();
        else if (is(*payload, ns::discoItems, "query"))
            iq = readDiscoItems(*payload);
        else if (is(*payload, ns::discoInfo, "query"))
            iq = readDiscoInfo(*payload);
        else if (is(*payload, ns::vcard, "vCard"))
            iq = IqVCard::read(*payload);
        else if (is(*payload, ns::roster, "query"))
            iq = IqRoster::read(*payload);
        else if (is(*payload, ns::search, "query"))
            iq = IqSearch::read(*payload);
    }
    if (!iq)
        iq = std::make_unique<Iq>();
    // The type is checked after the payload is read, so even a well-formed payload throws with a
    // bad type. A missing type throws as well.
    const QString type = attr(element, "type");
    if (type != QLatin1String("get") && type != QLatin1String("set") && type != QLatin1String("result")
        && type != QLatin1String("error"))
        throw stream_parse_error(StreamBadFormat, QStringLiteral("invalid iq type attribute <%1>").arg(type));
    return iq;
}

std::unique_ptr<IqDiscoInfo> readDiscoInfo(const XmlElement& query)
{
    auto info = std::make_unique<IqDiscoInfo>();
    for (const XmlElement* identity : query.childElements(lname("identity")))
        info->identities.append(
            DiscoIdentity { attr(*identity, "category"), attr(*identity, "name"), attr(*identity, "type") });
    for (const XmlElement* feature : query.childElements(lname("feature")))
        info->features.append(attr(*feature, "var"));
    return info;
}

std::unique_ptr<IqDiscoItems> readDiscoItems(const XmlElement& query)
{
    auto items = std::make_unique<IqDiscoItems>();
    for (const XmlElement* item : query.childElements(lname("item")))
        items->items.append(DiscoItem { parseJid(attr(*item, "jid")), attr(*item, "name"), attr(*item, "node") });
    return items;
}

// --- token parsers ---

std::optional<int> showFromText(const QString& text)
{
    // Empty text has no show value, unlike affiliation and role, where empty means none.
    if (text.isEmpty())
        return std::nullopt;
    const QString name = text;
    // Compares the text with the name of each code from ShowAway through ShowXa and returns the
    // first match.
    for (int code = ShowAway; code <= ShowXa; ++code) {
        if (presenceShowName(code) == name)
            return code;
    }
    return std::nullopt;
}

std::optional<int> affiliationFromText(const QString& text)
{
    if (text.isEmpty())
        return AffiliationNone;
    for (int code = AffiliationNone; code <= AffiliationOwner; ++code) {
        if (mucAffiliationName(code) == text)
            return code;
    }
    return std::nullopt;
}

std::optional<int> roleFromText(const QString& text)
{
    if (text.isEmpty())
        return RoleNone;
    for (int code = RoleNone; code <= RoleVisitor; ++code) {
        if (mucRoleName(code) == text)
            return code;
    }
    return std::nullopt;
}

// A missing show element is ShowNone. A present one with empty or unknown text throws instead.
int parseShow(const XmlElement* element)
{
    if (!element)
        return ShowNone;
    const std::optional<int> value = showFromText(element->text());
    if (!value)
        throw stream_error(StreamInvalidXml, QStringLiteral("invalid presence show data"));
    return *value;
}

int parseAffiliation(const QString& text)
{
    const std::optional<int> value = affiliationFromText(text);
    if (!value)
        throw stream_error(StreamInvalidXml, QStringLiteral("invalid muc affiliation data"));
    return *value;
}

int parseRole(const QString& text)
{
    const std::optional<int> value = roleFromText(text);
    if (!value)
        throw stream_error(StreamInvalidXml, QStringLiteral("invalid muc affiliation data"));
    return *value;
}

#ifdef MJ_BASE64_SIXTEEN

namespace {

// Sixteen digits into twelve bytes with byte shuffles, or false when one of them is outside
// the alphabet (a line break, padding, a wider character): those take the path below.
__attribute__((target("ssse3,sse4.1"))) bool decodeSixteen(const char16_t* at, char* to)
{
    // Saturated to bytes: anything above U+00FF becomes 0x00 or 0xFF, neither of them a digit.
    const __m128i in = _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 8)));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    // Each byte is split into its high and low nibble. The 32-bit shift carries bits in from the
    // neighbouring byte, and the mask removes them.
    const __m128i high = _mm_and_si128(_mm_srli_epi32(in, 4), nibble);
    const __m128i low = _mm_and_si128(in, nibble);
    // A bit per class of high nibble, and for each low nibble the classes it is no digit in.
    const __m128i lowClasses
        = _mm_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m128i highClasses
        = _mm_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    // A bit set in both lookups marks a byte that is no digit. Any such byte sends all sixteen
    // characters to the slower path.
    if (!_mm_testz_si128(_mm_shuffle_epi8(lowClasses, low), _mm_shuffle_epi8(highClasses, high)))
        return false;
    // What each range adds to its characters to give digit values; '/' shares '+''s nibble.
    const __m128i offsets = _mm_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    // For a '/' byte the compare gives -1, which moves its lookup index one slot below the slot
    // its nibble would pick.
    const __m128i slash = _mm_cmpeq_epi8(in, _mm_set1_epi8('/'));
    const __m128i digits = _mm_add_epi8(in, _mm_shuffle_epi8(offsets, _mm_add_epi8(slash, high)));
    // Pairs of digits into twelve bits, pairs of those into 24, then three bytes a group.
    const __m128i pairs = _mm_maddubs_epi16(digits, _mm_set1_epi32(0x01400140));
    const __m128i groups = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
    const __m128i bytes
        = _mm_shuffle_epi8(groups, _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
    // The twelve bytes leave as an eight-byte store plus a four-byte copy, so nothing past to+12
    // is written.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), bytes);
    const std::uint32_t last = std::uint32_t(_mm_extract_epi32(bytes, 2));
    std::memcpy(to + 8, &last, sizeof last);
    return true;
}

bool haveSixteen()
{
    // Runs once through the static in decodeBase64, so the CPU check is not repeated on every
    // call.
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("sse4.1");
}

}

#endif

QByteArray decodeBase64(QStringView text)
{
#ifdef MJ_BASE64_SIXTEEN
    static const bool sixteen = haveSixteen();
#endif
    // Built at compile time: each byte value maps to its base64 digit, or -1 for anything else, so
    // one lookup replaces range tests.
    static constexpr auto digits = [] {
        std::array<signed char, 256> table {};
        table.fill(-1);
        for (int i = 0; i < 26; ++i) {
            table['A' + i] = static_cast<signed char>(i);
            table['a' + i] = static_cast<signed char>(26 + i);
        }
        for (int i = 0; i < 10; ++i)
            table['0' + i] = static_cast<signed char>(52 + i);
        table['+'] = 62;
        table['/'] = 63;
        return table;
    }();
    // Room for the most that can come out: the text with nothing skipped.
    QByteArray out(text.size() / 4 * 3 + 3, Qt::Uninitialized);
    char* to = out.data();
    std::uint32_t bits = 0;
    int count = 0;
    const char16_t* at = text.utf16();
    const char16_t* const end = at + text.size();
    while (at < end) {
#ifdef MJ_BASE64_SIXTEEN
        // The vector path is tried only at a group boundary with sixteen characters left. A
        // rejected block falls through to the paths below, which skip the offending characters one
        // by one.
        if (sixteen && count == 0 && end - at >= 16 && decodeSixteen(at, to)) {
            at += 16;
            to += 12;
            continue;
        }
#endif
        // Four digits at once, the common case between line breaks.
        if (count == 0 && end - at >= 4 && (at[0] | at[1] | at[2] | at[3]) <= 0xFF) {
            const int a = digits[at[0]];
            const int b = digits[at[1]];
            const int c = digits[at[2]];
            const int d = digits[at[3]];
            // Any -1 makes the OR negative. The block then falls to the one-character path, which
            // skips the bad character and keeps the rest.
            if ((a | b | c | d) >= 0) {
                const std::uint32_t group
                    = std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(c) << 6 | std::uint32_t(d);
                *to++ = char(group >> 16);
                *to++ = char(group >> 8);
                *to++ = char(group);
                at += 4;
                continue;
            }
        }
        const char16_t u = *at++;
        // Characters above Latin-1 are skipped like any other non-digit.
        if (u > 0xFF)
            continue;
        const int digit = digits[u];
        if (digit < 0)
            continue;
        bits = (bits << 6) | std::uint32_t(digit);
        // Digits are collected across skipped characters, so two digits, a line break and two more
        // digits still form one group of four.
        if (++count == 4) {
            *to++ = char(bits >> 16);
            *to++ = char(bits >> 8);
            *to++ = char(bits);
            bits = 0;
            count = 0;
        }
    }
    // A partial group gives its whole bytes: two digits one byte, three digits two.
    if (count >= 2) {
        // Moves the partial group to the top of the 24 bits. With two digits, 12 bits are shifted
        // up by 12 and only the top byte is written.
        bits <<= 6 * (4 - count);
        *to++ = char(bits >> 16);
        if (count == 3)
            *to++ = char(bits >> 8);
    }
    // Trims the buffer to what was written, so skipped characters leave no trailing bytes.
    out.truncate(to - out.constData());
    return out;
}

XMPPJid parseJid(const QString& text)
{
    try {
        // A null string is passed as empty text. An invalid_argument from XMPPJid::parse becomes a
        // stream error carrying the text and the reason.
        return XMPPJid::parse(text.isNull() ? QLatin1String("") : text);
    } catch (const std::invalid_argument& e) {
        throw stream_parse_error(
            StreamBadFormat, QStringLiteral("invalid JID <%1>: %2").arg(text, QString::fromLatin1(e.what())));
    }
}

QDateTime parseDateTime(const QString& text)
{
    // CCYY-MM-DDThh:mm:ss[.s+](Z|(+|-)hh:mm)
    static const QRegularExpression form(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]"
                                                        "{2})(?:\\.([0-9]+))?(Z|[+-][0-9]{2}:[0-9]{2})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return QDateTime();
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    int msec = 0;
    // Digits beyond the third are ignored and fewer are padded with zeros: ".5" gives 500 ms,
    // ".123456" gives 123.
    const QStringView fraction = m.capturedView(7);
    for (qsizetype i = 0; i < 3; ++i)
        msec = msec * 10 + (i < fraction.size() ? fraction[i].unicode() - '0' : 0);
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), msec);
    // Out-of-range fields such as month 13 or hour 24 fail these checks and give an invalid
    // QDateTime.
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    QDateTime stamp(date, time, Qt::UTC);
    const QStringView zone = m.capturedView(8);
    if (zone != u"Z") {
        const int hours = twoDigits(zone, 1);
        const int minutes = twoDigits(zone, 4);
        if (hours > 23 || minutes > 59)
            return QDateTime();
        const int offset = (hours * 60 + minutes) * 60;
        // Subtracting the offset from local time gives UTC: 12:00+02:00 becomes 10:00Z, and
        // 12:00-02:00 becomes 14:00Z.
        stamp = stamp.addSecs(zone[0] == QLatin1Char('+') ? -offset : offset);
    }
    return stamp;
}

}
