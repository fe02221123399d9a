#include "tournaments/WebInfoPage.h"

#include "web/EmbeddedWebView.h"

#include <QVBoxLayout>

namespace {

// Hands external links to the window instead of following them.
class InfoWebEnginePage : public EmbeddedWebEnginePage {
public:
    InfoWebEnginePage(WebInfoPage* owner, QObject* parent)
        : EmbeddedWebEnginePage(parent)
        , m_owner(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (type == NavigationTypeLinkClicked && isExternalLink(url)) {
            emit m_owner->linkClicked(url);
            return false;
        }
        return EmbeddedWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

    QWebEnginePage* createWindow(WebWindowType) override
    {
        // An information page opens no windows of its own.
        return nullptr;
    }

private:
    WebInfoPage* m_owner;
};

}

void InfoPage::setTransparent()
{
    QPalette palette = this->palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        palette.setBrush(QPalette::ColorGroup(group), QPalette::Base, Qt::transparent);
    setPalette(palette);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

InfoPage* createInfoPage(const InfoPageFactory& factory, QWidget* parent)
{
    if (factory)
        return factory(parent);
    return new WebInfoPage(parent);
}

bool isExternalLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme != QLatin1String("file") && scheme != QLatin1String("qrc") && scheme != QLatin1String("about")
        && scheme != QLatin1String("data") && !scheme.isEmpty();
}

WebInfoPage::WebInfoPage(QWidget* parent)
    : InfoPage(parent)
    , m_view(new EmbeddedWebView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setPage(new InfoWebEnginePage(this, m_view));
    connect(m_view, &QWebEngineView::loadFinished, this, &InfoPage::loadFinished);
    m_view->setUrl(QUrl(QStringLiteral("about:blank")));
}

void WebInfoPage::load(const QUrl& url)
{
    m_view->load(url);
}

void WebInfoPage::stop()
{
    m_view->stop();
}

void WebInfoPage::clear()
{
    m_view->setHtml(QString());
}

void WebInfoPage::setTransparent()
{
    InfoPage::setTransparent();
    m_view->page()->setBackgroundColor(Qt::transparent);
    m_view->setAttribute(Qt::WA_OpaquePaintEvent, false);
}
