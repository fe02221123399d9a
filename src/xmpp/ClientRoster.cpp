/*
 * Roster requests and pushes. requestRoster and updateRosterItem each write an iq and register a
 * handler under its id. The handlers read the answer through classify. What the server sends
 * reaches listeners as rosterReset followed by one rosterUpdate per item; handlePush emits pushes
 * the same way and acknowledges them.
 */
#include "xmpp/ClientRoster.h"

#include "xmpp/Exceptions.h"
#include "xmpp/XMPPClient.h"
#include "xmpp/XmppLog.h"

namespace xmpp {

ClientRoster::ClientRoster(XMPPClient* client)
    : ClientExtension(client)
{
}

void ClientRoster::requestRoster()
{
    const QString id = nextId();
    // The iq is written before its handler is registered, following the pattern in
    // ClientExtension.
    client()->write(IqRoster(id));
    registerCallback(id, XMPPJid(), [this](const Iq* answer) { requestRosterResult(answer); });
}

void ClientRoster::updateRosterItem(const XMPPJid& jid, bool remove, const QString& name, const QString& group)
{
    const QString id = nextId();
    client()->write(IqRoster({ RosterItem(jid, remove, name, group) }, id));
    registerCallback(id, XMPPJid(), [this](const Iq* answer) { updateRosterItemResult(answer); });
}

void ClientRoster::emitRoster(const IqRoster& roster)
{
    for (const RosterItem& item : roster.items)
        emit rosterUpdate(item.jid, item.subscribeFlags, item.remove, item.name, item.group);
}

void ClientRoster::requestRosterResult(const Iq* answer)
{
    // Unexpected throws a stream error out of the handler, while Error only logs and leaves the
    // roster as it was.
    switch (classify(answer, TypeIqRoster)) {
    case Answer::Error:
        qCWarning(lcXmpp) << "Request roster error";
        return;
    case Answer::Unexpected:
        throw stream_error(StreamUndefinedCondition, QStringLiteral("Expected roster query"));
    case Answer::Expected:
        // Reset comes first so listeners drop the old entries before the full list arrives item by
        // item.
        emit rosterReset();
        // The cast relies on classify having matched TypeIqRoster.
        emitRoster(static_cast<const IqRoster&>(*answer));
        qCDebug(lcXmpp) << "Request roster ok";
        return;
    }
}

void ClientRoster::updateRosterItemResult(const Iq* answer)
{
    const Answer kind = classify(answer, TypeIq);
    if (kind == Answer::Error) {
        qCWarning(lcXmpp) << "Update roster item error";
        return;
    }
    // An update needs only an empty result, so another payload is logged but still counts as
    // success.
    if (kind == Answer::Unexpected)
        qCWarning(lcXmpp).noquote() << "Unexpected stanza type " + QString::number(answer->type())
                + " in updateRosterItemResult";
    qCDebug(lcXmpp) << "Update roster item ok";
}

void ClientRoster::handlePush(const IqRoster& iq)
{
    // A push is acted on only if it comes from the own account.
    if (!client()->isFromOwnAccount(iq.from)) {
        qCWarning(lcXmpp) << "ignoring a roster push from" << iq.from;
        return;
    }
    if (iq.typeText == QLatin1String("set")) {
        emitRoster(iq);
        // The result carries the push's id so the server can match the acknowledgement.
        Iq reply(iq.id, XMPPJid(), IqResult);
        client()->write(reply);
        qCDebug(lcXmpp) << "IqRoster";
        return;
    }
    // A push of type "get" is answered with a bad-request stanza error.
    if (iq.typeText == QLatin1String("get"))
        throw stanza_error(KindIq, ErrorModify, ConditionBadRequest, iq.id);
    // A result or an error nobody waited for: nothing to answer.
    qCDebug(lcXmpp) << "dropping a roster answer nobody waits for, id" << iq.id;
}

}
