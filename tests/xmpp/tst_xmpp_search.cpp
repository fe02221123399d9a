// User search payloads: data forms and reports read from answers (types, values, options,
// reported columns), the plain search elements, and what a request and a submit write.

#include "support/TestEnv.h"
#include "xmpp/Exceptions.h"
#include "xmpp/IqSearch.h"
#include "xmpp/StreamWriter.h"
#include "xmpp/XmppTestUtil.h"

#include <QBuffer>
#include <QTest>

using namespace xmpp;

namespace {

// Wraps the query in a result iq from search.localhost with the given id, which defaults to "s7".
// It then reads that iq back as an IqSearch through the shared reader, so each test starts from
// the parsed stanza.
std::unique_ptr<IqSearch> answer(const QByteArray& query, const QByteArray& id = "s7")
{
    return xmpptest::readAs<IqSearch>("<iq type='result' id='" + id + "' from='search.localhost'>" + query + "</iq>");
}

// Puts the content inside a jabber:x:data x element whose type attribute is the given text, all
// within a jabber:iq:search query. Passing "form" or "result" chooses between a fillable form and
// a result table.
std::unique_ptr<IqSearch> dataForm(const QByteArray& type, const QByteArray& content)
{
    return answer(
        "<query xmlns='jabber:iq:search'><x xmlns='jabber:x:data' type='" + type + "'>" + content + "</x></query>");
}

// Every field as "var:type:value(s):label", values of lists joined by ",".
QString fieldsText(const XMPPDataForm& form)
{
    QStringList out;
    for (const XMPPDataForm::Field* f : form.fields()) {
        QString value;
        // Each case prints the field's value the way its type stores it, so one expected string
        // can check both the type a field was given and the value it kept.
        switch (f->type()) {
        case XMPPDataForm::Boolean:
            value = f->boolValue() ? QStringLiteral("true") : QStringLiteral("false");
            break;
        case XMPPDataForm::JidSingle:
            // A jid-single field without a value prints "null" rather than nothing, so an absent
            // address reads differently from an empty one.
            value = f->jidValue().isNull() ? QStringLiteral("null") : f->jidValue().toString();
            break;
        case XMPPDataForm::JidMulti: {
            QStringList jids;
            for (const XMPPJid& j : f->jidListValue())
                jids << j.toString();
            value = jids.join(QLatin1Char(','));
            break;
        }
        case XMPPDataForm::ListMulti:
        case XMPPDataForm::TextMulti:
            // The brackets make an empty list read "[]", so it can't be mistaken for a single
            // empty value; jid-multi lists are printed without brackets.
            value = QLatin1Char('[') + f->textListValue().join(QLatin1Char(',')) + QLatin1Char(']');
            break;
        // Text-single, list-single, fixed, hidden and text-private all end here and print their
        // single text value.
        default:
            value = f->textValue();
        }
        // A field without var, such as a fixed one, starts with the colon, as in ":fixed:Note:".
        out << f->var() + QLatin1Char(':') + f->typeName() + QLatin1Char(':') + value + QLatin1Char(':') + f->label();
    }
    // Fields keep form order, joined by "|"; fieldDetails uses section on that separator to pick
    // out the second field.
    return out.join(QLatin1Char('|'));
}

// Prints the columns in report order, each labelled one as "var=label", then one space, then each
// row as mapText joined by ";". For example, a jid column labelled JID with one row gives "jid=JID
// {jid=a@l}". With no columns the text begins with the space; with no rows it ends with it.
QString reportText(const XMPPDataReport& report)
{
    QStringList columns;
    for (const QString& c : report.columns())
        columns << (report.labels().contains(c) ? c + QLatin1Char('=') + report.labels().value(c) : c);
    QStringList rows;
    for (const auto& row : report.items())
        rows << xmpptest::mapText(row);
    return columns.join(QLatin1Char(',')) + QLatin1Char(' ') + rows.join(QLatin1Char(';'));
}

// The refusal a malformed answer raises: kind iq, cancel, unexpected-request, the iq's id.
bool refusedWithId(const QByteArray& xml, const QString& id)
{
    try {
        xmpptest::readOne(xml);
    } catch (const stanza_error& e) {
        return e.kind() == KindIq && e.type() == ErrorCancel && e.condition() == ConditionUnexpectedRequest
            && e.id() == id;
    }
    return false;
}

}

