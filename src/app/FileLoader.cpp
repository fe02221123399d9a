/*
 * Fetches one URL into memory. load() first abandons any running fetch, then starts a network GET
 * or reads a local file, and every outcome is passed through postAnswer. postAnswer queues the
 * signal tagged with the current generation. abandon() bumps that generation, so answers from an
 * earlier fetch are dropped when they arrive. replyFinished turns a finished reply into success
 * only when it carries HTTP status 200 and no error.
 */
#include "app/FileLoader.h"

#include "app/AppLog.h"

#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// A single value shared by all loaders. It is read only in the constructor, so changing it does
// not affect loaders that already exist.
int g_defaultTransferTimeout = 20000;
}

FileLoader::FileLoader(QObject* parent)
    : QObject(parent)
    , m_transferTimeout(g_defaultTransferTimeout)
    , m_network(new QNetworkAccessManager(this))
{
}

FileLoader::~FileLoader()
{
    abandon();
}

void FileLoader::setUrl(const QUrl& url, UrlSource source)
{
    m_url = url;
    m_source = source;
}

void FileLoader::setDefaultTransferTimeout(int milliseconds)
{
    g_defaultTransferTimeout = milliseconds;
}

int FileLoader::defaultTransferTimeout()
{
    return g_defaultTransferTimeout;
}

void FileLoader::abandon()
{
    ++m_generation;
    if (QNetworkReply* reply = m_reply) {
        m_reply = nullptr;
        // The reply is disconnected before abort(), so the finished signal that abort raises never
        // reaches replyFinished.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void FileLoader::postAnswer(bool ok, const QByteArray& data)
{
    const quint64 generation = m_generation;
    // The queued call is tied to this object's lifetime, so it is dropped if the loader is
    // destroyed first. The generation check also drops it after an abandon or a newer load.
    QMetaObject::invokeMethod(
        this,
        [this, generation, ok, data] {
            if (generation != m_generation)
                return;
            if (ok)
                emit succeeded(data);
            else
                emit failed();
        },
        Qt::QueuedConnection);
}

void FileLoader::load()
{
    abandon();
    emit started();

    const QString scheme = m_url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        QNetworkRequest request(m_url);
        // With manual redirects, a 3xx response finishes as a reply whose status is not 200, so it
        // fails.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(m_transferTimeout);
        QNetworkReply* reply = m_network->get(request);
        m_reply = reply;
        connect(reply, &QNetworkReply::finished, this, &FileLoader::replyFinished);
        // A reply that failed at once may already be finished; its signal is then gone.
        if (reply->isFinished())
            QMetaObject::invokeMethod(this, &FileLoader::replyFinished, Qt::QueuedConnection);
        return;
    }

    if (m_source != UrlSource::CommandLine) {
        qCDebug(lcApp).noquote() << "failed: not reading a local file for a remote address" << m_url.toDisplayString();
        postAnswer(false, {});
        return;
    }
    // A file: URL maps to its local path. A URL without a scheme, such as a bare path, is opened
    // by its path.
    QFile file(m_url.isLocalFile() ? m_url.toLocalFile() : m_url.path());
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcApp).noquote() << "failed:" << file.fileName() << file.errorString();
        postAnswer(false, {});
        return;
    }
    postAnswer(true, file.readAll());
}

void FileLoader::replyFinished()
{
    QNetworkReply* reply = m_reply;
    // This handles a stale queued call after an abandon, or a second call for the same reply.
    if (!reply || !reply->isFinished())
        return;
    m_reply = nullptr;
    reply->disconnect(this);
    // deleteLater keeps the reply alive, so it can still be read for the rest of this method.
    reply->deleteLater();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200) {
        qCDebug(lcApp).noquote() << "failed:" << status.toInt()
                                 << reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        postAnswer(false, {});
        return;
    }
    // Having no status at all, as with a failed connection, also counts as failure, even if no
    // error is set.
    if (reply->error() != QNetworkReply::NoError || !status.isValid()) {
        qCDebug(lcApp).noquote() << "failed:" << m_url.toDisplayString() << reply->errorString();
        postAnswer(false, {});
        return;
    }
    postAnswer(true, reply->readAll());
}
