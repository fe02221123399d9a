/*
 * User search against a service's search component. Each request writes an iq and registers a
 * handler, which captures the caller's tag and sends it back with the matching signal. Error
 * answers and missing payloads become the error signals. A payload of the wrong type throws a
 * stream error.
 */
#include "xmpp/ClientSearch.h"

#include "xmpp/Exceptions.h"
#include "xmpp/IqSearch.h"
#include "xmpp/XMPPClient.h"
#include "xmpp/XmppLog.h"

namespace xmpp {

ClientSearch::ClientSearch(XMPPClient* client)
    : ClientExtension(client)
{
}

void ClientSearch::requestSearchForm(const XMPPJid& service, const QString& requestTag)
{
    const QString id = nextId();
    client()->write(IqSearch(id, service));
    // requestTag is captured by value, so it is still there when the handler runs after this call
    // has returned.
    registerCallback(id, service, [this, requestTag](const Iq* answer) { searchFormResult(answer, requestTag); });
}

void ClientSearch::search(const XMPPJid& service, const XMPPDataForm& form, const QString& requestTag)
{
    const QString id = nextId();
    client()->write(IqSearch(id, service, new XMPPDataForm(form)));
    registerCallback(id, service, [this, requestTag](const Iq* answer) { searchResult(answer, requestTag); });
}

void ClientSearch::searchFormResult(const Iq* answer, const QString& requestTag)
{
    switch (classify(answer, TypeIqSearch)) {
    case Answer::Unexpected:
        throw stream_error(StreamUndefinedCondition, QStringLiteral("Expected search query"));
    case Answer::Expected:
        // An expected search answer without a form still ends at requestSearchFormError below.
        if (const XMPPDataForm* form = static_cast<const IqSearch*>(answer)->form()) {
            emit requestSearchFormResult(*form, requestTag);
            qCDebug(lcXmpp) << "Search form query ok";
            return;
        }
        break;
    case Answer::Error:
        break;
    }
    emit requestSearchFormError(requestTag);
    qCWarning(lcXmpp) << "Search form query error";
}

void ClientSearch::searchResult(const Iq* answer, const QString& requestTag)
{
    switch (classify(answer, TypeIqSearch)) {
    case Answer::Unexpected:
        throw stream_error(StreamUndefinedCondition, QStringLiteral("Expected search query"));
    case Answer::Expected:
        if (const XMPPDataReport* report = static_cast<const IqSearch*>(answer)->report()) {
            emit searchReport(*report, requestTag);
            qCDebug(lcXmpp) << "Search query ok";
        } else {
            // Neither items nor a result form: nothing found.
            emit searchReport(XMPPDataReport(), requestTag);
            qCWarning(lcXmpp) << "Search query error";
        }
        return;
    case Answer::Error:
        break;
    }
    emit searchError(requestTag);
    qCWarning(lcXmpp) << "Search query error";
}

}
