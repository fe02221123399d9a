/*
 * Gives each embedded view a page on the shared profile that logs script console output and
 * settles certificate errors. It also opens a page's pop-ups as new EmbeddedBrowser windows under
 * the pop-up owner, each placed by popupPosition down and to the right of the others.
 */
#include "web/EmbeddedWebView.h"

#include "web/CertificateTrust.h"
#include "web/EmbeddedBrowser.h"
#include "web/WebLog.h"
#include "web/WebProfile.h"

#include <QWebEngineCertificateError>

#include <algorithm>

EmbeddedWebEnginePage::EmbeddedWebEnginePage(QObject* parent)
    : QWebEnginePage(sharedWebProfile(), parent)
{
    connect(this, &QWebEnginePage::certificateError, this, &EmbeddedWebEnginePage::onCertificateError);
}

void EmbeddedWebEnginePage::javaScriptConsoleMessage(
    JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber, const QString& sourceID)
{
    // A page's complaints are the page's business: logged, never shown.
    const char* levelName = level == ErrorMessageLevel ? "error" : level == WarningMessageLevel ? "warning" : "info";
    qCInfo(lcWeb).noquote() << QStringLiteral("page console %1: %2 (%3:%4)")
                                   .arg(QLatin1String(levelName), message, sourceID, QString::number(lineNumber));
}

void EmbeddedWebEnginePage::onCertificateError(QWebEngineCertificateError error)
{
    // Accepted only if all three hold: the engine blames the issuing authority, the error may be
    // overridden, and the client trusts the chain for this host.
    if (error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid && error.isOverridable()
        && isChainTrustedByClient(error.certificateChain(), error.url().host())) {
        qCDebug(lcWeb) << "certificate of" << error.url().host() << "accepted through the client's authorities";
        error.acceptCertificate();
        return;
    }
    qCWarning(lcWeb).noquote() << "Https error:" << error.description();
    error.rejectCertificate();
}

EmbeddedWebView::EmbeddedWebView(QWidget* parent)
    : QWebEngineView(parent)
{
    setPage(new EmbeddedWebEnginePage(this));
}

EmbeddedWebView::~EmbeddedWebView()
{
    qCDebug(lcWeb) << "Close web view";
}

// x and y are maxima taken separately, so they need not come from one window: windows at (100, 50)
// and (30, 200) give (124, 224), which an owner 200 pixels high refuses, as 224 is past 136, so
// the result is (0, 0).
QPoint EmbeddedWebView::popupPosition(const QWidget* owner)
{
    if (!owner)
        return QPoint(0, 0);
    int x = 0;
    int y = 0;
    for (const EmbeddedBrowser* window : owner->findChildren<EmbeddedBrowser*>()) {
        x = std::max(x, window->x());
        y = std::max(y, window->y());
    }
    x += 24;
    y += 24;
    if (x > owner->width() - 64 || y > owner->height() - 64)
        return QPoint(0, 0);
    return QPoint(x, y);
}

QWebEngineView* EmbeddedWebView::createWindow(QWebEnginePage::WebWindowType type)
{
    qCDebug(lcWeb).nospace() << "createWindow(QWebPage::WebWindowType type = " << int(type) << ")";
    // Taken before the new window exists; as a child of the owner it would otherwise count itself.
    const QPoint position = popupPosition(m_popupOwner);
    // With no owner, never set or since destroyed, the window has no parent and goes to (0, 0).
    auto* window = new EmbeddedBrowser(m_popupOwner);
    connect(window->webView()->page(), &QWebEnginePage::windowCloseRequested, window, &EmbeddedBrowser::close);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->move(position);
    emit popupOpened(window);
    return window->webView();
}
