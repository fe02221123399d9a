/*
 * Loads and switches the application's Qt translation from "mahjong_<code>.qm" files in the
 * "translations" search paths. It also lists the installed languages and picks the language at
 * start-up. setLanguage() keeps at most one installed translator, owned by m_translator. A new one
 * replaces the old only after it loaded. The effective code is then stored in settings, and the
 * localized resource search paths point at it. At start-up the order is the command-line option,
 * the saved setting, the installer language, the system locale and finally fallbackLanguage. Each
 * step falls through only when setLanguage() fails.
 */
#include "app/TranslationsManager.h"

#include "app/AppLog.h"
#include "app/InstallerLanguage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTranslator>

namespace {

// Written by setLanguage() and read by chooseStartLanguage().
const char* const languageKey = "game/language";

// Every translation file carries its own language name as the translation of this entry.
const char* const nameContext = "TranslationsManager";
struct SourceWithComment {
    const char* source;
    const char* comment;
};
// The macro only marks the text for extraction and yields the {source, comment} pair.
// availableLanguages() passes that pair to translate() to read each file's own language name.
const SourceWithComment languageName = QT_TRANSLATE_NOOP3("TranslationsManager", "English",
    "Translated language name, i.e. for a german translation it would be \"Deutsch\".");

QString absoluteDirectory(const QString& searchPathEntry)
{
    // Resolves prefixed entries such as "resources:/translations" to the bundle that has them.
    return QDir(searchPathEntry).absolutePath();
}

void setLocalizedSearchPaths(const QString& language)
{
    // For "de", "textimages:" and "localwww:" look in the "de" subdirectory first, then in the
    // shared directory.
    QDir::setSearchPaths(QStringLiteral("textimages"),
        { QStringLiteral("resources:/text-images/") + language, QStringLiteral("resources:/text-images") });
    QDir::setSearchPaths(
        QStringLiteral("localwww"), { QStringLiteral("resources:/www/") + language, QStringLiteral("resources:/www") });
}

QString installerLanguageFrom(const StartLanguageSources& sources)
{
    // An injected source replaces the real lookup only when it is non-empty.
    return sources.installerLanguage ? sources.installerLanguage() : installerLanguage();
}

QString systemLocaleNameFrom(const StartLanguageSources& sources)
{
    return sources.systemLocaleName ? sources.systemLocaleName() : systemLocaleName();
}

}

TranslationsManager::TranslationsManager() = default;

TranslationsManager::~TranslationsManager() = default;

QString TranslationsManager::translationFileName(const QString& directory, const QString& code)
{
    // ("/t", "de") gives "/t/mahjong_de.qm".
    return QStringLiteral("%1/mahjong_%2.qm").arg(directory, code);
}

bool TranslationsManager::setLanguage(const QString& code)
{
    // An empty code would compare equal to the unset language and report success without a translation.
    if (code.isEmpty())
        return false;

    // Number and date formats follow the choice even when no translation exists.
    QLocale::setDefault(QLocale(code));
    // Asking for the current code again skips reloading but still reports success.
    if (code == m_language)
        return true;

    // Built before anything is removed, so a code with no file anywhere leaves the current
    // translation installed.
    auto translator = std::make_unique<QTranslator>();
    const QStringList directories = QDir::searchPaths(QStringLiteral("translations"));
    for (const QString& entry : directories) {
        const QString directory = absoluteDirectory(entry);
        const QString exactFile = translationFileName(directory, code);
        // Loading by name relative to the directory lets the shortening ("mahjong_en_US" ->
        // "mahjong_en") cut only the file name, never the directory's own "_" or ".".
        if (!translator->load(QStringLiteral("mahjong_%1.qm").arg(code), directory))
            continue;

        // Removed from the application before the move below destroys it, so the application never
        // holds a deleted translator.
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator.get());
        m_translator = std::move(translator);
        QCoreApplication::installTranslator(m_translator.get());
        m_language = code;
        // "en_US" loaded from mahjong_en.qm is recorded as "en", so the saved setting and the
        // search paths use the file that was actually found.
        if (code.contains(QLatin1Char('_')) && !QFile::exists(exactFile))
            m_language = code.section(QLatin1Char('_'), 0, 0);

        setLocalizedSearchPaths(m_language);
        // Writing the same value again would rewrite and sync the settings file at every start.
        QSettings settings;
        if (settings.value(QString::fromLatin1(languageKey)).toString() != m_language)
            settings.setValue(QString::fromLatin1(languageKey), m_language);
        return true;
    }
    // No directory had a matching file; the language, translator and settings are unchanged.
    return false;
}

