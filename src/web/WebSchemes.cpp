#include "web/WebSchemes.h"

#include "web/WebLog.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QQuickWindow>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

QStringList localWebSchemes()
{
    return { QStringLiteral("localwww"), QStringLiteral("resources") };
}

void registerWebSchemes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    for (const QString& name : localWebSchemes()) {
        QWebEngineUrlScheme scheme(name.toLatin1());
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        // Local: remote pages cannot load or link them; the local pages may use each other's
        // files (a page of "localwww" showing a picture of "resources").
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme
            | QWebEngineUrlScheme::LocalAccessAllowed);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
    // Views draw into the window's own picture, in their place among the widgets. Through
    // OpenGL, a view whose page is see-through is laid over the finished window instead, so the
    // page would cover every frame, box and chat window lying over it.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // The web engine shares its GL context with the widgets. Only an application object made
    // after this takes it; a program that registers later sets it before making its own.
    if (!QCoreApplication::instance())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

QString localFileName(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!localWebSchemes().contains(scheme))
        return QString();
    const QString path = url.path(QUrl::FullyDecoded);
    if (path.isEmpty() || path.contains(QLatin1Char('\\')) || path.contains(QChar(0)))
        return QString();
    // The search paths include folders on disk: no way out of them.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QLatin1String("..")) || parts.contains(QLatin1String(".")))
        return QString();
    return scheme + QStringLiteral(":/") + parts.join(QLatin1Char('/'));
}

LocalSchemeHandler::LocalSchemeHandler(QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
{
}

void LocalSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    if (job->requestMethod() != QByteArrayLiteral("GET")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString name = localFileName(url);
    if (name.isEmpty()) {
        qCWarning(lcWeb) << "refused local address" << url.toString();
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    QFile file(name);
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcWeb) << "local page not found:" << url.toString();
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    static const QMimeDatabase mimeTypes;
    QByteArray type = mimeTypes.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().toLatin1();
    if (type.startsWith("text/") || type == "application/javascript")
        type += "; charset=utf-8";
    auto* buffer = new QBuffer(job);
    buffer->setData(file.readAll());
    job->reply(type, buffer);
}
