// User search against a scripted raw peer: the requests on the wire, answers delivered with
// the tag they were asked with (also out of order), refused answers that leave the request
// pending, error replies and answers of the wrong kind.

#include "ScriptedSession.h"
#include "support/TestEnv.h"

#include "xmpp/XMPPClient.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Address the client sends search requests to; the scripted answers claim to come from it.
const XMPPJid service(QStringLiteral("search.localhost"));

// Something sent after `bytes`, answered once the client has read both.
bool handled(Session& s, const QByteArray& bytes)
{
    // A presence probe is appended after bytes. The client answers the probe with its presence
    // carrying a vcard update. Since the stream is read in order, seeing that reply means the
    // earlier bytes were processed too.
    s.peer.send(bytes + "<presence type='probe' from='localhost'/>");
    return s.peer.waitFor("<presence><x xmlns=\"vcard-temp:x:update\"");
}

QByteArray lastIqId(const ScriptedXmppPeer& peer)
{
    // Id attribute of the last iq the peer received, which is the request just sent, so the
    // scripted answer can echo it.
    return peer.lastAttribute("iq", "id").toUtf8();
}

XMPPDataForm searchForm(const QString& text)
{
    // Builds a form like the service's own: a hidden FORM_TYPE of jabber:iq:search and a
    // single-line search field holding text.
    XMPPDataForm form(XMPPDataForm::DataForm);
    form.addField(new XMPPDataForm::Field(XMPPDataForm::Hidden, QStringLiteral("FORM_TYPE"), QString()));
    form.field(QStringLiteral("FORM_TYPE"))->setValue(QStringLiteral("jabber:iq:search"));
    form.addField(
        new XMPPDataForm::Field(XMPPDataForm::TextSingle, QStringLiteral("search"), QStringLiteral("Search")));
    form.field(QStringLiteral("search"))->setValue(text);
    return form;
}

QByteArray resultFor(const QByteArray& id, const QByteArray& name)
{
    // A report with columns jid and Name and one item. For example, resultFor(id, "ann") gives jid
    // ann@localhost and Name ann.
    return "<iq type='result' id='" + id
        + "' from='search.localhost'><query xmlns='jabber:iq:search'><x xmlns='jabber:x:data' type='result'>"
          "<reported><field var='jid'/><field var='Name'/></reported><item><field var='jid'><value>"
        + name + "@localhost</value></field><field var='Name'><value>" + name
        + "</value></field></item></x></query></iq>";
}

}

class TestXmppSearchClient : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void formThenReport();
    void answersInReverseOrder();
    void refusedAnswerStaysPending();
    void failures_data();
    void failures();
    void wrongPayloadEndsSession();

private:
    mjtest::TestCa m_ca;
};

void TestXmppSearchClient::initTestCase()
{
    // An empty return means the CA was created.
    QCOMPARE(m_ca.create(QDir::temp().filePath(QStringLiteral("xmpp-search-ca"))), QString());
}

