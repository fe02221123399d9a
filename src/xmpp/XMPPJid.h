#pragma once

#include <QDebug>
#include <QMetaType>
#include <QString>

// An XMPP address: node "@" domain "/" resource, kept as its text. Compared and ordered by
// that text, without normalisation.
class XMPPJid {
public:
    // Longest node, domain or resource, in UTF-16 code units.
    static constexpr int maxPartLength = 1023;

    // A null JID.
    XMPPJid() = default;
    // Throws std::invalid_argument ("domainId too long", "nodeId too long",
    // "resourceId too long") when a part is longer than maxPartLength, the domain tested first.
    explicit XMPPJid(const QString& domain, const QString& node = QString(), const QString& resource = QString());

    // Splits at the first "/" (resource), then the rest at its first "@" (node); a null JID
    // when a part is too long.
    static XMPPJid fromString(const QString& text);
    // The same split, throwing as the constructor does; shares `text` when the parts
    // give it back unchanged (no empty node before an "@", no empty resource after a "/").
    static XMPPJid parse(const QString& text);

    QString toString() const { return m_text; }
    bool isNull() const { return m_text.isNull(); }
    bool isEmpty() const { return m_text.isEmpty(); }

    // node@domain; never throws.
    XMPPJid bare() const;
    QString domain() const;
    QString resource() const;

    friend bool operator==(const XMPPJid& a, const XMPPJid& b) { return a.m_text == b.m_text; }
    friend bool operator!=(const XMPPJid& a, const XMPPJid& b) { return a.m_text != b.m_text; }
    friend bool operator<(const XMPPJid& a, const XMPPJid& b) { return a.m_text < b.m_text; }

private:
    QString m_text;
};

// The node of a JID: its text before the first "@" of the bare part, or the whole text
// when the bare part has none.
QString jidNode(const XMPPJid& jid);

size_t qHash(const XMPPJid& jid, size_t seed = 0);
QDebug operator<<(QDebug debug, const XMPPJid& jid);

Q_DECLARE_METATYPE(XMPPJid)
