#pragma once

#include "xmpp/StreamElements.h"
#include "xmpp/XMPPDataForm.h"
#include "xmpp/XMPPJid.h"
#include "xmpp/XmlElement.h"

#include <QSet>
#include <QString>

#include <memory>

class QXmlStreamWriter;

namespace xmpp {

// An iq carrying a "jabber:iq:search" query: the request for a service's fields, the
// submit of a filled-in form, or an answer read from the wire (a form, a table of matches,
// or both). Plain search elements and data forms are both read and written.
class IqSearch : public Iq {
public:
    // Asks the service for its fields (type "get").
    IqSearch(const QString& id, const XMPPJid& to);
    // Submits the form (type "set"); takes ownership.
    IqSearch(const QString& id, const XMPPJid& to, XMPPDataForm* form);
    // Read from a received query. A malformed answer throws stanza_error (iq, cancel,
    // unexpected-request) with the id of the iq being read.
    static std::unique_ptr<IqSearch> read(const XmlElement& query);

    int type() const override { return TypeIqSearch; }

    void writePayload(QXmlStreamWriter& xml) const;

    const XMPPDataForm* form() const { return m_form.get(); }
    const XMPPDataReport* report() const { return m_report.get(); }

    // The parts of a data form ("jabber:x:data" element x).
    static void readForm(const XmlElement& x, XMPPDataForm& form, const QString& iqId);
    static std::unique_ptr<XMPPDataForm::Field> readField(const XmlElement& field, const QString& iqId);
    static void readReport(const XmlElement& x, XMPPDataReport& report, const QString& iqId);
    static void writeSubmit(QXmlStreamWriter& xml, const XMPPDataForm& form);

    // The plain search elements.
    static void readLegacyFields(const XmlElement& query, XMPPDataForm& form);
    static void readLegacyItems(const XmlElement& query, XMPPDataReport& report, const QString& iqId);

private:
    IqSearch() = default;

    std::unique_ptr<XMPPDataForm> m_form;
    std::unique_ptr<XMPPDataReport> m_report;
};

}
