/*
 * Supplies tournament windows with an information page. A caller's factory comes first, then a
 * process-wide default set with setDefaultInfoPages, and otherwise a blank page that reports every
 * load as failed.
 */
#include "tournaments/InfoPage.h"
#include "tournaments/TournamentsLog.h"

#include <QMetaObject>
#include <QPalette>

namespace {

InfoPageFactory& defaultPages()
{
    static InfoPageFactory pages;
    return pages;
}

// Shows nothing; every load finishes at once, as a page that failed quietly.
class BlankInfoPage final : public InfoPage {
public:
    using InfoPage::InfoPage;
    void load(const QUrl&) override
    {
        // Queued, so listeners connected after load() returns still receive loadFinished.
        QMetaObject::invokeMethod(
            this, [this] { emit loadFinished(false); }, Qt::QueuedConnection);
    }
    void stop() override { }
    void clear() override { }
};

}

void InfoPage::setTransparent()
{
    QPalette palette = this->palette();
    // Base is made transparent in every colour group, so no group paints the page opaque.
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        palette.setBrush(QPalette::ColorGroup(group), QPalette::Base, Qt::transparent);
    setPalette(palette);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void setDefaultInfoPages(InfoPageFactory pages)
{
    defaultPages() = std::move(pages);
}

InfoPage* createInfoPage(const InfoPageFactory& factory, QWidget* parent)
{
    if (factory)
        return factory(parent);
    if (defaultPages())
        return defaultPages()(parent);
    // Warns each time a blank page is made.
    qCWarning(lcTournaments) << "no web pages in this program; the tournament information stays blank";
    return new BlankInfoPage(parent);
}

bool isExternalLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // An empty scheme, as in a relative link, counts as local.
    return scheme != QLatin1String("file") && scheme != QLatin1String("qrc") && scheme != QLatin1String("about")
        && scheme != QLatin1String("data") && !scheme.isEmpty();
}
