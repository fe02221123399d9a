/*
 * Tests TranslationsManager and the start-language helpers. They cover how the first language is
 * picked from the option, the saved setting, the installer LCID and the system locale. They check
 * what setLanguage changes or keeps on success, on a repeat and on failure, along with the
 * per-language search paths and the list of available languages. Before each case, init clears
 * both settings stores, resets the default locale to C and rebuilds the search paths, so no case
 * sees another's language. installedLanguageName asks the installed translators for a language's
 * own name, which shows which translation is active.
 */
#include "app/InstallerLanguage.h"
#include "app/TranslationsManager.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

using LanguageList = QList<QPair<QString, QString>>;

// Must match the comment in the translation files exactly, because translate looks up the context,
// source and comment together.
const char* const nameComment = "Translated language name, i.e. for a german translation it would be \"Deutsch\".";

// The own name the currently installed translators give to "English".
QString installedLanguageName()
{
    // Returns "English" unchanged when no installed translator supplies it.
    return QCoreApplication::translate("TranslationsManager", "English", nameComment);
}

// The own name expected for each bundled code; any other code, en included, expects "English".
QString builtInName(const QString& code)
{
    if (code == QLatin1String("ja"))
        return QStringLiteral("日本語");
    if (code == QLatin1String("zh"))
        return QStringLiteral("简体中文");
    if (code == QLatin1String("zh_TW"))
        return QStringLiteral("繁體中文");
    return QStringLiteral("English");
}

// Puts first ahead of the two bundled resource folders and resolves translations through
// resources, so a folder in first is searched before the bundles for both. textimages and localwww
// are emptied so each case starts without them.
void useSearchPaths(const QStringList& first = {})
{
    QDir::setSearchPaths(QStringLiteral("resources"), first + QStringList { ":/ferrowick/", ":/default/" });
    QDir::setSearchPaths(QStringLiteral("translations"), first + QStringList { "resources:/translations" });
    QDir::setSearchPaths(QStringLiteral("textimages"), {});
    QDir::setSearchPaths(QStringLiteral("localwww"), {});
}

// The same key the manager writes when it saves a language.
QString savedLanguage()
{
    return QSettings().value("game/language").toString();
}

// The installer's store, under the same organization name and with its own application name.
QSettings installerStore()
{
    return QSettings(QCoreApplication::organizationName(), QStringLiteral("Installer"));
}

// Returns the first executable among the build-configured path, Qt's binaries folder and a common
// distribution path; it returns empty when there is none.
QString lreleaseBinary()
{
    const QStringList candidates { QStringLiteral(MJ_LRELEASE),
        QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lrelease"),
        QStringLiteral("/usr/lib/qt6/bin/lrelease") };
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    return {};
}

// One TS entry. An empty comment is written without a comment element.
struct Message {
    QString context;
    QString source;
    QString comment;
    QString translation;
};

QString xmlEscaped(const QString& text)
{
    // Escapes <, >, & and quotes, so any text can sit inside a TS element.
    return text.toHtmlEscaped();
}

// Compiles a translation with the given messages into directory/fileName.
bool writeQm(const QString& lrelease, const QString& directory, const QString& fileName, const QString& language,
    const QList<Message>& messages)
{
    QString ts = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                                "<TS version=\"2.1\" language=\"%1\" sourcelanguage=\"en\">\n")
                     .arg(language);
    for (const Message& message : messages) {
        ts += QStringLiteral("<context><name>%1</name><message><source>%2</source>")
                  .arg(xmlEscaped(message.context), xmlEscaped(message.source));
        if (!message.comment.isEmpty())
            ts += QStringLiteral("<comment>%1</comment>").arg(xmlEscaped(message.comment));
        ts += QStringLiteral("<translation>%1</translation></message></context>\n")
                  .arg(xmlEscaped(message.translation));
    }
    ts += QStringLiteral("</TS>\n");

    const QString tsPath = directory + QStringLiteral("/") + fileName + QStringLiteral(".ts");
    QFile tsFile(tsPath);
    if (!tsFile.open(QIODevice::WriteOnly) || tsFile.write(ts.toUtf8()) < 0)
        return false;
    tsFile.close();
    QProcess process;
    // lrelease writes the compiled file straight to directory/fileName.
    process.start(lrelease, { QStringLiteral("-silent"), tsPath, QStringLiteral("-qm"), directory + "/" + fileName });
    // waitForFinished is false when the process fails to start or times out. Success also needs a
    // normal exit with code 0 and, further down, the output file to exist.
    const bool ok
        = process.waitForFinished() && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // The TS source is removed whether or not compiling worked.
    QFile::remove(tsPath);
    return ok && QFile::exists(directory + "/" + fileName);
}

