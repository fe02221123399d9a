#pragma once

#include "xmpp/ClientExtension.h"
#include "xmpp/XMPPDataForm.h"
#include "xmpp/XMPPJid.h"

#include <QObject>
#include <QString>

namespace xmpp {

// User search: asks a service for its fields and submits a filled-in form. It keeps nothing
// between requests; the caller tells answers apart by the tag it gave the request.
class ClientSearch : public QObject, public ClientExtension {
    Q_OBJECT

public:
    explicit ClientSearch(XMPPClient* client);

    void requestSearchForm(const XMPPJid& service, const QString& requestTag);
    void search(const XMPPJid& service, const XMPPDataForm& form, const QString& requestTag);

signals:
    void requestSearchFormResult(XMPPDataForm searchFields, QString requestTag);
    void requestSearchFormError(QString requestTag);
    void searchReport(XMPPDataReport searchReport, QString requestTag);
    void searchError(QString requestTag);

private:
    void searchFormResult(const Iq* answer, const QString& requestTag);
    void searchResult(const Iq* answer, const QString& requestTag);
};

}
