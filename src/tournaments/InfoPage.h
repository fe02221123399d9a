#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

// The information page of a tournament window: loads one address, reports the load's end and
// hands links out instead of following them. The windows see only this, so their tests run
// without the web engine; the real page is WebInfoPage.
class InfoPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void load(const QUrl& url) = 0;
    virtual void stop() = 0;
    // An empty document.
    virtual void clear() = 0;
    // The page is drawn over the window's background.
    virtual void setTransparent();

signals:
    void loadFinished(bool ok);
    // A link to a document outside the local files and resources; not followed.
    void linkClicked(const QUrl& url);
};

// Makes the page of a window; the window becomes its parent.
using InfoPageFactory = std::function<InfoPage*(QWidget* parent)>;

// The default page, for an empty factory: the web engine's where WebInfoPage is linked in (it
// installs itself, so a program that never names it does not load the web engine), else a
// blank page.
InfoPage* createInfoPage(const InfoPageFactory& factory, QWidget* parent);
void setDefaultInfoPages(InfoPageFactory pages);

// Whether a link leaves the client's local files and resources.
bool isExternalLink(const QUrl& url);