Message languageName(const QString& name)
{
    // The entry the manager reads for a language's own name: the "English" source in its context,
    // with nameComment.
    return { QStringLiteral("TranslationsManager"), QStringLiteral("English"), QString::fromLatin1(nameComment), name };
}

bool writeFile(const QString& path, const QByteArray& content)
{
    // Creates the missing parent folders first. The write counts only if every byte is written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// Counts LanguageChange events sent to the application object. It returns false so the events
// still reach their targets.
class LanguageChangeCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::LanguageChange)
            ++count;
        return false;
    }
};

}

class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // These names decide where QSettings stores data, both for the game and for the installer
        // store.
        QCoreApplication::setOrganizationName(QStringLiteral("Quillorna"));
        QCoreApplication::setApplicationName(QStringLiteral("Quillorna-ferrowick"));
    }

    void init()
    {
        // Clears both stores and the default locale, since the manager saves and sets them.
        QSettings().clear();
        installerStore().clear();
        QLocale::setDefault(QLocale::c());
        useSearchPaths();
    }

    // Rows check the order: option, then saved setting, then installer, then system locale, then
    // en. A null saved or installer value writes nothing, and an empty warning allows no warning
    // at all.
    void startLanguage_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("saved"); // null: nothing saved
        QTest::addColumn<QString>("installer"); // null: no installer key
        QTest::addColumn<QString>("systemLocale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("warning"); // empty: no warning allowed

        const QString none;
        QTest::addRow("japanese system") << none << none << none << "ja_JP"
                                         << "ja"
                                         << "";
        // Hong Kong and Macau locales pick the traditional file; zh_CN is shortened to zh.
        QTest::addRow("system zh_HK uses traditional") << none << none << none << "zh_HK"
                                                       << "zh_TW"
                                                       << "";
        QTest::addRow("system zh_MO uses traditional") << none << none << none << "zh_MO"
                                                       << "zh_TW"
                                                       << "";
        QTest::addRow("system zh_TW exact file") << none << none << none << "zh_TW"
                                                 << "zh_TW"
                                                 << "";
        QTest::addRow("system zh_CN shortened") << none << none << none << "zh_CN"
                                                << "zh"
                                                << "";
        QTest::addRow("system en_US shortened") << none << none << none << "en_US"
                                                << "en"
                                                << "";
        QTest::addRow("system de_DE falls back") << none << none << none << "de_DE"
                                                 << "en"
                                                 << "";
        QTest::addRow("system C falls back") << none << none << none << "C"
                                             << "en"
                                             << "";
        QTest::addRow("option over saved") << "ja"
                                           << "zh" << none << "zh_TW"
                                           << "ja"
                                           << "";
        QTest::addRow("option over installer") << "zh_TW" << none << "1041"
                                               << "ja_JP"
                                               << "zh_TW"
                                               << "";
        // An option with no file is warned about, and then the next source decides.
        QTest::addRow("missing option then saved") << "de"
                                                   << "zh" << none << "ja_JP"
                                                   << "zh"
                                                   << "failed to set \"de\" as translation";
        QTest::addRow("missing option then system") << "fr_FR" << none << none << "ja_JP"
                                                    << "ja"
                                                    << "failed to set \"fr_FR\" as translation";
        // An empty option counts as not given, so no warning is logged.
        QTest::addRow("empty option not given") << ""
                                                << "zh" << none << "ja_JP"
                                                << "zh"
                                                << "";
        QTest::addRow("saved over installer and system") << none << "zh_TW"
                                                         << "1041"
                                                         << "zh_CN"
                                                         << "zh_TW"
                                                         << "";
        // A saved code with no file goes straight to en; neither the installer nor the system
        // locale is tried.
        QTest::addRow("saved unknown falls back to en") << none << "xx"
                                                        << "1041"
                                                        << "ja_JP"
                                                        << "en"
                                                        << "";
        QTest::addRow("empty saved not given") << none << "" << none << "ja_JP"
                                               << "ja"
                                               << "";
        QTest::addRow("installer 1041") << none << none << "1041"
                                        << "zh_CN"
                                        << "ja"
                                        << "";
        QTest::addRow("installer 1028") << none << none << "1028"
                                        << "ja_JP"
                                        << "zh_TW"
                                        << "";
        QTest::addRow("installer 2057 en_GB") << none << none << "2057"
                                              << "ja_JP"
                                              << "en"
                                              << "";
        // 133124 is 0x20804. Its low 16 bits, 0x0804 = 2052, map to zh_CN, which is shortened to
        // zh.
        QTest::addRow("installer sort bits ignored") << none << none << "133124"
                                                     << "ja_JP"
                                                     << "zh"
                                                     << "";
        QTest::addRow("installer abc is none") << none << none << "abc"
                                               << "ja_JP"
                                               << "ja"
                                               << "";
        QTest::addRow("installer empty is none") << none << none << ""
                                                 << "ja_JP"
                                                 << "ja"
                                                 << "";
        // A negative installer value counts as none, so the system locale zh_TW decides.
        QTest::addRow("installer negative is none") << none << none << "-1"
                                                    << "zh_TW"
                                                    << "zh_TW"
                                                    << "";
        QTest::addRow("installer unknown LCID is none") << none << none << "4660"
                                                        << "ja_JP"
                                                        << "ja"
                                                        << "Unable to get locale info for LCID 4660";
        // Installer LCID 1031 maps to de_DE, which has no file, so the result is en and not the
        // system's ja.
        QTest::addRow("installer without file uses en, not system") << none << none << "1031"
                                                                    << "ja_JP"
                                                                    << "en"
                                                                    << "failed to set installer language \"de_DE\"";
    }

    void startLanguage()
    {
        QFETCH(QString, option);
        QFETCH(QString, saved);
        QFETCH(QString, installer);
        QFETCH(QString, systemLocale);
        QFETCH(QString, language);
        QFETCH(QString, warning);

        if (!saved.isNull())
            QSettings().setValue("game/language", saved);
        if (!installer.isNull())
            installerStore().setValue("Installer Language", installer);
        StartLanguageSources sources;
        // The system locale is injected through the helper that turns a locale into its name.
        sources.systemLocaleName = [systemLocale] { return systemLocaleName(QLocale(systemLocale)); };

        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
        // Any warning besides the row's expected one fails the case.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));

        TranslationsManager manager;
        setStartLanguage(manager, option, sources);

        QCOMPARE(manager.language(), language);
        // The chosen language is also saved and its translator installed.
        QCOMPARE(savedLanguage(), language);
        QCOMPARE(installedLanguageName(), builtInName(language));
    }

    void installerSourceIsInjectable()
    {
        installerStore().setValue("Installer Language", "1041");
        StartLanguageSources sources;
        // The injected source replaces reading the store: 1041 in the store would give ja, but
        // zh_TW is chosen.
        sources.installerLanguage = [] { return QStringLiteral("zh_TW"); };
        sources.systemLocaleName = [] { return QStringLiteral("en_US"); };

        TranslationsManager manager;
        chooseStartLanguage(manager, sources);

        QCOMPARE(manager.language(), QStringLiteral("zh_TW"));
    }

    void settingCurrentLanguageAgain()
    {
        TranslationsManager manager;
        QVERIFY(manager.setLanguage("ja"));
        // The saved setting and textimages are given markers, so a second apply would show by
        // overwriting them.
        QSettings().setValue("game/language", "marker");
        QDir::setSearchPaths("textimages", { "marker" });
        // Resets the default locale so the check below proves the repeat call set it again.
        QLocale::setDefault(QLocale::c());
        LanguageChangeCounter counter;
        qApp->installEventFilter(&counter);

        // Repeating the current language returns true but reapplies nothing except the locale: no
        // LanguageChange, and the markers stay.
        const bool result = manager.setLanguage("ja");
        qApp->removeEventFilter(&counter);

        QVERIFY(result);
        QCOMPARE(manager.language(), QStringLiteral("ja"));
        QCOMPARE(counter.count, 0);
        QCOMPARE(savedLanguage(), QStringLiteral("marker"));
        QCOMPARE(QDir::searchPaths("textimages"), QStringList { "marker" });
        QCOMPARE(installedLanguageName(), QStringLiteral("日本語"));
        // The locale still follows the request.
        QCOMPARE(QLocale().name(), QStringLiteral("ja_JP"));
    }

    // A start in the language already saved leaves the settings file as it was: rewriting it
    // would cost a file replacement and a disk sync before the splash.
    void startInSavedLanguageLeavesSettingsAlone()
    {
        QSettings().setValue("game/language", "ja");
        QSettings().sync();
        const QString path = QSettings().fileName();
        // The settings file's inode, or -1 when stat fails. A rewrite by file replacement shows up
        // as a different inode.
        const auto fileId = [&path] {
            struct stat info { };
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? qint64(info.st_ino) : qint64(-1);
        };
        const qint64 before = fileId();
        QVERIFY(before >= 0);

        TranslationsManager manager;
        // No option and nothing injected, so the saved ja is chosen.
        setStartLanguage(manager, {}, StartLanguageSources {});
        QSettings().sync();

        QCOMPARE(manager.language(), QStringLiteral("ja"));
        QCOMPARE(fileId(), before);
    }

    void failedChangeKeepsState_data()
    {
        // defaultLocale is the locale expected after the failed call. For de and de_DE it still
        // moves to de_DE although the language stays zh; an empty code leaves the zh_CN set by
        // setLanguage("zh").
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("defaultLocale");

        QTest::addRow("no file") << "de"
                                 << "de_DE";
        // de_DE is shortened to de, and that file is missing too.
        QTest::addRow("no file after shortening") << "de_DE"
                                                  << "de_DE";
        QTest::addRow("empty code") << ""
                                    << "zh_CN";
    }

    void failedChangeKeepsState()
    {
        QFETCH(QString, code);
        QFETCH(QString, defaultLocale);

        TranslationsManager manager;
        QVERIFY(manager.setLanguage("zh"));
        const QStringList textImages = QDir::searchPaths("textimages");
        const QStringList localWww = QDir::searchPaths("localwww");
        LanguageChangeCounter counter;
        qApp->installEventFilter(&counter);

        // A failed change returns false and leaves the language, translator, saved setting and
        // both search paths as they were, with no LanguageChange.
        const bool result = manager.setLanguage(code);
        qApp->removeEventFilter(&counter);

        QVERIFY(!result);
        QCOMPARE(manager.language(), QStringLiteral("zh"));
        QCOMPARE(counter.count, 0);
        QCOMPARE(installedLanguageName(), QStringLiteral("简体中文"));
        QCOMPARE(savedLanguage(), QStringLiteral("zh"));
        QCOMPARE(QDir::searchPaths("textimages"), textImages);
        QCOMPARE(QDir::searchPaths("localwww"), localWww);
        QCOMPARE(QLocale().name(), defaultLocale);
    }

    void switchingReplacesTheTranslator()
    {
        {
            TranslationsManager manager;
            QVERIFY(manager.setLanguage("ja"));
            QVERIFY(manager.setLanguage("zh_TW"));
            // Only the last translator is active; the ja one was replaced.
            QCOMPARE(installedLanguageName(), QStringLiteral("繁體中文"));
        }
        // Neither the replaced nor the last translator outlives the manager.
        QCOMPARE(installedLanguageName(), QStringLiteral("English"));
    }

    // The language's own folder comes before the common one. en_US is shortened to en and finds
    // en/title.png, but with no www/en the common page is used; zh has no own folders.
    void localizedSearchPaths_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QByteArray>("page");

        QTest::addRow("own folders") << "ja"
                                     << "ja" << QByteArray("ja title") << QByteArray("ja page");
        QTest::addRow("shortened code") << "en_US"
                                        << "en" << QByteArray("en title") << QByteArray("common page");
        QTest::addRow("no own folders") << "zh"
                                        << "zh" << QByteArray("common title") << QByteArray("common page");
    }

    void localizedSearchPaths()
    {
        QFETCH(QString, code);
        QFETCH(QString, language);
        QFETCH(QByteArray, title);
        QFETCH(QByteArray, page);

        QTemporaryDir skin;
        QVERIFY(skin.isValid());
        QVERIFY(writeFile(skin.filePath("text-images/ja/title.png"), "ja title"));
        QVERIFY(writeFile(skin.filePath("text-images/en/title.png"), "en title"));
        QVERIFY(writeFile(skin.filePath("text-images/title.png"), "common title"));
        QVERIFY(writeFile(skin.filePath("text-images/logo.png"), "common logo"));
        QVERIFY(writeFile(skin.filePath("www/ja/index.html"), "ja page"));
        QVERIFY(writeFile(skin.filePath("www/index.html"), "common page"));
        // The skin folder comes before the bundles, so its text-images and www are the ones found.
        QDir::setSearchPaths("resources", { skin.path(), ":/ferrowick/", ":/default/" });

        TranslationsManager manager;
        // Starting from zh_TW shows that the paths are replaced for the new code, not left over
        // from setup.
        QVERIFY(manager.setLanguage("zh_TW"));
        QVERIFY(manager.setLanguage(code));

        QCOMPARE(manager.language(), language);
        QCOMPARE(QDir::searchPaths("textimages"),
            QStringList({ "resources:/text-images/" + language, "resources:/text-images" }));
        QCOMPARE(QDir::searchPaths("localwww"), QStringList({ "resources:/www/" + language, "resources:/www" }));
        QCOMPARE(readAll("textimages:title.png"), title);
        // Files missing from the language folder fall through to the common one.
        QCOMPARE(readAll("textimages:logo.png"), QByteArray("common logo"));
        QCOMPARE(readAll("localwww:index.html"), page);
    }

    void builtInLanguages()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        TranslationsManager manager;

        const LanguageList expected { { "en", "English" }, { "ja", "日本語" }, { "zh", "简体中文" },
            { "zh_TW", "繁體中文" } };
        // The bundled languages come in this exact order, with no warnings.
        QCOMPARE(manager.availableLanguages(), expected);
    }

    void searchPathLanguagesComeFirst()
    {
        const QString lrelease = lreleaseBinary();
        // Compiling the translations needs lrelease, so the case is skipped when none is found.
        if (lrelease.isEmpty())
            MJ_SKIP_UNAVAILABLE("lrelease");
        QTemporaryDir extra;
        QVERIFY(extra.isValid());
        QVERIFY(writeQm(lrelease, extra.path(), "mahjong_cy.qm", "cy", { languageName("Cymraeg") }));
        // The upper-case prefix is still accepted, so the file-name match ignores case.
        QVERIFY(writeQm(lrelease, extra.path(), "MAHJONG_fr.qm", "fr", { languageName("Français") }));
        QVERIFY(writeQm(lrelease, extra.path(), "mahjong_ja.qm", "ja", { languageName("日本語 (skin)") }));
        // This file has an entry only in another context, so it loads but has no own name.
        QVERIFY(writeQm(lrelease, extra.path(), "mahjong_xx.qm", "xx", { { "Other", "Hello", "", "Salut" } }));
        QVERIFY(writeFile(extra.filePath("mahjong_bad.qm"), "not a translation"));
        QVERIFY(writeFile(extra.filePath("readme.txt"), "ignored"));
        useSearchPaths({ extra.path() });

        // The file that is not a translation and the one with no name are each warned about and
        // left out; readme.txt is ignored silently.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed to load .*mahjong_bad\\.qm"));
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("no translation of \"English\" in context .*mahjong_xx\\.qm"));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        TranslationsManager manager;

        // Search-path languages come first as cy, fr and ja, and then the bundled list. The
        // folder's ja is listed alongside the bundled ja.
        const LanguageList expected { { "cy", "Cymraeg" }, { "fr", "Français" }, { "ja", "日本語 (skin)" },
            { "en", "English" }, { "ja", "日本語" }, { "zh", "简体中文" }, { "zh_TW", "繁體中文" } };
        QCOMPARE(manager.availableLanguages(), expected);

        // setLanguage("ja") takes the search path's file over the bundled one.
        QVERIFY(manager.setLanguage("ja"));
        QCOMPARE(installedLanguageName(), QStringLiteral("日本語 (skin)"));
        // cy_GB is shortened to cy, and the shortened code is the one saved.
        QVERIFY(manager.setLanguage("cy_GB"));
        QCOMPARE(manager.language(), QStringLiteral("cy"));
        QCOMPARE(installedLanguageName(), QStringLiteral("Cymraeg"));
        QCOMPARE(savedLanguage(), QStringLiteral("cy"));
    }

    void translationFileName()
    {
        // The file name is the folder, then "mahjong_", then the code and ".qm".
        QCOMPARE(TranslationsManager::translationFileName(":/default/translations", "zh_TW"),
            QStringLiteral(":/default/translations/mahjong_zh_TW.qm"));
    }

    void localeNameFromLcid_data()
    {
        QTest::addColumn<quint32>("lcid");
        QTest::addColumn<QString>("name");

        const QList<QPair<quint32, QString>> known { { 1033, "en_US" }, { 2057, "en_GB" }, { 1041, "ja_JP" },
            { 2052, "zh_CN" }, { 1028, "zh_TW" }, { 3076, "zh_HK" }, { 5124, "zh_MO" }, { 4100, "zh_SG" },
            { 1031, "de_DE" }, { 1036, "fr_FR" }, { 1040, "it_IT" }, { 3082, "es_ES" }, { 1043, "nl_NL" },
            { 1046, "pt_BR" }, { 2070, "pt_PT" }, { 1049, "ru_RU" }, { 1042, "ko_KR" }, { 1053, "sv_SE" },
            { 1030, "da_DK" }, { 1044, "nb_NO" }, { 1035, "fi_FI" }, { 1045, "pl_PL" }, { 1029, "cs_CZ" },
            { 1038, "hu_HU" }, { 1055, "tr_TR" }, { 1032, "el_GR" }, { 1037, "he_IL" }, { 1025, "ar_SA" },
            { 1054, "th_TH" }, { 1066, "vi_VN" }, { 1057, "id_ID" }, { 1086, "ms_MY" } };
        for (const auto& [lcid, name] : known)
            QTest::addRow("%u", lcid) << lcid << name;
        // Bits above the low 16 are a sort id and are ignored: 0x00020804 reads as 0x0804 = 2052,
        // which is zh_CN.
        QTest::addRow("sort id bits ignored") << quint32(0x00020804) << "zh_CN";
        // Unknown LCIDs give an empty name and a warning; 0x00010000 has only sort bits, so its
        // language part is 0.
        QTest::addRow("unknown zero") << quint32(0) << "";
        QTest::addRow("unknown 0x1234") << quint32(0x1234) << "";
        QTest::addRow("unknown 0xFFFF") << quint32(0xFFFF) << "";
        QTest::addRow("only sort bits") << quint32(0x00010000) << "";
    }

    void localeNameFromLcid()
    {
        QFETCH(quint32, lcid);
        QFETCH(QString, name);

        // Only the unknown rows expect the warning.
        if (name.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unable to get locale info"));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        const QString result = ::localeNameFromLcid(lcid);

        QCOMPARE(result, name);
    }

    void installerLanguage_data()
    {
        QTest::addColumn<QString>("value"); // null: no key
        QTest::addColumn<QString>("language");

        QTest::addRow("no key") << QString() << "";
        QTest::addRow("empty") << ""
                               << "";
        // Only decimal is parsed: 66577 is 0x10411, whose low bits give 1041, ja_JP, but "0x411"
        // is rejected.
        QTest::addRow("japanese") << "1041"
                                  << "ja_JP";
        QTest::addRow("hong kong") << "3076"
                                   << "zh_HK";
        QTest::addRow("with sort id") << "66577"
                                      << "ja_JP";
        QTest::addRow("not a number") << "abc"
                                      << "";
        QTest::addRow("hexadecimal") << "0x411"
                                     << "";
        QTest::addRow("negative") << "-1"
                                  << "";
        // The only row whose rejection warns; the other bad values give empty silently.
        QTest::addRow("unknown LCID") << "4660"
                                      << "";
    }

    void installerLanguage()
    {
        QFETCH(QString, value);
        QFETCH(QString, language);

        if (!value.isNull())
            installerStore().setValue("Installer Language", value);
        if (value == QLatin1String("4660"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unable to get locale info"));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));

        QCOMPARE(::installerLanguage(), language);
    }
};

MJ_TEST_MAIN(TestTranslations)

#include "tst_translations.moc"
