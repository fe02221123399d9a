#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class JavascriptInterface;
class QWebEnginePage;

// What the web channel publishes for a page: the five calls and two properties and nothing
// else of the interface (its signals stay out of a page's reach). Each call is passed on only
// while the page shows a trusted address.
class ScriptChannelObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isDebug READ isDebug CONSTANT)
    Q_PROPERTY(QString mahjongHost READ mahjongHost NOTIFY mahjongHostChanged)

public:
    ScriptChannelObject(JavascriptInterface* target, QWebEnginePage* page);

    bool isDebug() const { return false; }
    QString mahjongHost() const;

public slots:
    void displayTab(const QString& tab);
    void joinTable(const QString& adress);
    void launchBrowser(const QString& adress);
    void displayTournament(qint32 persistentId);
    void close();

signals:
    void closeEvent();
    void mahjongHostChanged();

private:
    bool callerTrusted(const char* call) const;

    QPointer<JavascriptInterface> m_target;
    QPointer<QWebEnginePage> m_page;
};
