#pragma once

// The two shapes a search service exchanges: the form it accepts (fields with types, labels
// and values) and the table of matches it answers with.

#include "xmpp/XMPPJid.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

#include <variant>

class XMPPDataForm {
public:
    enum FieldType {
        Boolean = 0,
        Fixed = 1,
        Hidden = 2,
        JidSingle = 3,
        JidMulti = 4,
        ListSingle = 5,
        ListMulti = 6,
        TextSingle = 7,
        TextMulti = 8,
        TextPrivate = 9,
    };

    // Kind 0: the plain search elements; 1: a data form.
    enum Kind { Plain = 0, DataForm = 1 };

    class Field {
    public:
        using Option = QPair<QString, QString>; // (label, value)
        using Value = std::variant<bool, QString, XMPPJid, QList<XMPPJid>, QStringList>;

        Field(int type, const QString& var, const QString& label, const QList<Option>& options = {});

        // The value must be of the kind the type prescribes; another kind is a programming
        // error (asserted) and is dropped.
        void setValue(bool value);
        void setValue(const QString& value);
        void setValue(const XMPPJid& value);
        void setValue(const QList<XMPPJid>& value);
        void setValue(const QStringList& value);

        int type() const { return m_type; }
        QString var() const { return m_var; }
        QString label() const { return m_label; }
        QString desc() const { return m_desc; }
        void setDesc(const QString& desc) { m_desc = desc; }
        bool required() const { return m_required; }
        void setRequired(bool required) { m_required = required; }
        const QList<Option>& options() const { return m_options; }
        const Value& value() const { return m_value; }

        bool boolValue() const;
        QString textValue() const;
        XMPPJid jidValue() const;
        QList<XMPPJid> jidListValue() const;
        QStringList textListValue() const;

        // The type's wire text ("boolean", "text-single", ...).
        QString typeName() const;
        static QString typeName(int type);
        // The type of a wire text; anything unknown (or absent) is text-multi.
        static int typeFromName(const QString& name);

    private:
        template <class T> void assign(const T& value);

        int m_type;
        QString m_var;
        QString m_label;
        QString m_desc;
        bool m_required = false;
        Value m_value;
        QList<Option> m_options;
    };

    explicit XMPPDataForm(int kind = Plain);
    XMPPDataForm(const XMPPDataForm& other);
    XMPPDataForm& operator=(const XMPPDataForm& other);
    ~XMPPDataForm();

    // Takes ownership. A second field with the same var is kept and takes over the index.
    void addField(Field* field);

    int kind() const { return m_kind; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString instructions() const { return m_instructions; }
    void setInstructions(const QString& instructions) { m_instructions = instructions; }
    const QStringList& fieldNames() const { return m_fieldNames; }
    const QList<Field*>& fields() const { return m_fields; }
    const QMap<QString, int>& index() const { return m_index; }
    // The field the index names for var; null when there is none.
    Field* field(const QString& var) const;

private:
    int m_kind;
    QString m_title;
    QString m_instructions;
    QStringList m_fieldNames;
    QList<Field*> m_fields;
    QMap<QString, int> m_index;
};

// A search's table of matches: the columns (vars) in order of appearance, their labels, and
// one map var → text per match. Empty when nothing was found.
class XMPPDataReport {
public:
    // No duplicate check: the readers keep track of the columns they added.
    void addReportedField(const QString& var, const QString& label);
    void addItem(const QMap<QString, QString>& row) { m_items.append(row); }

    const QStringList& columns() const { return m_columns; }
    const QMap<QString, QString>& labels() const { return m_labels; }
    const QList<QMap<QString, QString>>& items() const { return m_items; }

private:
    QStringList m_columns;
    QMap<QString, QString> m_labels;
    QList<QMap<QString, QString>> m_items;
};

Q_DECLARE_METATYPE(XMPPDataForm)
Q_DECLARE_METATYPE(XMPPDataReport)
