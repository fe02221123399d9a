#pragma once

#include <QString>
#include <QTranslator>

namespace mjtest {

// Prefixes every text of one context with "~", so a missed retranslation shows.
class MarkingTranslator : public QTranslator {
public:
    explicit MarkingTranslator(const char* context)
        : m_context(context)
    {
    }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (qstrcmp(context, m_context) != 0)
            return {};
        return QStringLiteral("~") + QString::fromUtf8(source);
    }
    bool isEmpty() const override { return false; }

private:
    const char* m_context;
};

}
