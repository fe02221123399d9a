// Every translatable text of the sources must be translated, and finished, in every
// language file; the language files must not keep texts the sources no longer have; and no
// text may reach translate() in a way lupdate does not collect.
#include "support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {

// Checks translation coverage by running lupdate over the sources into a fresh language file. Its
// messages, keyed by context, source text and comment, are then compared in both directions with
// the committed file, and readTs also reports unfinished, vanished, obsolete and empty
// translations. A second check reads every source file as plain text: forwardingHelpers finds
// functions that pass a const char* parameter on as the text of translate() or tr(), and
// uncollectedTexts reports each call of such a helper whose argument in that position is a string
// literal, splitting arguments with callArguments. Both scans use regular expressions and bracket
// counting, and uncollectedTexts_data fixes their behaviour on small samples.
struct Entry {
    QString context;
    QString source;
    // The message's comment element; two messages that differ only in it are separate entries.
    QString comment;
    // Defaulted equality over all three fields, needed together with qHash for QSet<Entry>.
    bool operator==(const Entry&) const = default;
};

// Hashes the three fields joined by QChar(1), so the field boundaries count: context "ab" with
// source "c" and context "a" with source "bc" hash different strings. Equal entries give equal
// hashes, as QSet requires.
size_t qHash(const Entry& e, size_t seed = 0)
{
    return ::qHash(e.context + QChar(1) + e.source + QChar(1) + e.comment, seed);
}

struct TsFile {
    // Every message seen, finished or not, so a message with an unfinished translation is reported
    // once as unfinished and not also as missing.
    QSet<Entry> all;
    QStringList problems;
    // The language attribute of the TS element, which languageFile compares with the expected
    // code.
    QString language;
};

TsFile readTs(const QString& path)
{
    TsFile ts;
    QFile file(path);
    // An unreadable file yields no entries plus one problem, so languageFile then also lists every
    // wanted message as missing.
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
            // A message is stored when its end tag is reached, by which time its source and
            // comment have been read.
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
            // Reset for each message, so a comment from the previous message does not carry over;
            // numerus="yes" marks a plural message.
            entry = Entry { context, QString(), QString() };
            plural = xml.attributes().value("numerus") == u"yes";
        } else if (name == u"source") {
            entry.source = xml.readElementText();
        } else if (name == u"comment") {
            entry.comment = xml.readElementText();
        } else if (name == u"translation") {
            const QString type = xml.attributes().value("type").toString();
            const QString where = context + " / " + entry.source;
            // Type marks are reported before any text is read, and a translation with any type is
            // not checked for emptiness.
            if (type == u"unfinished")
                ts.problems << "unfinished: " + where;
            else if (type == u"vanished" || type == u"obsolete")
                ts.problems << "no longer in the sources: " + where;
            // Only singular, untyped translations are read here. Plural ones are checked through
            // their numerusform children, which the loop reaches next because the translation's
            // text was not consumed.
            if (!plural && type.isEmpty()) {
                const QString text = xml.readElementText();
                if (text.isEmpty())
                    ts.problems << "empty translation: " + where;
            }
        } else if (name == u"numerusform") {
            // Each empty plural form is reported separately.
            if (xml.readElementText().isEmpty())
                ts.problems << "empty plural form: " + context + " / " + entry.source;
        }
    }
    if (xml.hasError())
        ts.problems << "xml error in " + path + ": " + xml.errorString();
    return ts;
}

// The top-level arguments of the call whose parenthesis opens at `open`.
QStringList callArguments(const QString& code, qsizetype open)
{
    // Worked: with open at the parenthesis of text(3, "%1 (x, y)") the result is 3 and "%1 (x,
    // y)", because the commas and parentheses inside the literal are copied without being split on
    // or counted.
    QStringList arguments;
    QString current;
    int depth = 0;
    for (qsizetype i = open + 1; i < code.size(); ++i) {
        const QChar c = code[i];
        // A string literal is copied whole, quotes included; a backslash skips the next character,
        // so an escaped quote does not end it.
        if (c == u'"') {
            const qsizetype from = i;
            for (++i; i < code.size() && code[i] != u'"'; ++i) {
                if (code[i] == u'\\')
                    ++i;
            }
            current += code.mid(from, i - from + 1);
            continue;
        }
        // Only a comma or a closing parenthesis at depth 0 ends an argument, and the parenthesis
        // also ends the call. If the code ends first, the unfinished last argument is dropped.
        if (depth == 0 && (c == u',' || c == u')')) {
            arguments << current.trimmed();
            current.clear();
            if (c == u')')
                break;
            continue;
        }
        // Nested brackets of any kind raise the depth, so their commas stay inside one argument.
        if (c == u'(' || c == u'[' || c == u'{')
            ++depth;
        else if (c == u')' || c == u']' || c == u'}')
            --depth;
        current += c;
    }
    return arguments;
}

