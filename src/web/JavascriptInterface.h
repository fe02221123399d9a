#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWebEnginePage;
class ScriptChannelObject;

// The script object "client" of the embedded pages. It turns each call of a page script into
// a signal for its owner. Pages reach it through a web channel; attach() makes "client" exist
// in every trusted document of a page from the moment the document is created, with the two
// properties readable at once and the calls queued until the channel is up, so pages written
// for a synchronous object work unchanged.
class JavascriptInterface : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isDebug READ isDebug CONSTANT)
    Q_PROPERTY(QString mahjongHost READ mahjongHost NOTIFY mahjongHostChanged)

public:
    explicit JavascriptInterface(QObject* parent = nullptr);
    ~JavascriptInterface() override;

    bool isDebug() const { return false; }
    QString mahjongHost() const { return m_mahjongHost; }
    // Documents created afterwards see the new value at once, open ones once it reaches them.
    void setMahjongHost(const QString& host);

    // Offers this object to the page's documents of trusted origin as "client". Calls from
    // a page whose current address is not trusted are ignored.
    void attach(QWebEnginePage* page);
    QWebEnginePage* page() const { return m_page; }

public slots:
    void displayTab(const QString& tab);
    void joinTable(const QString& adress);
    void launchBrowser(const QString& adress);
    void displayTournament(qint32 persistentId);
    void close();

signals:
    void onDisplayTab(const QString& tab);
    void onJoinTable(const QString& adress);
    void onLaunchBrowser(const QString& adress);
    void onDisplayTournament(qint32 persistentId);
    void onClose();
    // Emitted by the browser window as it closes, for page scripts that listen.
    void closeEvent();
    void mahjongHostChanged();

private:
    // The script put into every new document.
    QString injectedScript() const;
    void installScript();

    QString m_mahjongHost;
    QPointer<QWebEnginePage> m_page;
    QPointer<ScriptChannelObject> m_channelObject;
};
