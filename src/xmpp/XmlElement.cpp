/*
 * Builds and walks the element tree that the stream parser assembles. Each element holds its
 * children and text runs in one vector of nodes. Every child records its parent and its position
 * in that vector; appendChild sets them and the sibling searches read them. Name and namespace
 * matches are exact comparisons of local names, and the NS helpers at the end add the namespace
 * test by stepping through same-named siblings.
 */
#include "xmpp/XmlElement.h"

namespace xmpp {

namespace {

bool same(const QString& a, QAnyStringView b)
{
    // Compares a QString with any string view by content, whatever the view's encoding.
    return QAnyStringView::equal(a, b);
}

}

XmlElement::XmlElement(QString namespaceUri, QString name, QString qualifiedName)
    : m_namespaceUri(std::move(namespaceUri))
    , m_name(std::move(name))
    , m_qualifiedName(std::move(qualifiedName))
{
}

XmlElement::XmlElement(XmlName namespaceUri, XmlName name, XmlName qualifiedName)
    : m_namespaceUri(std::move(namespaceUri))
    , m_name(std::move(name))
    , m_qualifiedName(std::move(qualifiedName))
{
}

XmlElement::~XmlElement() = default;

QString XmlElement::attribute(QAnyStringView name) const
{
    // The first attribute with this local name wins, whatever its namespace.
    for (const Attribute& a : m_attributes) {
        if (same(a.name(), name))
            return a.value();
    }
    return QString();
}

bool XmlElement::hasAttribute(QAnyStringView name) const
{
    for (const Attribute& a : m_attributes) {
        if (same(a.name(), name))
            return true;
    }
    return false;
}

XmlElement* XmlElement::appendChild(std::unique_ptr<XmlElement> child)
{
    XmlElement* raw = child.get();
    // Most elements with children have a few: one allocation for them.
    if (m_nodes.empty())
        m_nodes.reserve(4);
    raw->m_parent = this;
    // The index counts text nodes too; nextSiblingElement scans the parent's nodes onward from
    // this slot.
    raw->m_index = m_nodes.size();
    m_nodes.push_back(Node { std::move(child), QString() });
    return raw;
}

void XmlElement::appendText(QString text)
{
    // Adjacent text merges into one node. Appending "a" then "b" leaves a single node "ab", which
    // text() can return without concatenating.
    if (!m_nodes.empty() && !m_nodes.back().element) {
        m_nodes.back().text += text;
        return;
    }
    m_nodes.push_back(Node { nullptr, std::move(text) });
}

std::unique_ptr<XmlElement> XmlElement::takeLastChild()
{
    for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
        if (it->element) {
            std::unique_ptr<XmlElement> child = std::move(it->element);
            // Only text follows it, so no element's index changes.
            m_nodes.erase(std::next(it).base());
            // A detached child has no parent, so its sibling searches return null.
            child->m_parent = nullptr;
            child->m_index = 0;
            return child;
        }
    }
    return nullptr;
}

void XmlElement::clear()
{
    // Children are destroyed with their nodes, so pointers into them no longer hold; name and
    // attributes stay.
    m_nodes.clear();
}

const XmlElement* XmlElement::firstChildElement() const
{
    for (const Node& n : m_nodes) {
        if (n.element)
            return n.element.get();
    }
    return nullptr;
}

const XmlElement* XmlElement::firstChildElement(QAnyStringView name) const
{
    for (const Node& n : m_nodes) {
        if (n.element && same(n.element->name(), name))
            return n.element.get();
    }
    return nullptr;
}

const XmlElement* XmlElement::nextSiblingElement() const
{
    if (!m_parent)
        return nullptr;
    const std::vector<Node>& nodes = m_parent->m_nodes;
    // Starts after this element's own slot and skips text nodes.
    for (std::size_t i = m_index + 1; i < nodes.size(); ++i) {
        if (nodes[i].element)
            return nodes[i].element.get();
    }
    return nullptr;
}

const XmlElement* XmlElement::nextSiblingElement(QAnyStringView name) const
{
    if (!m_parent)
        return nullptr;
    const std::vector<Node>& nodes = m_parent->m_nodes;
    for (std::size_t i = m_index + 1; i < nodes.size(); ++i) {
        if (nodes[i].element && same(nodes[i].element->name(), name))
            return nodes[i].element.get();
    }
    return nullptr;
}

QList<const XmlElement*> XmlElement::childElements() const
{
    QList<const XmlElement*> out;
    out.reserve(qsizetype(m_nodes.size()));
    for (const Node& n : m_nodes) {
        if (n.element)
            out.append(n.element.get());
    }
    return out;
}

QList<const XmlElement*> XmlElement::childElements(QAnyStringView name) const
{
    QList<const XmlElement*> out;
    for (const Node& n : m_nodes) {
        if (n.element && same(n.element->name(), name))
            out.append(n.element.get());
    }
    return out;
}

void XmlElement::collectDescendants(
    QAnyStringView name, QAnyStringView namespaceUri, QList<const XmlElement*>& out) const
{
    // Depth-first, with each match added before its own descendants, which gives document order.
    for (const Node& n : m_nodes) {
        const XmlElement* e = n.element.get();
        if (!e)
            continue;
        if (same(e->name(), name) && same(e->namespaceUri(), namespaceUri))
            out.append(e);
        e->collectDescendants(name, namespaceUri, out);
    }
}

QList<const XmlElement*> XmlElement::descendants(QAnyStringView name, QAnyStringView namespaceUri) const
{
    QList<const XmlElement*> out;
    collectDescendants(name, namespaceUri, out);
    return out;
}

bool XmlElement::hasDescendant(QAnyStringView name, QAnyStringView namespaceUri) const
{
    // Stops at the first match at any depth without building a list.
    for (const Node& n : m_nodes) {
        const XmlElement* e = n.element.get();
        if (e
            && ((same(e->name(), name) && same(e->namespaceUri(), namespaceUri))
                || e->hasDescendant(name, namespaceUri)))
            return true;
    }
    return false;
}

void XmlElement::collectText(QString& out) const
{
    // Example: <a>x<b>y</b>z</a> yields "xyz".
    for (const Node& n : m_nodes) {
        if (n.element)
            n.element->collectText(out);
        else
            out += n.text;
    }
}

QString XmlElement::text() const
{
    // The common case, one text node, shares its data.
    if (m_nodes.size() == 1 && !m_nodes.front().element)
        return m_nodes.front().text;
    // With no nodes at all the result stays a null QString.
    QString out;
    collectText(out);
    return out;
}

const XmlElement* firstChildElementNS(const XmlElement* parent, QAnyStringView name, QAnyStringView namespaceUri)
{
    if (!parent)
        return nullptr;
    // Finds a same-named child, then steps through its same-named siblings until one is in the
    // namespace.
    const XmlElement* e = parent->firstChildElement(name);
    while (e && !same(e->namespaceUri(), namespaceUri))
        e = e->nextSiblingElement(name);
    return e;
}

const XmlElement* nextSiblingElementNS(const XmlElement* element, QAnyStringView name, QAnyStringView namespaceUri)
{
    // A null element gives null, so calls can chain from firstChildElementNS.
    if (!element)
        return nullptr;
    const XmlElement* e = element->nextSiblingElement(name);
    while (e && !same(e->namespaceUri(), namespaceUri))
        e = e->nextSiblingElement(name);
    return e;
}

}
