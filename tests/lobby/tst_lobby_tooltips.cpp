// Server-given names in the lobby's tooltips: shown as typed, never taken for markup.

#include "lobby/SelectorButton.h"
#include "lobby/TableModel.h"
#include "support/TestEnv.h"

#include <QTest>
#include <QTextDocument>

namespace {

// The text a tooltip shows: Qt renders one whose first line looks like markup as rich text.
QString shownText(const QString& toolTip)
{
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n'));
}

// A table-name store that gives every table one name.
class OneName : public QObject {
    Q_OBJECT
public:
    explicit OneName(const QString& name)
        : m_name(name)
    {
    }
    QString tableName(const TableInfo&) const { return m_name; }

signals:
    void tableNamesUpdated();

private:
    QString m_name;
};

}

class TestLobbyToolTips : public QObject {
    Q_OBJECT

private slots:
    void namesShownAsTyped_data();
    void namesShownAsTyped();
};

void TestLobbyToolTips::namesShownAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("plain") << QStringLiteral("Classic 7");
    QTest::addRow("bold tag") << QStringLiteral("<b>Bold</b> table");
    QTest::addRow("image") << QStringLiteral("<img src=\"file:///etc/passwd\">");
    QTest::addRow("ampersand and entity") << QStringLiteral("Tom & Jerry &lt;3");
    QTest::addRow("table markup") << QStringLiteral("<table><tr><td>x</td></tr></table>");
}

void TestLobbyToolTips::namesShownAsTyped()
{
    QFETCH(QString, name);
    TableModel model(nullptr);
    OneName names(name);
    model.setLocalizationDb(&names);
    TableInfo info;
    info.id = 7;
    const QString tip = model.tableToolTip(info);
    const QStringList lines = shownText(tip).split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), name);
    // The other lines stay lines.
    QVERIFY2(lines.size() >= 4, qPrintable(tip));
    if (!Qt::mightBeRichText(name))
        QVERIFY(tip.startsWith(name + QLatin1Char('\n')));

    SelectorButton button(nullptr);
    button.setText(name);
    QCOMPARE(shownText(button.toolTip()), name);
}

MJ_TEST_MAIN(TestLobbyToolTips)
#include "tst_lobby_tooltips.moc"
