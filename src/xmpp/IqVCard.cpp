/*
 * Reads a vcard-temp vCard into a decoded photo plus a tree of every other element, and writes a
 * vCard back from the same parts, fields first and then the photo. read keeps the first PHOTO
 * whose data the XMPPVCard accepts, and hashes the raw bytes. For writing, the photo is encoded as
 * PNG at most once and both bytes and hash are cached, so the bytes sent and the bytes hashed are
 * the same.
 */
#include "xmpp/IqVCard.h"

#include "xmpp/ElementReaders.h"
#include "xmpp/Sha1.h"
#include "xmpp/StreamWriter.h"
#include "xmpp/XmppLog.h"

#include <QBuffer>
#include <QXmlStreamWriter>

namespace xmpp {

namespace {

QString vcardNs()
{
    return QLatin1String(ns::vcard);
}

}

VCardField VCardField::fromElement(const XmlElement& element, const QString& parentNamespace)
{
    VCardField field;
    // The namespace is stored only when it differs from the parent's, so a written field inherits
    // its parent's default namespace unless it had its own.
    if (element.namespaceUri() != parentNamespace)
        field.namespaceUri = element.namespaceUri();
    field.name = element.name();
    for (const XmlElement::Attribute& a : element.attributes()) {
        // Namespace declarations are written from namespaceUri; other prefixed attributes
        // than xml:lang have no meaning in a vCard.
        if (a.namespaceUri().isEmpty())
            field.attributes.append({ a.name(), a.value() });
        else if (a.qualifiedName().startsWith(QLatin1String("xml:")))
            field.attributes.append({ a.qualifiedName(), a.value() });
    }
    const QList<const XmlElement*> children = element.childElements();
    // Text is kept only for leaf elements; text mixed with child elements is lost.
    if (children.isEmpty())
        field.text = element.text();
    for (const XmlElement* child : children)
        field.children.push_back(fromElement(*child, element.namespaceUri()));
    return field;
}

void VCardField::write(QXmlStreamWriter& xml, const QString& parentNamespace) const
{
    xml.writeStartElement(name);
    const QString own = namespaceUri.isEmpty() ? parentNamespace : namespaceUri;
    // A default namespace is declared only where it changes.
    if (own != parentNamespace)
        xml.writeDefaultNamespace(own);
    for (const auto& [attribute, value] : attributes)
        xml.writeAttribute(attribute, xmlSafe(value));
    if (children.empty() && !text.isEmpty())
        xml.writeCharacters(xmlSafe(text));
    for (const VCardField& child : children)
        child.write(xml, own);
    xml.writeEndElement();
}

IqVCard::IqVCard(const QString& id, const XMPPJid& to)
    : Iq(id, to, IqGet)
{
}

IqVCard::IqVCard(const QString& id, std::unique_ptr<XMPPVCard> vCard, std::vector<VCardField> fields)
    : Iq(id, XMPPJid(), IqSet)
    , m_vCard(std::move(vCard))
    , m_fields(std::move(fields))
{
}

std::unique_ptr<IqVCard> IqVCard::read(const XmlElement& vCard)
{
    std::unique_ptr<IqVCard> iq(new IqVCard());
    iq->m_vCard = std::make_unique<XMPPVCard>();
    bool havePhoto = false;
    for (const XmlElement* child : vCard.childElements()) {
        if (child->namespaceUri() == vcardNs() && child->name() == QLatin1String("PHOTO")) {
            // The first usable photo wins; the others are dropped, not kept as fields.
            if (!havePhoto)
                havePhoto = iq->parsePhoto(*child);
            continue;
        }
        iq->m_fields.push_back(VCardField::fromElement(*child, vCard.namespaceUri()));
    }
    // When no photo was usable, bytes left by a failed attempt are cleared too, so photoData and
    // photoHash end up null.
    if (!havePhoto) {
        iq->m_photoData = QByteArray();
        iq->m_photoHash = QByteArray();
        iq->m_vCard->setPhotoHash(QByteArray());
    }
    return iq;
}

bool IqVCard::parsePhoto(const XmlElement& photo)
{
    const XmlElement* type = firstChildElementNS(&photo, QStringLiteral("TYPE"), vcardNs());
    const XmlElement* binval = firstChildElementNS(&photo, QStringLiteral("BINVAL"), vcardNs());
    // Both TYPE and BINVAL must be present; the TYPE text itself is not checked.
    if (!type || !binval)
        return false;
    const QString text = binval->text();
    // Base64 grows data by a third, line breaks by a little more: a longer text is refused
    // before it is decoded.
    constexpr qsizetype maxBase64Chars = XMPPVCard::maxPhotoBytes / 3 * 4 + XMPPVCard::maxPhotoBytes / 8;
    // The limit divides before it multiplies: for a limit of 96000 bytes it is 96000 / 3 * 4 +
    // 96000 / 8 = 128000 + 12000 = 140000 characters.
    if (text.size() > maxBase64Chars) {
        qCWarning(lcXmpp) << "ignoring a vCard photo of" << text.size() << "base64 characters";
        m_vCard->setPhotoHash(QByteArray());
        return false;
    }
    // Line breaks and other characters outside the alphabet are skipped.
    m_photoData = decodeBase64(text);
    // The hash is taken over the decoded bytes as received, not over a re-encoded image.
    m_photoHash = sha1(m_photoData);
    // If the vCard refuses the bytes, the hash is cleared and read may go on to the next PHOTO.
    if (m_vCard->setPhotoData(m_photoData)) {
        m_vCard->setPhotoHash(m_photoHash);
        return true;
    }
    m_vCard->setPhotoHash(QByteArray());
    return false;
}

QImage IqVCard::photo() const
{
    return m_vCard ? m_vCard->photo() : QImage();
}

void IqVCard::encodePhoto() const
{
    // Bytes already present, whether read or encoded earlier, are kept, so a vCard read and
    // written again sends the received bytes. Nothing is encoded without a photo.
    if (!m_photoData.isNull() || !m_vCard || m_vCard->photo().isNull())
        return;
    QBuffer buffer(&m_photoData);
    buffer.open(QIODevice::WriteOnly);
    m_vCard->photo().save(&buffer, "PNG");
}

QByteArray IqVCard::photoHash() const
{
    if (!m_vCard || m_vCard->photo().isNull())
        return QByteArray();
    // The hash is computed once, over the bytes writePayload sends.
    if (m_photoHash.isNull()) {
        encodePhoto();
        m_photoHash = sha1(m_photoData);
    }
    return m_photoHash;
}

void IqVCard::writePayload(QXmlStreamWriter& xml) const
{
    if (typeText != QLatin1String("get") && typeText != QLatin1String("set"))
        return;
    xml.writeStartElement(QStringLiteral("vCard"));
    xml.writeDefaultNamespace(vcardNs());
    // A "get" sends an empty vCard element; content goes only with "set" and a vCard.
    if (typeText == QLatin1String("set") && m_vCard) {
        for (const VCardField& field : m_fields)
            field.write(xml, vcardNs());
        if (!m_vCard->photo().isNull()) {
            encodePhoto();
            xml.writeStartElement(QStringLiteral("PHOTO"));
            xml.writeTextElement(QStringLiteral("TYPE"), QStringLiteral("image/png"));
            xml.writeTextElement(QStringLiteral("BINVAL"), QString::fromLatin1(m_photoData.toBase64()));
            xml.writeEndElement();
        }
    }
    xml.writeEndElement();
}

}
