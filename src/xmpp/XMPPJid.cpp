/*
 * Keeps a JID as one text, node@domain/resource, and splits it again on each accessor call: the
 * resource starts at the first slash and the node ends at the first '@' before it. The constructor
 * and parse() throw std::invalid_argument when a part exceeds maxPartLength, while fromString()
 * gives a null JID instead.
 */
#include "xmpp/XMPPJid.h"

#include <QHash>

#include <stdexcept>

namespace {

struct JidParts {
    QString node;
    QString domain;
    QString resource;
};

// RFC 7622: the resource begins at the first "/", so a resource may hold "@".
JidParts split(const QString& text)
{
    // For "a@b/c@d" the node is "a", the domain "b" and the resource "c@d"; without '@' the whole
    // bare text is the domain.
    JidParts parts;
    QString rest = text;
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        parts.resource = rest.mid(slash + 1);
        rest.truncate(slash);
    }
    const qsizetype at = rest.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        parts.node = rest.left(at);
        parts.domain = rest.mid(at + 1);
    } else {
        parts.domain = rest;
    }
    return parts;
}

void checkLengths(qsizetype domain, qsizetype node, qsizetype resource)
{
    // Checked in the order domain, node, resource, so the first overlong part names the exception.
    if (domain > XMPPJid::maxPartLength)
        throw std::invalid_argument("domainId too long");
    if (node > XMPPJid::maxPartLength)
        throw std::invalid_argument("nodeId too long");
    if (resource > XMPPJid::maxPartLength)
        throw std::invalid_argument("resourceId too long");
}

}

XMPPJid::XMPPJid(const QString& domain, const QString& node, const QString& resource)
{
    checkLengths(domain.size(), node.size(), resource.size());
    // A domain alone is stored as given; otherwise each separator is written only when its part is
    // non-empty, hence the two extra characters reserved.
    if (node.isEmpty() && resource.isEmpty()) {
        m_text = domain;
        return;
    }
    m_text.reserve(node.size() + domain.size() + resource.size() + 2);
    if (!node.isEmpty()) {
        m_text += node;
        m_text += QLatin1Char('@');
    }
    m_text += domain;
    if (!resource.isEmpty()) {
        m_text += QLatin1Char('/');
        m_text += resource;
    }
}

XMPPJid XMPPJid::parse(const QString& text)
{
    const QStringView whole(text);
    const qsizetype slash = whole.indexOf(QLatin1Char('/'));
    const QStringView bare = slash >= 0 ? whole.first(slash) : whole;
    const QStringView resource = slash >= 0 ? whole.sliced(slash + 1) : QStringView();
    const qsizetype at = bare.indexOf(QLatin1Char('@'));
    const QStringView node = at >= 0 ? bare.first(at) : QStringView();
    const QStringView domain = at >= 0 ? bare.sliced(at + 1) : bare;
    // An empty node after '@' or an empty resource after '/' goes through the constructor, which
    // drops that part and its separator: "@b/c" becomes "b/c" and "a@b/" becomes "a@b".
    if ((at >= 0 && node.isEmpty()) || (slash >= 0 && resource.isEmpty()))
        return XMPPJid(domain.toString(), node.toString(), resource.toString());
    checkLengths(domain.size(), node.size(), resource.size());
    XMPPJid jid;
    // Any other text is kept exactly as given once its lengths pass.
    jid.m_text = text;
    return jid;
}

XMPPJid XMPPJid::fromString(const QString& text)
{
    const JidParts parts = split(text);
    // The same limits as checkLengths(), but an overlong part yields a null JID instead of an
    // exception.
    if (parts.domain.size() > maxPartLength || parts.node.size() > maxPartLength
        || parts.resource.size() > maxPartLength)
        return XMPPJid();
    return XMPPJid(parts.domain, parts.node, parts.resource);
}

XMPPJid XMPPJid::bare() const
{
    // The bare part of a JID has parts within the limits already; built as text so that a
    // node plus domain longer than one part's limit is no error.
    XMPPJid jid;
    const qsizetype slash = m_text.indexOf(QLatin1Char('/'));
    jid.m_text = slash >= 0 ? m_text.left(slash) : m_text;
    return jid;
}

QString XMPPJid::domain() const
{
    const qsizetype slash = m_text.indexOf(QLatin1Char('/'));
    const QString bare = slash >= 0 ? m_text.left(slash) : m_text;
    const qsizetype at = bare.indexOf(QLatin1Char('@'));
    return at >= 0 ? bare.mid(at + 1) : bare;
}

QString XMPPJid::resource() const
{
    // Everything after the first slash, so a resource may itself contain '/' or '@'.
    const qsizetype slash = m_text.indexOf(QLatin1Char('/'));
    return slash >= 0 ? m_text.mid(slash + 1) : QString();
}

QString jidNode(const XMPPJid& jid)
{
    // An "@" inside the resource is no node separator.
    const QString text = jid.toString();
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    // For "a/b@c" the '@' lies after the slash, so there is no node and the whole text "a/b@c"
    // comes back.
    return at >= 0 && (slash < 0 || at < slash) ? text.left(at) : text;
}

size_t qHash(const XMPPJid& jid, size_t seed)
{
    return qHash(jid.toString(), seed);
}

QDebug operator<<(QDebug debug, const XMPPJid& jid)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "XMPPJid(" << jid.toString() << ')';
    return debug;
}