void TestXmppSearchClient::formThenReport()
{
    // Each test has its own Session, whose scripted peer plays the server.
    Session s(m_ca);
    QSignalSpy forms(&s.client, &XMPPClient::requestSearchFormResult);
    QSignalSpy reports(&s.client, &XMPPClient::searchReport);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));

    // The tag given here comes back with the form, letting the caller match answers to requests.
    s.client.requestSearchForm(service, QStringLiteral("FriendSearchWindow"));
    QVERIFY(s.peer.waitFor("type=\"get\"><query xmlns=\"jabber:iq:search\"/></iq>"));
    QVERIFY(handled(s,
        "<iq type='result' id='" + lastIqId(s.peer)
            + "' from='search.localhost'><query xmlns='jabber:iq:search'><x xmlns='jabber:x:data' type='form'>"
              "<field var='FORM_TYPE' type='hidden'><value>jabber:iq:search</value></field>"
              "<field var='search' type='text-single' label='Search'/></x></query></iq>"));
    // Checked without waiting, because handled() returns only after the client has read the
    // answer.
    QCOMPARE(forms.size(), 1);
    QCOMPARE(forms.first().at(1).toString(), QStringLiteral("FriendSearchWindow"));
    auto form = forms.first().at(0).value<XMPPDataForm>();
    QCOMPARE(form.fieldNames(), QStringList({ QStringLiteral("FORM_TYPE"), QStringLiteral("search") }));

    // The received form is edited and sent back. On the wire it becomes a submit form carrying the
    // field types and values.
    form.field(QStringLiteral("search"))->setValue(QStringLiteral("ann"));
    s.client.search(service, form, QStringLiteral("FriendSearchWindow"));
    QVERIFY(s.peer.waitFor("<query xmlns=\"jabber:iq:search\"><x xmlns=\"jabber:x:data\" type=\"submit\">"
                           "<field var=\"FORM_TYPE\" type=\"hidden\"><value>jabber:iq:search</value></field>"
                           "<field var=\"search\" type=\"text-single\"><value>ann</value></field></x></query>"));
    QVERIFY(handled(s, resultFor(lastIqId(s.peer), "ann")));
    QCOMPARE(reports.size(), 1);
    const auto report = reports.first().at(0).value<XMPPDataReport>();
    QCOMPARE(report.columns(), QStringList({ QStringLiteral("jid"), QStringLiteral("Name") }));
    QCOMPARE(report.items().size(), 1);
    QCOMPARE(report.items().first().value(QStringLiteral("jid")), QStringLiteral("ann@localhost"));
    QCOMPARE(reports.first().at(1).toString(), QStringLiteral("FriendSearchWindow"));
}

void TestXmppSearchClient::answersInReverseOrder()
{
    Session s(m_ca);
    QSignalSpy reports(&s.client, &XMPPClient::searchReport);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    // Two searches are pending at once; their ids must differ so that each answer reaches its own
    // tag.
    s.client.search(service, searchForm(QStringLiteral("a")), QStringLiteral("A"));
    QVERIFY(s.peer.waitFor("<value>a</value>"));
    const QByteArray idA = lastIqId(s.peer);
    s.client.search(service, searchForm(QStringLiteral("b")), QStringLiteral("B"));
    QVERIFY(s.peer.waitFor("<value>b</value>"));
    const QByteArray idB = lastIqId(s.peer);
    QVERIFY(idA != idB);
    // Both answers arrive in one write, B's first. Reports follow arrival order, each paired with
    // the tag of the request its id matches.
    QVERIFY(handled(s, resultFor(idB, "bob") + resultFor(idA, "ann")));
    QCOMPARE(reports.size(), 2);
    QCOMPARE(reports.at(0).at(1).toString(), QStringLiteral("B"));
    QCOMPARE(reports.at(0).at(0).value<XMPPDataReport>().items().first().value(QStringLiteral("Name")),
        QStringLiteral("bob"));
    QCOMPARE(reports.at(1).at(1).toString(), QStringLiteral("A"));
    QCOMPARE(reports.at(1).at(0).value<XMPPDataReport>().items().first().value(QStringLiteral("Name")),
        QStringLiteral("ann"));
}

void TestXmppSearchClient::refusedAnswerStaysPending()
{
    Session s(m_ca);
    QSignalSpy reports(&s.client, &XMPPClient::searchReport);
    QSignalSpy errors(&s.client, &XMPPClient::searchError);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    s.client.search(service, searchForm(QStringLiteral("a")), QStringLiteral("A"));
    QVERIFY(s.peer.waitFor("<value>a</value>"));
    const QByteArray id = lastIqId(s.peer);
    // A result whose form has type submit is not accepted as a report.
    QVERIFY(handled(s,
        "<iq type='result' id='" + id
            + "' from='search.localhost'><query xmlns='jabber:iq:search'>"
              "<x xmlns='jabber:x:data' type='submit'/></query></iq>"));
    // Answered with the stanza error; the session goes on and the request waits.
    QVERIFY(
        s.peer.received().contains("<iq id=\"" + id + "\" type=\"error\"><error type=\"cancel\"><unexpected-request"));
    QCOMPARE(s.client.state(), int(XMPPClient::ConnectedState));
    QCOMPARE(reports.size(), 0);
    QCOMPARE(errors.size(), 0);
    // Until the connection ends.
    QTest::ignoreMessage(QtWarningMsg, "Search query error");
    s.peer.dropClient();
    QTRY_COMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(0).toString(), QStringLiteral("A"));
}

