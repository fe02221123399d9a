/*
 * Reads a search service's answers, in either the data-form format or the plain search elements,
 * into an XMPPDataForm of fields and, for matches, an XMPPDataReport of columns and rows. It also
 * writes the request for fields and the filled-in submit. read picks the format by whether an x
 * child is present. Every reader refuses a malformed part through refuse, which throws a
 * stanza_error carrying the id of the enclosing iq. writePayload sends plain elements or a
 * data-form submit depending on the form's kind.
 */
#include "xmpp/IqSearch.h"

#include "xmpp/ElementReaders.h"
#include "xmpp/Exceptions.h"
#include "xmpp/StreamWriter.h"
#include "xmpp/XmppLog.h"

#include <QXmlStreamWriter>

#include <array>

namespace xmpp {

namespace {

// var is both the plain element's name and the field's var; label becomes the field label and the
// report column heading.
struct LegacyField {
    const char* var;
    const char* label;
};

// Fixed English labels: they name protocol fields, not texts of this client.
constexpr std::array<LegacyField, 4> legacyFields = { { { "first", "Given name" }, { "last", "Family name" },
    { "nick", "Nickname" }, { "email", "Email address" } } };

// Never returns, so a reader stops at the first malformed part and the whole answer is refused as
// iq, cancel, unexpected-request.
[[noreturn]] void refuse(const QString& iqId)
{
    throw stanza_error(KindIq, ErrorCancel, ConditionUnexpectedRequest, iqId);
}

const XmlElement* firstData(const XmlElement& parent, const char* name)
{
    return firstChildElementNS(&parent, QLatin1String(name), QLatin1String(ns::dataForms));
}

// Every child of that name in the data-forms namespace, in document order; the list is empty when
// there is none.
QList<const XmlElement*> dataChildren(const XmlElement& parent, const char* name)
{
    QList<const XmlElement*> out;
    for (const XmlElement* e = firstData(parent, name); e;
         e = nextSiblingElementNS(e, QLatin1String(name), QLatin1String(ns::dataForms)))
        out.append(e);
    return out;
}

QString firstValue(const XmlElement& field)
{
    const XmlElement* value = firstData(field, "value");
    return value ? value->text() : QString();
}

// A JID value too long or malformed for an address is skipped: one bad value must not
// cost the answer or the session.
std::optional<XMPPJid> jidValue(const QString& text, const QString& var)
{
    try {
        return parseJid(text);
    } catch (const stream_parse_error& e) {
        qCWarning(lcXmpp) << "skipping a form value of field" << var << ':' << e.what();
        return std::nullopt;
    }
}

}

IqSearch::IqSearch(const QString& id, const XMPPJid& to)
    : Iq(id, to, IqGet)
{
}

IqSearch::IqSearch(const QString& id, const XMPPJid& to, XMPPDataForm* form)
    : Iq(id, to, IqSet)
    , m_form(form)
{
}

std::unique_ptr<IqSearch> IqSearch::read(const XmlElement& query)
{
    // The stanza's fields are filled after its payload: the id comes from the element.
    const QString iqId = query.parent() ? query.parent()->attribute(QStringLiteral("id")) : QString();
    std::unique_ptr<IqSearch> iq(new IqSearch());
    if (const XmlElement* x = firstData(query, "x")) {
        iq->m_form = std::make_unique<XMPPDataForm>(XMPPDataForm::DataForm);
        const QString type = x->attribute(QStringLiteral("type"));
        // A "result" is read both as form fields and as a report. Any type other than "form" or
        // "result", including a missing one, refuses the answer.
        if (type == QLatin1String("form")) {
            readForm(*x, *iq->m_form, iqId);
        } else if (type == QLatin1String("result")) {
            readForm(*x, *iq->m_form, iqId);
            iq->m_report = std::make_unique<XMPPDataReport>();
            readReport(*x, *iq->m_report, iqId);
        } else {
            refuse(iqId);
        }
        return iq;
    }
    // In the plain format, any item child means matches, read into a report while the form stays
    // without fields. Otherwise the query lists the fields the service accepts.
    iq->m_form = std::make_unique<XMPPDataForm>(XMPPDataForm::Plain);
    if (firstChildElementNS(&query, QStringLiteral("item"), QLatin1String(ns::search))) {
        iq->m_report = std::make_unique<XMPPDataReport>();
        readLegacyItems(query, *iq->m_report, iqId);
    } else {
        readLegacyFields(query, *iq->m_form);
    }
    return iq;
}

void IqSearch::readForm(const XmlElement& x, XMPPDataForm& form, const QString& iqId)
{
    if (const XmlElement* title = x.firstChildElement(QStringLiteral("title")))
        form.setTitle(title->text());
    if (const XmlElement* instructions = x.firstChildElement(QStringLiteral("instructions")))
        form.setInstructions(instructions->text());
    // Only field children directly under x are read here, so those inside reported and item are
    // left to readReport. Each field's ownership passes to the form.
    for (const XmlElement* field : dataChildren(x, "field"))
        form.addField(readField(*field, iqId).release());
}

std::unique_ptr<XMPPDataForm::Field> IqSearch::readField(const XmlElement& element, const QString& iqId)
{
    const int type = XMPPDataForm::Field::typeFromName(element.attribute(QStringLiteral("type")));
    QList<XMPPDataForm::Field::Option> options;
    // Options are read only for list types; a single option without a label or a value refuses the
    // whole answer.
    if (type == XMPPDataForm::ListSingle || type == XMPPDataForm::ListMulti) {
        for (const XmlElement* option : dataChildren(element, "option")) {
            const XmlElement* value = firstData(*option, "value");
            if (!option->hasAttribute(QStringLiteral("label")) || !value)
                refuse(iqId);
            options.append({ option->attribute(QStringLiteral("label")), value->text() });
        }
    }
    const QString var = element.attribute(QStringLiteral("var"));
    auto field = std::make_unique<XMPPDataForm::Field>(type, var, element.attribute(QStringLiteral("label")), options);
    const QList<const XmlElement*> values = dataChildren(element, "value");
    // Single types use only the first value and multi types use all of them. A field with no
    // usable value is left unset, except a boolean, which always gets one.
    switch (type) {
    case XMPPDataForm::Boolean: {
        bool ok = false;
        // True only when the trimmed first value parses as a nonzero integer: " 1 " is true, while
        // "0" or a missing value give false.
        const qlonglong number = firstValue(element).trimmed().toLongLong(&ok);
        field->setValue(ok && number != 0);
        break;
    }
    case XMPPDataForm::JidSingle:
        // If the first value is not a valid address, the field is left without a value.
        if (!values.isEmpty()) {
            if (const auto jid = jidValue(values.first()->text(), var))
                field->setValue(*jid);
        }
        break;
    case XMPPDataForm::JidMulti: {
        QList<XMPPJid> jids;
        // Each bad address is dropped on its own; the field gets a value only if at least one
        // address survives.
        for (const XmlElement* value : values) {
            if (const auto jid = jidValue(value->text(), var))
                jids.append(*jid);
        }
        if (!jids.isEmpty())
            field->setValue(jids);
        break;
    }
    case XMPPDataForm::ListMulti:
    case XMPPDataForm::TextMulti: {
        QStringList texts;
        for (const XmlElement* value : values)
            texts.append(value->text());
        if (!texts.isEmpty())
            field->setValue(texts);
        break;
    }
    default:
        if (!values.isEmpty())
            field->setValue(values.first()->text());
        break;
    }
    // A field is required when it has a required child, whatever that child holds.
    field->setRequired(firstData(element, "required") != nullptr);
    if (const XmlElement* desc = firstData(element, "desc"))
        field->setDesc(desc->text());
    return field;
}

void IqSearch::readReport(const XmlElement& x, XMPPDataReport& report, const QString& iqId)
{
    QSet<QString> used;
    if (const XmlElement* reported = firstData(x, "reported")) {
        for (const XmlElement* field : dataChildren(*reported, "field")) {
            // A reported field without a var refuses the answer; its label becomes the column
            // heading.
            if (!field->hasAttribute(QStringLiteral("var")))
                refuse(iqId);
            const QString var = field->attribute(QStringLiteral("var"));
            report.addReportedField(var, field->attribute(QStringLiteral("label")));
            used.insert(var);
        }
    }
    for (const XmlElement* item : dataChildren(x, "item")) {
        QMap<QString, QString> row;
        for (const XmlElement* field : dataChildren(*item, "field")) {
            // The same rule holds for item fields. A field without a value child is left out of
            // the row.
            if (!field->hasAttribute(QStringLiteral("var")))
                refuse(iqId);
            const XmlElement* value = firstData(*field, "value");
            if (!value)
                continue;
            const QString var = field->attribute(QStringLiteral("var"));
            const QString text = value->text();
            row.insert(var, text);
            // A var missing from reported gets a column, without a heading, at its first non-empty
            // value. With reported {jid}, an item with nick "bob" adds a nick column once, and
            // later nick values reuse it. Empty texts still go into the row.
            if (!text.isEmpty() && !used.contains(var)) {
                report.addReportedField(var, QString());
                used.insert(var);
            }
        }
        report.addItem(row);
    }
}

// Only the four known element names are recognised. They become text-single fields in the table's
// order, whatever order they arrive in, and their contents and any other elements are ignored.
void IqSearch::readLegacyFields(const XmlElement& query, XMPPDataForm& form)
{
    const QString searchNs = QLatin1String(ns::search);
    if (const XmlElement* instructions = firstChildElementNS(&query, QStringLiteral("instructions"), searchNs))
        form.setInstructions(instructions->text());
    for (const LegacyField& legacy : legacyFields) {
        if (firstChildElementNS(&query, QLatin1String(legacy.var), searchNs)) {
            form.addField(new XMPPDataForm::Field(
                XMPPDataForm::TextSingle, QLatin1String(legacy.var), QLatin1String(legacy.label)));
        }
    }
}

void IqSearch::readLegacyItems(const XmlElement& query, XMPPDataReport& report, const QString& iqId)
{
    const QString searchNs = QLatin1String(ns::search);
    QSet<QString> used;
    // The jid column always comes first, since every item must carry an address.
    report.addReportedField(QStringLiteral("jid"), QString());
    used.insert(QStringLiteral("jid"));
    for (const XmlElement* item = firstChildElementNS(&query, QStringLiteral("item"), searchNs); item;
         item = nextSiblingElementNS(item, QStringLiteral("item"), searchNs)) {
        // An item without a jid attribute refuses the whole answer.
        if (!item->hasAttribute(QStringLiteral("jid")))
            refuse(iqId);
        QMap<QString, QString> row;
        row.insert(QStringLiteral("jid"), item->attribute(QStringLiteral("jid")));
        // Values are looked up in the table's order, so columns appear in the order of their first
        // non-empty value. An item with only email, followed by one with nick, gives jid, email,
        // nick.
        for (const LegacyField& legacy : legacyFields) {
            const QString var = QLatin1String(legacy.var);
            const XmlElement* element = firstChildElementNS(item, var, searchNs);
            if (!element)
                continue;
            const QString text = element->text();
            row.insert(var, text);
            if (!text.isEmpty() && !used.contains(var)) {
                report.addReportedField(var, QLatin1String(legacy.label));
                used.insert(var);
            }
        }
        report.addItem(row);
    }
}

void IqSearch::writeSubmit(QXmlStreamWriter& xml, const XMPPDataForm& form)
{
    xml.writeStartElement(QStringLiteral("x"));
    xml.writeDefaultNamespace(QLatin1String(ns::dataForms));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("submit"));
    // Booleans are always sent, as "1" or "0"; hidden fields are always sent, even when empty;
    // fixed fields never are; every other field is sent only when it holds a value.
    for (const XMPPDataForm::Field* field : form.fields()) {
        QStringList values;
        bool submitted = false;
        switch (field->type()) {
        case XMPPDataForm::Boolean:
            submitted = true;
            values << (field->boolValue() ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case XMPPDataForm::Fixed:
            break;
        case XMPPDataForm::Hidden:
            submitted = true;
            values << field->textValue();
            break;
        case XMPPDataForm::JidSingle:
            submitted = !field->jidValue().isNull();
            values << field->jidValue().toString();
            break;
        case XMPPDataForm::JidMulti:
            for (const XMPPJid& jid : field->jidListValue())
                values << jid.toString();
            submitted = !values.isEmpty();
            break;
        case XMPPDataForm::ListMulti:
        case XMPPDataForm::TextMulti:
            values = field->textListValue();
            submitted = !values.isEmpty();
            break;
        default: // list-single, text-single, text-private
            submitted = !field->textValue().isEmpty();
            values << field->textValue();
            break;
        }
        if (!submitted)
            continue;
        xml.writeStartElement(QStringLiteral("field"));
        // Each sent field carries its type as well as its var, with one value element per value.
        xml.writeAttribute(QStringLiteral("var"), xmlSafe(field->var()));
        xml.writeAttribute(QStringLiteral("type"), field->typeName());
        for (const QString& value : values)
            xml.writeTextElement(QStringLiteral("value"), xmlSafe(value));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void IqSearch::writePayload(QXmlStreamWriter& xml) const
{
    // A "get" is always an empty query, whatever the form holds.
    if (typeText == QLatin1String("get")) {
        xml.writeEmptyElement(QStringLiteral("query"));
        xml.writeDefaultNamespace(QLatin1String(ns::search));
        return;
    }
    // A "set" without a form, or any other type, writes no query at all.
    if (typeText != QLatin1String("set") || !m_form)
        return;
    xml.writeStartElement(QStringLiteral("query"));
    xml.writeDefaultNamespace(QLatin1String(ns::search));
    // A plain form is sent as the four known elements, in the table's order. Each is written only
    // when its field exists and its text is not empty, and fields with other names are not sent.
    if (m_form->kind() == XMPPDataForm::Plain) {
        for (const LegacyField& legacy : legacyFields) {
            const XMPPDataForm::Field* field = m_form->field(QLatin1String(legacy.var));
            if (field && !field->textValue().isEmpty())
                xml.writeTextElement(QLatin1String(legacy.var), xmlSafe(field->textValue()));
        }
    } else {
        writeSubmit(xml, *m_form);
    }
    xml.writeEndElement();
}

}
