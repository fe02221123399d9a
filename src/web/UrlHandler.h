#pragma once

#include "domain/ServerTypes.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

class ConnectionManager;

// What the handler needs of the application to address pages: the current language code
// and the filling of a URL template's placeholders (template, fallback when it is empty).
// An empty language function means English; an empty expander keeps the template as it is.
struct PageAddressing {
    std::function<QString()> language;
    std::function<QString(const QString& templ, const QString& fallback)> expand;
};

// The one place where the client's web pages are asked for and opened: asks the game server
// for the address of a page kind, replaces it by a configured address where there is one,
// fills in placeholders and fallbacks, and tells the main window where to show it. Also
// resolves the links that pages, labels and windows activate ("http(s)://" and "client://").
class UrlHandler : public QObject {
    Q_OBJECT
public:
    UrlHandler(ConnectionManager* connection, const QMap<int, QString>& pageUrls, PageAddressing addressing,
        QObject* parent = nullptr);

    // Before a login the answer is an empty list, always from the event loop.
    void requestAccountPages();
    bool isLoggedIn() const { return m_loggedIn; }

    // The account sub-page hint for what follows "client://my-account".
    static QString accountSubPageHint(const QString& rest);
    // Where the main window opens a launchBrowser URL: a "_Target" of "internal" or
    // "external" decides, else the flag (true: the system's browser).
    static bool opensInEmbeddedBrowser(const QUrl& url, bool defaultExternalTarget);

public slots:
    void setLoggedIn();
    void openWebPage(WebPageRequest::enum_t page, const QString& subPageHint = QString());
    void openUrl(const QString& url);

signals:
    void webPageRequested(WebPageRequest::enum_t page);
    void webPageReceived(WebPageRequest::enum_t page);
    void launchBrowser(const QUrl& url, bool defaultExternalTarget = true);
    void internalPage(WebPageRequest::enum_t page, const QUrl& url);
    void accountPagesAvailable(const QList<QPair<QString, QString>>& available);

private slots:
    void onSubPagesAvailable(WebPageRequest::enum_t request, const QList<QPair<QString, QString>>& subPageHints);
    void onWebPage(WebPageRequest::enum_t page, const QString& url);
    void fakeAccountPagesAvailable();

private:
    QString language() const;
    QUrl expandPageUrl(const QString& text, const QString& fallback) const;

    ConnectionManager* m_connection;
    QMap<int, QString> m_pageUrls;
    PageAddressing m_addressing;
    bool m_loggedIn = false;
};