struct Helper {
    QString name;
    int textArgument;
};

// Functions that hand one of their `const char*` parameters to translate() or tr() as the text.
QList<Helper> forwardingHelpers(const QString& code)
{
    QList<Helper> helpers;
    // header matches a name, then a parameter list without nested parentheses, braces or
    // semicolons, then an optional const and an opening brace. parameter is anchored only at the
    // start, so a default value after the name still matches.
    static const QRegularExpression header(QStringLiteral("(\\w+)\\s*\\(([^;{}()]*)\\)\\s*(?:const\\s*)?\\{"));
    static const QRegularExpression parameter(QStringLiteral("^const\\s+char\\s*\\*\\s*(?:const\\s+)?(\\w+)"));
    for (auto match = header.globalMatch(code); match.hasNext();) {
        const QRegularExpressionMatch function = match.next();
        qsizetype end = function.capturedEnd();
        // Counting starts just after the opening brace at depth 1 and stops one past the matching
        // closing brace.
        for (int depth = 1; end < code.size() && depth > 0; ++end) {
            if (code[end] == u'{')
                ++depth;
            else if (code[end] == u'}')
                --depth;
        }
        const QString body = code.mid(function.capturedEnd(), end - function.capturedEnd());
        // index is the parameter's position in the list, which uncollectedTexts uses as the
        // argument position at each call site.
        const QStringList parameters = function.captured(2).split(u',');
        for (int index = 0; index < parameters.size(); ++index) {
            const QRegularExpressionMatch p = parameter.match(parameters[index].trimmed());
            if (!p.hasMatch())
                continue;
            const QString name = QRegularExpression::escape(p.captured(1));
            // A parameter is forwarded when it is the second argument of translate(, after a first
            // argument with no comma or parenthesis, or the first argument of a tr( call standing
            // as a word. Worked: formText's translate("View", text) gives Helper{formText, 0}, and
            // text(int n, const char* text) gives index 1.
            const QRegularExpression forwarded(
                QStringLiteral("(?:translate\\(\\s*[^,()]+,|\\btr\\()\\s*%1\\s*[,)]").arg(name));
            if (body.contains(forwarded))
                helpers << Helper { function.captured(1), index };
        }
    }
    return helpers;
}

// Texts written as a literal in a call of a forwarding helper: lupdate only sees literals in
// tr(), translate() and the QT_*_NOOP markers, so these never reach the language files.
QStringList uncollectedTexts(const QString& code, const QString& where)
{
    QStringList found;
    for (const Helper& helper : forwardingHelpers(code)) {
        // A call is the name followed by (, not preceded by a word character, '.', '>' or ':', so
        // member calls, qualified names and longer names ending the same way are skipped. The
        // helper's own definition also matches, but the argument found there is a parameter
        // declaration, not a literal.
        const QRegularExpression call(
            QStringLiteral("(?<![\\w.>:])%1\\s*\\(").arg(QRegularExpression::escape(helper.name)));
        for (auto match = call.globalMatch(code); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            const QStringList arguments = callArguments(code, m.capturedEnd() - 1);
            // Calls with too few arguments, or with a non-literal in the text position such as
            // names[i], are not reported.
            if (helper.textArgument >= arguments.size() || !arguments[helper.textArgument].startsWith(u'"'))
                continue;
            // The line is the count of newlines before the call plus one, giving x.cpp:7 for
            // formText("Friends") in the first data row.
            const qsizetype line = code.left(m.capturedStart()).count(u'\n') + 1;
            found << QStringLiteral("%1:%2: %3(%4)")
                         .arg(where)
                         .arg(line)
                         .arg(helper.name, arguments[helper.textArgument]);
        }
    }
    return found;
}

}

class TestTranslationsComplete : public QObject {
    Q_OBJECT
private slots:
    void languageFile_data();
    void languageFile();
    void uncollectedTexts_data();
    void uncollectedTexts();
    void everyTextIsCollected();
};

void TestTranslationsComplete::languageFile_data()
{
    QTest::addColumn<QString>("code");
    // Each listed code needs a committed mahjong_<code>.ts whose language attribute equals the
    // code.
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
    // MJ_LUPDATE names the lupdate binary. The fresh file is written under the isolated root, so
    // the committed file is never touched, and -no-obsolete keeps messages the sources no longer
    // have out of it.
    lupdate.start(qEnvironmentVariable("MJ_LUPDATE"),
        { "-silent", "-locations", "none", "-no-obsolete", source + "/src", "-ts", fresh });
    // Waits up to 120 seconds; a timeout fails before the exit code is read.
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);

    const TsFile wanted = readTs(fresh);
    const TsFile have = readTs(committed);
    QCOMPARE(have.language, code);
    QStringList problems = have.problems;
    // Missing means the sources have a message with this context, text and comment that the
    // committed file lacks.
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
    // Sorted, so the failure message lists problems in a stable order.
    problems.sort();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