// Each slot is run by QTest; a slot ending in _data supplies the rows for the slot of the same
// name.
class TestXmppSearch : public QObject {
    Q_OBJECT

private slots:
    void readFields_data();
    void readFields();
    void fieldDetails();
    void refusals_data();
    void refusals();
    void reportColumns_data();
    void reportColumns();
    void submit_data();
    void submit();
    void copiesAreDeep();
    void duplicateVar();
    void plainForm();
    void plainItems_data();
    void plainItems();
    void writeRequest();
    void parserReadsOnAfterRefusal();
};

void TestXmppSearch::readFields_data()
{
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<QString>("expected");
    // With no type attribute a field is read as text-multi, and every value is kept.
    QTest::addRow("no type: text-multi with every value")
        << QByteArray("<field var='a' label='A'><value>x</value><value>y</value></field>")
        << QStringLiteral("a:text-multi:[x,y]:A");
    // A type the reader doesn't recognise falls back to text-multi, just like a missing type.
    QTest::addRow("unknown type: text-multi")
        << QByteArray("<field var='a' type='text-singles'><value>x</value></field>")
        << QStringLiteral("a:text-multi:[x]:");
    // A boolean value is read as a number: any non-zero number is true, so "1" and "7" both read
    // true. Text such as "true" isn't a number and so reads false.
    QTest::addRow("boolean 1") << QByteArray("<field var='b' type='boolean'><value>1</value></field>")
                               << QStringLiteral("b:boolean:true:");
    QTest::addRow("boolean 7") << QByteArray("<field var='b' type='boolean'><value>7</value></field>")
                               << QStringLiteral("b:boolean:true:");
    QTest::addRow("boolean 'true' is no number")
        << QByteArray("<field var='b' type='boolean'><value>true</value></field>")
        << QStringLiteral("b:boolean:false:");
    QTest::addRow("boolean without value")
        << QByteArray("<field var='b' type='boolean'/>") << QStringLiteral("b:boolean:false:");
    // Single-valued types keep the first value and drop the later ones.
    QTest::addRow("text-single keeps the first value")
        << QByteArray("<field var='t' type='text-single'><value>one</value><value>two</value></field>")
        << QStringLiteral("t:text-single:one:");
    QTest::addRow("jid-single") << QByteArray("<field var='j' type='jid-single'><value>a@b/c</value></field>")
                                << QStringLiteral("j:jid-single:a@b/c:");
    QTest::addRow("jid-single without value")
        << QByteArray("<field var='j' type='jid-single'/>") << QStringLiteral("j:jid-single:null:");
    QTest::addRow("jid-multi") << QByteArray(
        "<field var='j' type='jid-multi'><value>a@b</value><value>c@d</value></field>")
                               << QStringLiteral("j:jid-multi:a@b,c@d:");
    // Options are not values. The values x and z are both kept, even though z matches no option.
    QTest::addRow("list-multi") << QByteArray(
        "<field var='l' type='list-multi'><option label='X'><value>x</value></option>"
        "<value>x</value><value>z</value></field>")
                                << QStringLiteral("l:list-multi:[x,z]:");
    QTest::addRow("fixed, hidden, private")
        << QByteArray("<field type='fixed'><value>Note</value></field>"
                      "<field var='h' type='hidden'><value>k</value></field>"
                      "<field var='p' type='text-private'><value>pw</value></field>")
        << QStringLiteral(":fixed:Note:|h:hidden:k:|p:text-private:pw:");
    // Only fields in the jabber:x:data namespace are read; the urn:other field is skipped without
    // error.
    QTest::addRow("field of another namespace is not read")
        << QByteArray("<field xmlns='urn:other' var='o'/><field var='a' type='text-single'/>")
        << QStringLiteral("a:text-single::");
}

