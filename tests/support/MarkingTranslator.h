#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTranslator>

#include <functional>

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

// Every text that `texts` reads is marked once the context's translator is installed, and
// back to what it was once it is removed.
inline void checkRetranslation(const char* context, const std::function<QStringList()>& texts)
{
    const QStringList original = texts();
    QStringList marked;
    for (const QString& text : original)
        marked << QStringLiteral("~") + text;

    MarkingTranslator translator(context);
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(texts(), marked);

    QVERIFY(QCoreApplication::removeTranslator(&translator));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(texts(), original);
}

}
