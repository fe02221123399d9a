#pragma once

#include <QStringList>
#include <QWebEngineUrlSchemeHandler>

class QUrl;

// "localwww" and "resources": addresses of the client's own files, read through the
// resource search paths.
QStringList localWebSchemes();

// Makes the local schemes known to the web engine and has its views drawn as ordinary widgets
// (not through OpenGL). Must run before any web engine object exists, and sets the shared GL
// contexts the engine needs when the application object does not exist yet; later calls do
// nothing.
void registerWebSchemes();

// The file name ("localwww:/welcome.html") that a local address stands for, or an empty text
// for an address that may not be served (another scheme, a step out of the folder).
QString localFileName(const QUrl& url);

// Answers requests for local addresses with the files of the search paths.
class LocalSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    explicit LocalSchemeHandler(QObject* parent = nullptr);
    void requestStarted(QWebEngineUrlRequestJob* job) override;
};
