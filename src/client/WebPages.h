#pragma once

// The window's web pages as the main window sees them. The pages need the web engine, which
// the program loads from its module after the splash, so the module implements this.

#include <QPixmap>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// What a page's scripts ask of the window.
struct WebPageCalls {
    std::function<void(const QString& tab)> displayTab;
    std::function<void(const QString& path)> joinTable;
    std::function<void(const QString& url)> launchBrowser;
    std::function<void(qint32 persistentId)> displayTournament;
};

// Makes and drives the window's web pages and its one browser window.
class WebPages {
public:
    virtual ~WebPages() = default;
    // A page named objectName whose scripts reach host and call calls.
    virtual QWidget* createPage(QWidget* parent, const QString& objectName, const QString& host, WebPageCalls calls)
        = 0;
    // errorUrl is shown when url fails to load.
    virtual void load(QWidget* page, const QUrl& url, const QUrl& errorUrl) = 0;
    virtual void setTitle(QWidget* page, const QPixmap& title, bool hidden) = 0;
    // Shows url in the owner's browser window, made (its links going to launchBrowser) when
    // the owner has none.
    virtual void openBrowser(QWidget* owner, const QUrl& url, std::function<void(const QString&)> launchBrowser) = 0;
    virtual void hideBrowser(QWidget* owner) = 0;
};