void TestXmppSearch::readFields()
{
    QFETCH(QByteArray, fields);
    QFETCH(QString, expected);
    const auto iq = dataForm("form", fields);
    QVERIFY(iq);
    QVERIFY(iq->form());
    // An x element in a search answer gives kind DataForm; plain search elements give Plain, as
    // plainForm shows.
    QCOMPARE(iq->form()->kind(), int(XMPPDataForm::DataForm));
    // A form-typed answer carries no report; only a result-typed one does.
    QVERIFY(!iq->report());
    QCOMPARE(fieldsText(*iq->form()), expected);
}

void TestXmppSearch::fieldDetails()
{
    // The expected warning has to be registered before the parse that logs it, or QTest counts it
    // as unexpected output.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("skipping a form value of field \"j\"")));
    const auto iq = dataForm("form",
        "<title>Find</title><instructions>Fill in</instructions>"
        "<field var='s' type='list-single' label='Kind'><desc>Pick one</desc><required/>"
        "<option label='People'><value>p</value></option><option label='Rooms'><value>r</value></option></field>"
        "<field var='j' type='jid-multi'><value>"
            + QByteArray(1030, 'n') + "@localhost</value><value>ok@localhost</value></field>");
    QVERIFY(iq);
    const XMPPDataForm& form = *iq->form();
    QCOMPARE(form.title(), QStringLiteral("Find"));
    QCOMPARE(form.instructions(), QStringLiteral("Fill in"));
    // Field names come in document order.
    QCOMPARE(form.fieldNames(), QStringList({ QStringLiteral("s"), QStringLiteral("j") }));
    const XMPPDataForm::Field* s = form.field(QStringLiteral("s"));
    QVERIFY(s);
    QCOMPARE(s->desc(), QStringLiteral("Pick one"));
    QVERIFY(s->required());
    QCOMPARE(s->options().size(), 2);
    // Each option is a pair: the label first, the value second.
    QCOMPARE(s->options().at(1).first, QStringLiteral("Rooms"));
    QCOMPARE(s->options().at(1).second, QStringLiteral("r"));
    QVERIFY(!form.field(QStringLiteral("j"))->required());
    // The over-long address is dropped, the good one kept.
    QCOMPARE(fieldsText(form).section(QLatin1Char('|'), 1), QStringLiteral("j:jid-multi:ok@localhost:"));
}

void TestXmppSearch::refusals_data()
{
    QTest::addColumn<QByteArray>("query");
    // The prefix stops inside the type attribute, so each row completes it with its own type.
    const QByteArray x = "<query xmlns='jabber:iq:search'><x xmlns='jabber:x:data' type='";
    QTest::addRow("option without label") << x
            + "form'><field var='s' type='list-single'><option><value>a</value></option>"
              "</field></x></query>";
    QTest::addRow("option without value")
        << x + "form'><field var='s' type='list-multi'><option label='A'/></field></x></query>";
    // An answer may not carry a form of type submit; a form with no type is refused too.
    QTest::addRow("data form of type submit") << x + "submit'/></query>";
    QTest::addRow("data form without type")
        << QByteArray("<query xmlns='jabber:iq:search'><x xmlns='jabber:x:data'/></query>");
    QTest::addRow("reported field without var") << x + "result'><reported><field label='L'/></reported></x></query>";
    QTest::addRow("item field without var") << x + "result'><item><field><value>v</value></field></item></x></query>";
    // A plain result item must have a jid attribute.
    QTest::addRow("plain item without jid")
        << QByteArray("<query xmlns='jabber:iq:search'><item><nick>n</nick></item></query>");
}