void TestXmppSearchClient::failures_data()
{
    QTest::addColumn<bool>("formRequest");
    QTest::addColumn<QByteArray>("answer"); // %1 is the request's id
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("emptyReports");
    QTest::addColumn<QByteArray>("warning");
    // Error reply shared by the first two rows; %1 is replaced with the request's id in
    // failures().
    const QByteArray error
        = "<iq type='error' id='%1' from='search.localhost'><error type='cancel'><service-unavailable "
          "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>";
    QTest::addRow("form: error reply") << true << error << 1 << 0 << QByteArray("Search form query error");
    QTest::addRow("search: error reply") << false << error << 1 << 0 << QByteArray("Search query error");
    // An empty query result gives one report with no columns and no items, plus the warning, but
    // no error signal.
    QTest::addRow("search: nothing found")
        << false
        << QByteArray("<iq type='result' id='%1' from='search.localhost'><query xmlns='jabber:iq:search'/></iq>") << 0
        << 1 << QByteArray("Search query error");
}

void TestXmppSearchClient::failures()
{
    QFETCH(bool, formRequest);
    QFETCH(QByteArray, answer);
    QFETCH(int, errors);
    QFETCH(int, emptyReports);
    QFETCH(QByteArray, warning);
    Session s(m_ca);
    QSignalSpy formErrors(&s.client, &XMPPClient::requestSearchFormError);
    QSignalSpy searchErrors(&s.client, &XMPPClient::searchError);
    QSignalSpy reports(&s.client, &XMPPClient::searchReport);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    if (formRequest)
        s.client.requestSearchForm(service, QStringLiteral("T"));
    else
        s.client.search(service, searchForm(QStringLiteral("x")), QStringLiteral("T"));
    QVERIFY(s.peer.waitFor("jabber:iq:search"));
    // Each row's warning must be printed, and ignoreMessage keeps it out of the log.
    QTest::ignoreMessage(QtWarningMsg, warning.constData());
    // A copy is filled in so the fetched answer itself stays unchanged.
    QVERIFY(handled(s, QByteArray(answer).replace("%1", lastIqId(s.peer))));
    // The row's request kind decides which error signal must have fired.
    QSignalSpy& failed = formRequest ? formErrors : searchErrors;
    QCOMPARE(failed.size(), errors);
    if (errors)
        QCOMPARE(failed.first().at(0).toString(), QStringLiteral("T"));
    QCOMPARE(reports.size(), emptyReports);
    if (emptyReports) {
        QCOMPARE(reports.first().at(1).toString(), QStringLiteral("T"));
        QVERIFY(reports.first().at(0).value<XMPPDataReport>().columns().isEmpty());
        QVERIFY(reports.first().at(0).value<XMPPDataReport>().items().isEmpty());
    }
    // No row's answer ends the session.
    QCOMPARE(s.client.state(), int(XMPPClient::ConnectedState));
}

void TestXmppSearchClient::wrongPayloadEndsSession()
{
    Session s(m_ca);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    s.client.requestSearchForm(service, QStringLiteral("T"));
    QVERIFY(s.peer.waitFor("jabber:iq:search"));
    // A roster query answering a search-form request ends the stream with undefined-condition and
    // the error text checked below.
    s.peer.send("<iq type='result' id='" + lastIqId(s.peer)
        + "' from='search.localhost'><query xmlns='jabber:iq:roster'/></iq>");
    QVERIFY(s.closedWith("undefined-condition"));
    QCOMPARE(s.lastError(), QStringLiteral("stream_error, code: 19, what: Expected search query"));
}

MJ_TEST_MAIN(TestXmppSearchClient)
#include "tst_xmpp_search_client.moc"