void TestTranslationsComplete::uncollectedTexts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("found");

    // Each row holds a source sample and the exact reports expected for it under the name x.cpp.
    QTest::addRow("helper given a literal")
        << "QString formText(const char* text)\n{\n    return QCoreApplication::translate(\"View\", text);\n}\n"
           "void View::retranslate()\n{\n    m_label->setText(formText(\"Friends\"));\n}\n"
        << QStringList { "x.cpp:7: formText(\"Friends\")" };
    QTest::addRow("helper named tr with comment")
        << "QString tr(const char* text, const char* comment = nullptr)\n{\n"
           "    return QCoreApplication::translate(\"Mahjong\", text, comment);\n}\n"
           "QString f() { return tr(\"East \\\"wind\\\"\"); }\n"
        << QStringList { "x.cpp:5: tr(\"East \\\"wind\\\"\")" };
    // tr is a helper here, but it receives names[i] rather than a literal, and QT_TRANSLATE_NOOP
    // is not a helper call, so nothing is reported.
    QTest::addRow("helper given marked texts")
        << "const char* const names[] = { QT_TRANSLATE_NOOP(\"Mahjong\", \"East\") };\n"
           "QString tr(const char* text)\n{\n    return QCoreApplication::translate(\"Mahjong\", text);\n}\n"
           "QString f(int i) { return tr(names[i]); }\n"
        << QStringList {};
    // No helper is defined, so direct literals in translate and tr are left to lupdate.
    QTest::addRow("literal translate") << "void View::retranslate()\n{\n"
                                          "    m_label->setText(QCoreApplication::translate(\"View\", \"Friends\"));\n"
                                          "    m_button->setText(tr(\"Find\"));\n}\n"
                                       << QStringList {};
    // context is a const char* but reaches translate as the context, not the text, so nameOf is
    // not a helper and its literal "TableInfo" is not reported.
    QTest::addRow("literal context, variable text")
        << "template <std::size_t N>\nQString nameOf(const char* context, const std::array<const char*, N>& names, int "
           "v)\n"
           "{\n    return QCoreApplication::translate(context, names[v]);\n}\n"
           "QString f(int v) { return nameOf(\"TableInfo\", rulesetNames, v); }\n"
        << QStringList {};
    // The literal's commas and parentheses stay inside one argument, and the report keeps the
    // literal as written.
    QTest::addRow("literal second argument") << "QString text(int n, const char* text)\n{\n"
                                                "    return QCoreApplication::translate(\"View\", text).arg(n);\n}\n"
                                                "QString f() { return text(3, \"%1 (x, y)\"); }\n"
                                             << QStringList { "x.cpp:5: text(\"%1 (x, y)\")" };
    // key reaches only fromLatin1, and tr gets a literal of its own, so label is not a helper.
    QTest::addRow("parameter used otherwise")
        << "QString label(const char* key)\n{\n    return QString::fromLatin1(key) + tr(\"Find\");\n}\n"
           "QString f() { return label(\"k\"); }\n"
        << QStringList {};
}

void TestTranslationsComplete::uncollectedTexts()
{
    QFETCH(QString, code);
    QFETCH(QStringList, found);
    // Called through :: because the slot of the same name hides the free function inside the
    // class.
    QCOMPARE(::uncollectedTexts(code, "x.cpp"), found);
}

void TestTranslationsComplete::everyTextIsCollected()
{
    const QString source = mjtest::sourceDir();
    QVERIFY(!source.isEmpty());
    QStringList problems;
    int files = 0;
    // Every .cpp and .h under src, in any subfolder; reports carry paths relative to the source
    // root.
    for (QDirIterator it(source + "/src", { "*.cpp", "*.h" }, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile file(it.next());
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        problems << ::uncollectedTexts(
            QString::fromUtf8(file.readAll()), QDir(source).relativeFilePath(file.fileName()));
        ++files;
    }
    // More than 100 files shows the walk found the source tree, so an empty problem list means
    // something.
    QVERIFY(files > 100);
    QVERIFY2(problems.isEmpty(), qPrintable("not collected by lupdate:\n" + problems.join('\n')));
}

MJ_TEST_MAIN_CORE(TestTranslationsComplete)
#include "tst_translations_complete.moc"