void TestXmppSearch::refusals()
{
    QFETCH(QByteArray, query);
    // The refusal must carry the id of the iq it answers, here q42.
    QVERIFY(refusedWithId("<iq type='result' id='q42'>" + query + "</iq>", QStringLiteral("q42")));
}

void TestXmppSearch::reportColumns_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    // Reported fields become columns in their declared order. An item field that isn't declared
    // adds an unlabelled column after them, so email comes last.
    QTest::addRow("unlisted field adds an unlabelled column")
        << QByteArray("<reported><field var='jid' label='JID'/><field var='nick' label='Nick'/></reported>"
                      "<item><field var='jid'><value>a@l</value></field><field var='nick'><value>A</value></field>"
                      "<field var='email'><value>a@mail</value></field></item>")
        << QStringLiteral("jid=JID,nick=Nick,email {email=a@mail,jid=a@l,nick=A}");
    // In a result row only the first value of a field is kept.
    QTest::addRow("first of two values") << QByteArray(
        "<item><field var='jid'><value>a@l</value><value>b@l</value></field></item>")
                                         << QStringLiteral("jid {jid=a@l}");
    // An empty value still puts the field into its row, but adds no column.
    QTest::addRow("empty value: in the row, no column")
        << QByteArray("<item><field var='jid'><value>a@l</value></field><field var='Name'><value/></field></item>")
        << QStringLiteral("jid {Name=,jid=a@l}");
    // A field with no value is left out of its row entirely. An empty item still gives an empty
    // row "{}", and with nothing reported the text starts with the space.
    QTest::addRow("field without value, empty item")
        << QByteArray("<item><field var='jid'/></item><item/>") << QStringLiteral(" {};{}");
    // A reported section with no items gives its columns and no rows, so the text ends with the
    // space.
    QTest::addRow("nothing found") << QByteArray("<reported><field var='jid'/></reported>") << QStringLiteral("jid ");
}

void TestXmppSearch::reportColumns()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    const auto iq = dataForm("result", "<title>Results</title>" + content);
    QVERIFY(iq);
    QVERIFY(iq->form());
    QCOMPARE(iq->form()->title(), QStringLiteral("Results"));
    // The fields of the result table are not fields of the form.
    QCOMPARE(iq->form()->fields().size(), 0);
    QVERIFY(iq->report());
    QCOMPARE(reportText(*iq->report()), expected);
}

void TestXmppSearch::submit_data()
{
    // Each row holds a form as read from an answer, and the fields its submit writes inside the x
    // element.
    QTest::addColumn<QByteArray>("fields"); // as read from a form
    QTest::addColumn<QByteArray>("submitted");
    // The fixed field is not written, and neither are the text-single and jid-single fields that
    // have no value. The hidden field is still written, with an empty value.
    QTest::addRow("only the hidden field, with an empty value")
        << QByteArray("<field type='fixed'><value>Note</value></field><field var='t' type='text-single'/>"
                      "<field var='h' type='hidden'/><field var='j' type='jid-single'/>")
        << QByteArray("<field var=\"h\" type=\"hidden\"><value></value></field>");
    // Booleans are always written, as 0 or 1. "true" was read as false, so it goes back out as 0.
    QTest::addRow("booleans always") << QByteArray("<field var='b' type='boolean'><value>true</value></field>"
                                                   "<field var='c' type='boolean'><value>1</value></field>")
                                     << QByteArray("<field var=\"b\" type=\"boolean\"><value>0</value></field>"
                                                   "<field var=\"c\" type=\"boolean\"><value>1</value></field>");
    // Multi-valued fields write one value element per entry, and an empty list writes nothing at
    // all.
    QTest::addRow("lists value by value, empty lists not")
        << QByteArray("<field var='m' type='text-multi'><value>a</value><value>b</value></field>"
                      "<field var='e' type='list-multi'/><field var='j' type='jid-multi'><value>x@l</value></field>")
        << QByteArray("<field var=\"m\" type=\"text-multi\"><value>a</value><value>b</value></field>"
                      "<field var=\"j\" type=\"jid-multi\"><value>x@l</value></field>");
    // Only var, type and the values are written: the label, required flag, desc and options are
    // left out.
    QTest::addRow("labels, options and flags stay behind")
        << QByteArray("<field var='s' type='list-single' label='L'><required/><desc>D</desc>"
                      "<option label='A'><value>a</value></option><value>a</value></field>")
        << QByteArray("<field var=\"s\" type=\"list-single\"><value>a</value></field>");
}

