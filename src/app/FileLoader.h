#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// One HTTP or HTTPS GET (or one local file read) into memory. Only status 200 counts;
// redirections are not followed. The answer always comes from the event loop.
class FileLoader : public QObject {
    Q_OBJECT
public:
    // Where a URL came from. Local files are read only for URLs the user gave on the command
    // line, never for addresses that a downloaded file named.
    enum class UrlSource { Remote, CommandLine };
    Q_ENUM(UrlSource)

    explicit FileLoader(QObject* parent = nullptr);
    ~FileLoader() override;

    void setUrl(const QUrl& url, UrlSource source = UrlSource::Remote);
    QUrl url() const { return m_url; }
    UrlSource urlSource() const { return m_source; }

    // A transfer that moves no data for this long fails.
    void setTransferTimeout(int milliseconds) { m_transferTimeout = milliseconds; }
    int transferTimeout() const { return m_transferTimeout; }
    // The time-out given to loaders made from now on.
    static void setDefaultTransferTimeout(int milliseconds);
    static int defaultTransferTimeout();

    // started() at once, then exactly one of failed() or succeeded(). A running fetch is
    // abandoned without an answer.
    void load();

signals:
    void started();
    void failed();
    void succeeded(const QByteArray& byteArray);

private slots:
    void replyFinished();

private:
    void abandon();
    void postAnswer(bool ok, const QByteArray& data);

    QUrl m_url;
    UrlSource m_source = UrlSource::Remote;
    int m_transferTimeout;
    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    // Bumped whenever a fetch is abandoned, so that its queued answer is dropped.
    quint64 m_generation = 0;
};
