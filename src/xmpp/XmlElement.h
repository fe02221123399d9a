#pragma once

#include <QAnyStringView>
#include <QList>
#include <QString>
#include <QVarLengthArray>

#include <memory>
#include <utility>
#include <vector>

namespace xmpp {

// A name or namespace of the tree: a string of its own, or one the parser keeps for as long
// as it lives and lends to the elements it builds, so that they need not count references
// to it.
class XmlName {
public:
    XmlName() = default;
    explicit XmlName(QString text)
        : m_own(std::move(text))
    {
    }
    static XmlName borrowed(const QString& kept)
    {
        XmlName name;
        name.m_kept = &kept;
        return name;
    }

    const QString& text() const { return m_kept ? *m_kept : m_own; }

private:
    QString m_own;
    const QString* m_kept = nullptr;
};

// A small element tree: one top-level element of the stream as the parser assembles it.
// Element children and text keep their document order; navigation yields null pointers
// where nothing matches.
class XmlElement {
public:
    class Attribute {
    public:
        Attribute() = default;
        Attribute(XmlName namespaceUri, XmlName name, XmlName qualifiedName, QString value)
            : m_namespaceUri(std::move(namespaceUri))
            , m_name(std::move(name))
            , m_qualifiedName(std::move(qualifiedName))
            , m_value(std::move(value))
        {
        }

        const QString& namespaceUri() const { return m_namespaceUri.text(); }
        // The local name.
        const QString& name() const { return m_name.text(); }
        // As written, with its prefix.
        const QString& qualifiedName() const { return m_qualifiedName.text(); }
        const QString& value() const { return m_value; }

    private:
        XmlName m_namespaceUri;
        XmlName m_name;
        XmlName m_qualifiedName;
        QString m_value;
    };

    XmlElement(QString namespaceUri, QString name, QString qualifiedName);
    XmlElement(XmlName namespaceUri, XmlName name, XmlName qualifiedName);
    ~XmlElement();
    XmlElement(const XmlElement&) = delete;
    XmlElement& operator=(const XmlElement&) = delete;

    const QString& namespaceUri() const { return m_namespaceUri.text(); }
    // The local name.
    const QString& name() const { return m_name.text(); }
    // As written, with its prefix.
    const QString& qualifiedName() const { return m_qualifiedName.text(); }
    // The namespace as held, for a child in the same one to share.
    const XmlName& namespaceName() const { return m_namespaceUri; }

    void addAttribute(const Attribute& attribute) { m_attributes.push_back(attribute); }
    void addAttribute(Attribute&& attribute) { m_attributes.push_back(std::move(attribute)); }
    void reserveAttributes(qsizetype count) { m_attributes.reserve(count); }
    const QVarLengthArray<Attribute, 2>& attributes() const { return m_attributes; }
    // By local name, so "xml:lang" is "lang"; a null text when absent.
    QString attribute(QAnyStringView name) const;
    bool hasAttribute(QAnyStringView name) const;

    // Takes the child; returns it.
    XmlElement* appendChild(std::unique_ptr<XmlElement> child);
    void appendText(QString text);
    // Removes and returns the last child element (null when there is none).
    std::unique_ptr<XmlElement> takeLastChild();
    void clear();

    XmlElement* parent() const { return m_parent; }
    const XmlElement* firstChildElement() const;
    // First child element with this local name, whatever its namespace.
    const XmlElement* firstChildElement(QAnyStringView name) const;
    const XmlElement* nextSiblingElement() const;
    const XmlElement* nextSiblingElement(QAnyStringView name) const;
    QList<const XmlElement*> childElements() const;
    QList<const XmlElement*> childElements(QAnyStringView name) const;
    // Elements below this one, at any depth, with this local name and namespace, in
    // document order.
    QList<const XmlElement*> descendants(QAnyStringView name, QAnyStringView namespaceUri) const;
    bool hasDescendant(QAnyStringView name, QAnyStringView namespaceUri) const;

    // The text of this element and all its descendants, concatenated.
    QString text() const;

private:
    struct Node {
        std::unique_ptr<XmlElement> element;
        QString text;
    };

    void collectText(QString& out) const;
    void collectDescendants(QAnyStringView name, QAnyStringView namespaceUri, QList<const XmlElement*>& out) const;

    XmlName m_namespaceUri;
    XmlName m_name;
    XmlName m_qualifiedName;
    // Most elements have one or two attributes: kept inline, no allocation of their own.
    QVarLengthArray<Attribute, 2> m_attributes;
    // Element children and text in document order, in one container; an element knows its
    // index here for sibling steps.
    std::vector<Node> m_nodes;
    XmlElement* m_parent = nullptr;
    std::size_t m_index = 0;
};

// The first child named `name` in `namespaceUri`, or null.
const XmlElement* firstChildElementNS(const XmlElement* parent, QAnyStringView name, QAnyStringView namespaceUri);
// The next sibling named `name` in `namespaceUri`, or null.
const XmlElement* nextSiblingElementNS(const XmlElement* element, QAnyStringView name, QAnyStringView namespaceUri);

}