void TestXmppSearch::submit()
{
    QFETCH(QByteArray, fields);
    QFETCH(QByteArray, submitted);
    const auto read = dataForm("form", fields);
    QVERIFY(read);
    // Giving a form to the constructor makes the iq a set whose x element has type submit, as the
    // expected text shows.
    const IqSearch iq(
        QStringLiteral("9"), XMPPJid(QStringLiteral("search.localhost")), new XMPPDataForm(*read->form()));
    QCOMPARE(xmpptest::writtenIq(iq),
        "<iq to=\"search.localhost\" id=\"9\" type=\"set\"><query xmlns=\"jabber:iq:search\">"
        "<x xmlns=\"jabber:x:data\" type=\"submit\">"
            + submitted + "</x></query></iq>");
}

// Copy construction and assignment both duplicate the fields, so a value set on one form leaves
// the others unchanged. The pointer check on the last line confirms that the Field objects are
// distinct.
void TestXmppSearch::copiesAreDeep()
{
    XMPPDataForm form(XMPPDataForm::DataForm);
    form.addField(
        new XMPPDataForm::Field(XMPPDataForm::TextSingle, QStringLiteral("search"), QStringLiteral("Search")));
    form.field(QStringLiteral("search"))->setValue(QStringLiteral("alice"));
    XMPPDataForm copy(form);
    copy.field(QStringLiteral("search"))->setValue(QStringLiteral("bob"));
    XMPPDataForm assigned;
    assigned = copy;
    assigned.field(QStringLiteral("search"))->setValue(QStringLiteral("carol"));
    QCOMPARE(form.field(QStringLiteral("search"))->textValue(), QStringLiteral("alice"));
    QCOMPARE(copy.field(QStringLiteral("search"))->textValue(), QStringLiteral("bob"));
    QCOMPARE(assigned.field(QStringLiteral("search"))->textValue(), QStringLiteral("carol"));
    QCOMPARE(assigned.kind(), int(XMPPDataForm::DataForm));
    QVERIFY(assigned.fields().first() != copy.fields().first());
}

// A second field with the same var is still added, so both stay in the form; looking the var up
// returns the one added last.
void TestXmppSearch::duplicateVar()
{
    XMPPDataForm form(XMPPDataForm::DataForm);
    form.addField(new XMPPDataForm::Field(XMPPDataForm::TextSingle, QStringLiteral("a"), QStringLiteral("first")));
    form.addField(new XMPPDataForm::Field(XMPPDataForm::TextSingle, QStringLiteral("a"), QStringLiteral("second")));
    QCOMPARE(form.fieldNames(), QStringList({ QStringLiteral("a"), QStringLiteral("a") }));
    QCOMPARE(form.fields().size(), 2);
    QCOMPARE(form.field(QStringLiteral("a"))->label(), QStringLiteral("second"));
}

