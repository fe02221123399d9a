#pragma once

#include <QString>

class TranslationsManager;

// What fills the placeholders of a URL template ("https://{host}/client/server_info.xml").
struct UrlTemplateContext {
    UrlTemplateContext(TranslationsManager* translations = nullptr, QString host = QString());

    TranslationsManager* translations = nullptr;
    QString host;
};

// Fills every placeholder that has a value, in one pass: inserted values are never searched
// for placeholders again. Values placed after the template's first "?" are percent-encoded so
// that they cannot add parameters. An empty template expands the fallback instead.
QString expandUrlTemplate(const UrlTemplateContext& context, const QString& templ, const QString& fallback = QString());

// The value of one placeholder name; a null text when the name has no value.
QString urlTemplateValues(const UrlTemplateContext& context, const QString& name);

// The first line of "build.tag" beside the executable, trimmed; read once per process.
QString readBuildTag();

// The first line of "build.tag" in the directory, trimmed; empty when there is none.
QString readBuildTagFile(const QString& directory);