QList<QPair<QString, QString>> TranslationsManager::availableLanguages() const
{
    QList<QPair<QString, QString>> languages;
    const QStringList directories = QDir::searchPaths(QStringLiteral("translations"));
    for (const QString& entry : directories) {
        const QString directory = absoluteDirectory(entry);
        const QStringList files = QDir(directory).entryList(
            { QStringLiteral("*.qm") }, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
        for (const QString& file : files) {
            // The code is the text between the first "_" and the last ".": "mahjong_pt_BR.qm"
            // gives "pt_BR".
            QString code = file.mid(file.indexOf(QLatin1Char('_')) + 1);
            code.truncate(code.lastIndexOf(QLatin1Char('.')));

            QTranslator translator;
            // Loading each file is what makes its own language name readable.
            if (!translator.load(file, directory)) {
                qCWarning(lcApp) << "failed to load" << entry + QDir::separator() + file;
                continue;
            }
            // The translation of "English" in this context is the language's own name; a file
            // without it is left out of the list.
            const QString name = translator.translate(nameContext, languageName.source, languageName.comment);
            if (name.isEmpty()) {
                qCWarning(lcApp) << "no translation of \"English\" in context"
                                 << "\"TranslationsManager\" in file "
                                 << QDir::cleanPath(directory + QLatin1Char('/') + file);
                continue;
            }
            // There is no de-duplication, so a code found in two search-path directories is listed
            // twice.
            languages.append({ code, name });
        }
    }
    return languages;
}

void setStartLanguage(TranslationsManager& manager, const QString& option, const StartLanguageSources& sources)
{
    if (!option.isEmpty()) {
        // The option wins when it loads; otherwise the normal start-up choice follows.
        if (manager.setLanguage(option))
            return;
        qCWarning(lcApp) << "failed to set" << option << "as translation";
    }
    chooseStartLanguage(manager, sources);
}

void chooseStartLanguage(TranslationsManager& manager, const StartLanguageSources& sources)
{
    // A saved choice is final: if it no longer loads, the installer language and locale are not
    // tried.
    const QString saved = QSettings().value(QString::fromLatin1(languageKey)).toString();
    if (!saved.isEmpty()) {
        if (!manager.setLanguage(saved))
            manager.setLanguage(fallbackLanguage);
        return;
    }

    const QString installer = installerLanguageFrom(sources);
    if (installer.isEmpty()) {
        const QString system = systemLocaleNameFrom(sources);
        qCDebug(lcApp) << "no installer language found, trying system locale: " << system;
        // An empty system name also fails in setLanguage(), which leads to the fallback.
        if (!manager.setLanguage(system))
            manager.setLanguage(fallbackLanguage);
        return;
    }

    if (!manager.setLanguage(installer)) {
        qCWarning(lcApp) << "failed to set installer language" << installer;
        manager.setLanguage(fallbackLanguage);
    }
}

QString systemLocaleName(const QLocale& locale)
{
    const QString name = locale.name();
    // Hong Kong and Macau locales use the zh_TW translation; every other name is returned
    // unchanged.
    if (name == QLatin1String("zh_HK") || name == QLatin1String("zh_MO")) {
        qCDebug(lcApp) << "Mapping locale" << name << "to zh_TW";
        return QStringLiteral("zh_TW");
    }
    return name;
}