// Plain search elements turn into text-single fields with fixed labels.
void TestXmppSearch::plainForm()
{
    const auto iq = answer("<query xmlns='jabber:iq:search'><instructions>Who?</instructions><email>x</email>"
                           "<nick/></query>");
    QVERIFY(iq);
    QVERIFY(iq->form());
    QVERIFY(!iq->report());
    QCOMPARE(iq->form()->kind(), int(XMPPDataForm::Plain));
    QCOMPARE(iq->form()->instructions(), QStringLiteral("Who?"));
    // Fixed order, the element's text not read.
    QCOMPARE(fieldsText(*iq->form()), QStringLiteral("nick:text-single::Nickname|email:text-single::Email address"));

    // Only nick is given a value, so email, being empty, is not written. A plain form is written
    // as bare elements without an x wrapper, and the & is escaped.
    XMPPDataForm filled(*iq->form());
    filled.field(QStringLiteral("nick"))->setValue(QStringLiteral("Ann & Bo"));
    const IqSearch submit(QStringLiteral("3"), XMPPJid(QStringLiteral("search.localhost")), new XMPPDataForm(filled));
    QCOMPARE(xmpptest::writtenIq(submit),
        QByteArray("<iq to=\"search.localhost\" id=\"3\" type=\"set\"><query xmlns=\"jabber:iq:search\">"
                   "<nick>Ann &amp; Bo</nick></query></iq>"));
}

void TestXmppSearch::plainItems_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("expected");
    // In a plain report, jid is always the first column. The other columns follow in the order
    // they first appear, each with a fixed label, and the second item's first adds a new column.
    QTest::addRow("columns in order of appearance")
        << QByteArray("<item jid='a@l'><nick>A</nick></item><item jid='b@l'><first>Bea</first><nick>B</nick></item>")
        << QStringLiteral("jid,nick=Nickname,first=Given name {jid=a@l,nick=A};{first=Bea,jid=b@l,nick=B}");
    // An empty element still goes into the row, but it adds no column.
    QTest::addRow("empty email: in the row, no column")
        << QByteArray("<item jid='a@l'><email/></item>") << QStringLiteral("jid {email=,jid=a@l}");
}

void TestXmppSearch::plainItems()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, expected);
    const auto iq = answer("<query xmlns='jabber:iq:search'>" + items + "</query>");
    QVERIFY(iq);
    QVERIFY(iq->report());
    QCOMPARE(iq->form()->kind(), int(XMPPDataForm::Plain));
    // A plain result still has a Plain form, but one with no fields.
    QCOMPARE(iq->form()->fields().size(), 0);
    QCOMPARE(reportText(*iq->report()), expected);
}

void TestXmppSearch::writeRequest()
{
    // Without a form the iq is a get carrying an empty query.
    QCOMPARE(xmpptest::writtenIq(IqSearch(QStringLiteral("2"), XMPPJid(QStringLiteral("search.localhost")))),
        QByteArray("<iq to=\"search.localhost\" id=\"2\" type=\"get\"><query xmlns=\"jabber:iq:search\"/></iq>"));
    // A set without a form writes no query.
    QCOMPARE(xmpptest::writtenIq(IqSearch(QStringLiteral("4"), XMPPJid(QStringLiteral("search.localhost")), nullptr)),
        QByteArray("<iq to=\"search.localhost\" id=\"4\" type=\"set\"/>"));
}

// Checks that when one stanza is refused, the parser still goes on to the stanza after it.
void TestXmppSearch::parserReadsOnAfterRefusal()
{
    StreamParser parser;
    // The stream header has to be read before any stanza can be.
    parser.addData(xmpptest::serverHeader());
    parser.addData("<iq type='result' id='bad'><query xmlns='jabber:iq:search'><item/></query></iq>"
                   "<iq type='result' id='good'><query xmlns='jabber:iq:search'><nick/></query></iq>");
    // The first iq has an item without a jid, so the first parse throws and the second parse
    // reaches the good iq.
    QVERIFY_THROWS_EXCEPTION(stanza_error, parser.parse());
    QCOMPARE(parser.parse(), int(StreamParser::ElementReady));
    const auto element = parser.takeElement();
    QVERIFY(element);
    QCOMPARE(static_cast<const Stanza&>(*element).id, QStringLiteral("good"));
}

MJ_TEST_MAIN(TestXmppSearch)
#include "tst_xmpp_search.moc"
