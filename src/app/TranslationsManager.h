#pragma once

#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

class QTranslator;

// Always shipped in the default bundle.
inline const QString fallbackLanguage = QStringLiteral("en");

// Owns the one installed translator and the current language code ("en", "ja", "zh_TW").
class TranslationsManager {
public:
    TranslationsManager();
    ~TranslationsManager();
    TranslationsManager(const TranslationsManager&) = delete;
    TranslationsManager& operator=(const TranslationsManager&) = delete;

    // Null until a language has been set.
    QString language() const { return m_language; }

    // True when the language is (now) active. On failure only the default locale has changed.
    bool setLanguage(const QString& code);

    // (code, the language's own name) for every translation file found, in search-path order.
    QList<QPair<QString, QString>> availableLanguages() const;

    static QString translationFileName(const QString& directory, const QString& code);

private:
    QString m_language;
    std::unique_ptr<QTranslator> m_translator;
};

// Where the start-up choice gets the installer's and the system's language; an empty
// function means the real source.
struct StartLanguageSources {
    std::function<QString()> installerLanguage;
    std::function<QString()> systemLocaleName;
};

// The start-up choice: the "lang" option, then chooseStartLanguage().
void setStartLanguage(TranslationsManager& manager, const QString& option, const StartLanguageSources& sources = {});

// Saved language, else installer language, else system locale; English when those fail.
void chooseStartLanguage(TranslationsManager& manager, const StartLanguageSources& sources = {});

// The locale's name, with the Hong Kong and Macau locales served by the traditional Chinese translation.
QString systemLocaleName(const QLocale& locale = QLocale::system());
