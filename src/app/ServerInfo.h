#pragma once

#include "app/FileLoader.h"

#include <QObject>
#include <QString>
#include <QUrl>

class QDomElement;

// Reads the server-information file: downtime, the game server's address and the address of
// the client-versions file.
class ServerInfo : public QObject {
    Q_OBJECT
public:
    explicit ServerInfo(QObject* parent = nullptr);

    // Give CommandLine only for an address the user typed; a local file is read only then.
    void setUrl(const QUrl& url, FileLoader::UrlSource source = FileLoader::UrlSource::Remote);
    // Resets the down state and fetches the file; the answer is one loadFinished().
    void load();

    qint32 downState() const { return m_downState; }
    bool isDown() const { return m_downState != 0; }
    QString downMessage() const;

    // The client-versions address with its parameters; empty until a file names one. Its
    // placeholders are kept, so the text form is the one to expand.
    QString versionCheckUrlTemplate() const { return m_versionCheckUrl; }
    QUrl versionCheckUrl() const;

    // "styx://host[:port]"; empty until a file names one.
    QUrl gameServerUrl() const { return m_gameServerUrl; }
    // Null when no address was read.
    QString gameServerHost() const;
    // -1 when the address has no port.
    int gameServerPort() const { return m_gameServerUrl.port(); }

    FileLoader& loader() { return m_loader; }

signals:
    void loadStarted();
    void loadFinished(bool error);

public slots:
    void fileFailed();
    void fileSucceeded(const QByteArray& byteArray);

private:
    void parse(const QDomElement& root);
    void readDowntime(const QDomElement& downtime);
    void readServers(const QDomElement& servers);
    void readVersionCheck(const QDomElement& versionCheck);
    void readGameServer(const QDomElement& gameServer);

    FileLoader m_loader { this };
    qint32 m_downState = 0;
    QString m_versionCheckUrl;
    QUrl m_gameServerUrl;
};
