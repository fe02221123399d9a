#pragma once

#include "xmpp/StreamElements.h"
#include "xmpp/XMPPVCard.h"
#include "xmpp/XmlElement.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QXmlStreamWriter;

namespace xmpp {

// One element of a vCard this client does not interpret (FN, N, NICKNAME, ...), kept so
// that an upload of the photo can give every other field back unchanged.
struct VCardField {
    // Empty: the vCard's own namespace.
    QString namespaceUri;
    QString name;
    // Qualified names and values.
    QList<std::pair<QString, QString>> attributes;
    // The text of a field without child elements.
    QString text;
    std::vector<VCardField> children;

    static VCardField fromElement(const XmlElement& element, const QString& parentNamespace);
    void write(QXmlStreamWriter& xml, const QString& parentNamespace) const;
};

// An iq carrying a "vcard-temp" vCard: the request for someone's vCard, the upload of the
// own one, or a vCard read from the wire.
class IqVCard : public Iq {
public:
    // Asks for the vCard of `to` (type "get"; no addressee asks for the own one).
    IqVCard(const QString& id, const XMPPJid& to);
    // Stores vCard as the own (type "set", no addressee); fields are written before the photo.
    IqVCard(const QString& id, std::unique_ptr<XMPPVCard> vCard, std::vector<VCardField> fields = {});
    // Read from a received "vCard" element: the first usable PHOTO, and every other field.
    static std::unique_ptr<IqVCard> read(const XmlElement& vCard);

    int type() const override { return TypeIqVCard; }

    // Null when the element holds no vCard (a request).
    const XMPPVCard* vCard() const { return m_vCard.get(); }
    QImage photo() const;
    // The photo's bytes: as read, or as encoded once for writing.
    QByteArray photoData() const { return m_photoData; }
    // SHA-1 of photoData (encoding the photo first when needed); null without a photo.
    QByteArray photoHash() const;
    const std::vector<VCardField>& fields() const { return m_fields; }

    void writePayload(QXmlStreamWriter& xml) const;

private:
    IqVCard() = default;
    bool parsePhoto(const XmlElement& photo);
    void encodePhoto() const;

    std::unique_ptr<XMPPVCard> m_vCard;
    std::vector<VCardField> m_fields;
    // Filled on first use when writing: the bytes written and hashed are the same.
    mutable QByteArray m_photoData;
    mutable QByteArray m_photoHash;
};

}
