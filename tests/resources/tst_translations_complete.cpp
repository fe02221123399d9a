// Every translatable text of the sources must be translated, and finished, in every
// language file; the language files must not keep texts the sources no longer have.
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QXmlStreamReader>

namespace {

struct Entry {
    QString context;
    QString source;
    QString comment;
    bool operator==(const Entry&) const = default;
};

size_t qHash(const Entry& e, size_t seed = 0)
{
    return ::qHash(e.context + QChar(1) + e.source + QChar(1) + e.comment, seed);
}

struct TsFile {
    QSet<Entry> all;
    QStringList problems;
    QString language;
};

TsFile readTs(const QString& path)
{
    TsFile ts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ts.problems << "cannot open " + path;
        return ts;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    bool plural = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            if (xml.isEndElement() && xml.name() == u"message") {
                ts.all.insert(entry);
            }
            continue;
        }
        const auto name = xml.name();
        if (name == u"TS") {
            ts.language = xml.attributes().value("language").toString();
        } else if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            entry = Entry { context, QString(), QString() };
            plural = xml.attributes().value("numerus") == u"yes";
        } else if (name == u"source") {
            entry.source = xml.readElementText();
        } else if (name == u"comment") {
            entry.comment = xml.readElementText();
        } else if (name == u"translation") {
            const QString type = xml.attributes().value("type").toString();
            const QString where = context + " / " + entry.source;
            if (type == u"unfinished")
                ts.problems << "unfinished: " + where;
            else if (type == u"vanished" || type == u"obsolete")
                ts.problems << "no longer in the sources: " + where;
            if (!plural && type.isEmpty()) {
                const QString text = xml.readElementText();
                if (text.isEmpty())
                    ts.problems << "empty translation: " + where;
            }
        } else if (name == u"numerusform") {
            if (xml.readElementText().isEmpty())
                ts.problems << "empty plural form: " + context + " / " + entry.source;
        }
    }
    if (xml.hasError())
        ts.problems << "xml error in " + path + ": " + xml.errorString();
    return ts;
}

}

class TestTranslationsComplete : public QObject {
    Q_OBJECT
private slots:
    void languageFile_data();
    void languageFile();
};

void TestTranslationsComplete::languageFile_data()
{
    QTest::addColumn<QString>("code");
    for (const char* code : { "en", "ja", "zh", "zh_TW" })
        QTest::addRow("%s", code) << QString::fromLatin1(code);
}

void TestTranslationsComplete::languageFile()
{
    QFETCH(QString, code);
    const QString source = mjtest::sourceDir();
    QVERIFY(!source.isEmpty());
    const QString committed = source + "/resources/translations/mahjong_" + code + ".ts";

    // What the sources ask for today.
    const QString fresh = mjtest::isolatedRoot() + "/fresh_" + code + ".ts";
    QProcess lupdate;
    lupdate.setWorkingDirectory(source);
    lupdate.start(qEnvironmentVariable("MJ_LUPDATE"),
        { "-silent", "-locations", "none", "-no-obsolete", source + "/src", "-ts", fresh });
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);

    const TsFile wanted = readTs(fresh);
    const TsFile have = readTs(committed);
    QCOMPARE(have.language, code);
    QStringList problems = have.problems;
    for (const Entry& e : wanted.all) {
        if (!have.all.contains(e))
            problems << "missing: " + e.context + " / " + e.source
                    + (e.comment.isEmpty() ? "" : " (" + e.comment + ")");
    }
    for (const Entry& e : have.all) {
        // The language name is read from the file by the language list, not through tr().
        const bool languageName = e.context == u"TranslationsManager" && e.source == u"English";
        if (!wanted.all.contains(e) && !languageName)
            problems << "not in the sources: " + e.context + " / " + e.source;
    }
    problems.sort();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

MJ_TEST_MAIN_CORE(TestTranslationsComplete)
#include "tst_translations_complete.moc"
