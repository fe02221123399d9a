#pragma once

#include <QAnyStringView>
#include <QList>
#include <QString>
#include <QVarLengthArray>

#include <memory>
#include <utility>
#include <vector>

namespace xmpp {

// A small element tree: one top-level element of the stream as the parser assembles it.
// Element children and text keep their document order; navigation yields null pointers
// where nothing matches.
class XmlElement {
public:
    struct Attribute {
        QString namespaceUri;
        QString name;
        QString qualifiedName;
        QString value;
    };

    XmlElement(QString namespaceUri, QString name, QString qualifiedName);
    ~XmlElement();
    XmlElement(const XmlElement&) = delete;
    XmlElement& operator=(const XmlElement&) = delete;

    const QString& namespaceUri() const { return m_namespaceUri; }
    // The local name.
    const QString& name() const { return m_name; }
    // As written, with its prefix.
    const QString& qualifiedName() const { return m_qualifiedName; }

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

    QString m_namespaceUri;
    QString m_name;
    QString m_qualifiedName;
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
