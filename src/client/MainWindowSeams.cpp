/*
 * Fills the main window's outside parts without a web engine or a chat connection. Pages are bare
 * frames that record their host, requested addresses and title-hidden flag as dynamic properties.
 * The browser is one frame window kept as a direct child of its owner. The XMPP start is only
 * logged.
 */
#include "client/MainWindowSeams.h"

#include "client/ClientLog.h"

#include <QDebug>
#include <QVariant>

QWidget* PlainWebPages::createPage(QWidget* parent, const QString& objectName, const QString& host, WebPageCalls)
{
    auto* page = new QFrame(parent);
    page->setObjectName(objectName);
    page->setProperty("mahjongHost", host);
    return page;
}

void PlainWebPages::load(QWidget* page, const QUrl& url, const QUrl& errorUrl)
{
    page->setProperty("pageUrl", url);
    page->setProperty("errorUrl", errorUrl);
}

void PlainWebPages::setTitle(QWidget* page, const QPixmap&, bool hidden)
{
    page->setProperty("titleHidden", hidden);
}

// An existing "embeddedBrowser" child is reused. WA_DeleteOnClose destroys it when closed, so the
// next call makes a new one.
void PlainWebPages::openBrowser(QWidget* owner, const QUrl& url, std::function<void(const QString&)>)
{
    auto* browser = owner->findChild<QFrame*>(QStringLiteral("embeddedBrowser"), Qt::FindDirectChildrenOnly);
    if (!browser) {
        browser = new QFrame(owner, Qt::Window);
        browser->setObjectName(QStringLiteral("embeddedBrowser"));
        browser->setAttribute(Qt::WA_DeleteOnClose);
    }
    browser->setProperty("pageUrl", url);
    browser->show();
}

void PlainWebPages::hideBrowser(QWidget* owner)
{
    if (auto* browser = owner->findChild<QFrame*>(QStringLiteral("embeddedBrowser"), Qt::FindDirectChildrenOnly))
        browser->hide();
}

void NoChat::startXmpp(const XmppStart& start)
{
    qCInfo(lcClient).noquote() << "chat connection to" << start.host << start.port << "as" << start.user
                               << "is not available in this build";
}
