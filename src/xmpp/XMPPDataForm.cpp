/*
 * Keeps a search form as an owning list of typed fields plus a var-to-position index, and a report
 * as columns, labels and rows. Each field's value kind is fixed when the field is built from its
 * type, and the setters and getters act only on that kind. Copying a form clones its fields, and
 * destroying it deletes them, so pointers from fields() live only as long as their form.
 */
#include "xmpp/XMPPDataForm.h"

#include "xmpp/XmppLog.h"

#include <array>

namespace {

// Ordered by FieldType: a type's number is its index here, which typeName() and typeFromName()
// rely on.
const std::array<const char*, 10> typeNames = { "boolean", "fixed", "hidden", "jid-single", "jid-multi", "list-single",
    "list-multi", "text-single", "text-multi", "text-private" };

// The empty value of the kind a type prescribes.
XMPPDataForm::Field::Value emptyValue(int type)
{
    switch (type) {
    case XMPPDataForm::Boolean:
        return false;
    case XMPPDataForm::JidSingle:
        return XMPPJid();
    case XMPPDataForm::JidMulti:
        return QList<XMPPJid>();
    case XMPPDataForm::ListMulti:
    case XMPPDataForm::TextMulti:
        return QStringList();
    default:
        return QString();
    }
}

}

// m_value is built from m_type rather than type, which works because m_type is declared first; an
// out-of-range type such as 12 or -1 becomes TextMulti and starts with an empty QStringList.
XMPPDataForm::Field::Field(int type, const QString& var, const QString& label, const QList<Option>& options)
    : m_type(type >= 0 && type < int(typeNames.size()) ? type : TextMulti)
    , m_var(var)
    , m_label(label)
    , m_value(emptyValue(m_type))
    , m_options(options)
{
}

template <class T> void XMPPDataForm::Field::assign(const T& value)
{
    // Only the kind set at construction is accepted, so it never changes: setValue(true) on a
    // text-single field leaves its empty QString in place.
    if (!std::holds_alternative<T>(m_value)) {
        Q_ASSERT_X(false, "XMPPDataForm::Field::setValue", "value of another kind than the field's type");
        qCWarning(lcXmpp) << "dropping a value of another kind for field" << m_var;
        return;
    }
    m_value = value;
}

void XMPPDataForm::Field::setValue(bool value)
{
    assign(value);
}

void XMPPDataForm::Field::setValue(const QString& value)
{
    assign(value);
}

void XMPPDataForm::Field::setValue(const XMPPJid& value)
{
    assign(value);
}

void XMPPDataForm::Field::setValue(const QList<XMPPJid>& value)
{
    assign(value);
}

void XMPPDataForm::Field::setValue(const QStringList& value)
{
    assign(value);
}

bool XMPPDataForm::Field::boolValue() const
{
    // get_if yields null for another kind, so asking a text field for its bool gives false rather
    // than throwing.
    const bool* v = std::get_if<bool>(&m_value);
    return v && *v;
}

QString XMPPDataForm::Field::textValue() const
{
    const QString* v = std::get_if<QString>(&m_value);
    return v ? *v : QString();
}

XMPPJid XMPPDataForm::Field::jidValue() const
{
    const XMPPJid* v = std::get_if<XMPPJid>(&m_value);
    return v ? *v : XMPPJid();
}

QList<XMPPJid> XMPPDataForm::Field::jidListValue() const
{
    const QList<XMPPJid>* v = std::get_if<QList<XMPPJid>>(&m_value);
    return v ? *v : QList<XMPPJid>();
}

QStringList XMPPDataForm::Field::textListValue() const
{
    const QStringList* v = std::get_if<QStringList>(&m_value);
    return v ? *v : QStringList();
}

QString XMPPDataForm::Field::typeName() const
{
    return typeName(m_type);
}

QString XMPPDataForm::Field::typeName(int type)
{
    if (type < 0 || type >= int(typeNames.size()))
        return QString();
    return QLatin1String(typeNames[std::size_t(type)]);
}

int XMPPDataForm::Field::typeFromName(const QString& name)
{
    for (std::size_t i = 0; i < typeNames.size(); ++i) {
        if (name == QLatin1String(typeNames[i]))
            return int(i);
    }
    return TextMulti;
}

XMPPDataForm::XMPPDataForm(int kind)
    : m_kind(kind)
{
}

XMPPDataForm::XMPPDataForm(const XMPPDataForm& other)
    : m_kind(other.m_kind)
    , m_title(other.m_title)
    , m_instructions(other.m_instructions)
    , m_fieldNames(other.m_fieldNames)
    , m_index(other.m_index)
{
    // The fields are owned, so each is cloned; the index positions copied above stay valid because
    // the clones keep the same order.
    for (const Field* field : other.m_fields)
        m_fields.append(new Field(*field));
}

XMPPDataForm& XMPPDataForm::operator=(const XMPPDataForm& other)
{
    if (this == &other)
        return *this;
    // Copy first, then swap: if cloning a field throws, this form is untouched, and the old fields
    // end up in copy, whose destructor deletes them.
    XMPPDataForm copy(other);
    std::swap(m_kind, copy.m_kind);
    std::swap(m_title, copy.m_title);
    std::swap(m_instructions, copy.m_instructions);
    std::swap(m_fieldNames, copy.m_fieldNames);
    std::swap(m_fields, copy.m_fields);
    std::swap(m_index, copy.m_index);
    return *this;
}

XMPPDataForm::~XMPPDataForm()
{
    qDeleteAll(m_fields);
}

void XMPPDataForm::addField(Field* field)
{
    if (!field)
        return;
    m_fieldNames.append(field->var());
    // The position is taken before the append, so it is the new field's slot: adding to a form of
    // 3 fields stores 3.
    m_index.insert(field->var(), int(m_fields.size()));
    m_fields.append(field);
}

XMPPDataForm::Field* XMPPDataForm::field(const QString& var) const
{
    const auto it = m_index.constFind(var);
    if (it == m_index.cend() || *it < 0 || *it >= m_fields.size())
        return nullptr;
    return m_fields.at(*it);
}

void XMPPDataReport::addReportedField(const QString& var, const QString& label)
{
    m_columns.append(var);
    // A column is always listed, but only a non-empty label is stored, so labels() may lack a
    // column's var.
    if (!label.isEmpty())
        m_labels.insert(var, label);
}
