/*
 * Builds a frame with a title area on top and, added below it later, a see-through web view whose
 * scripts reach a JavascriptInterface. Only createView makes the view: setUrl calls it when the
 * frame is visible with a real address, showEvent calls it, and webView() calls it on demand;
 * until then the address waits in m_url. A failed load defers onError, which navigates to the
 * error address.
 */
#include "web/EmbeddedWebPage.h"

#include "web/EmbeddedWebView.h"
#include "web/JavascriptInterface.h"
#include "web/WebLog.h"

#include <QEvent>
#include <QLabel>
#include <QSpacerItem>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEngineSettings>
#include <QWebEngineView>

EmbeddedWebPage::EmbeddedWebPage(QWidget* parent)
    : QFrame(parent)
    , m_form(std::make_unique<Form>())
    , m_interface(new JavascriptInterface(this))
{
    setupForm();
    // Each of the four script calls is re-emitted unchanged as this frame's signal of the same
    // name.
    connect(m_interface, &JavascriptInterface::onDisplayTab, this, &EmbeddedWebPage::displayTab);
    connect(m_interface, &JavascriptInterface::onJoinTable, this, &EmbeddedWebPage::joinTable);
    connect(m_interface, &JavascriptInterface::onLaunchBrowser, this, &EmbeddedWebPage::launchBrowser);
    connect(m_interface, &JavascriptInterface::onDisplayTournament, this, &EmbeddedWebPage::displayTournament);
}

// Form only holds pointers; the widgets and the spacer go with their Qt parents and layouts, not
// with m_form.
EmbeddedWebPage::~EmbeddedWebPage() = default;

void EmbeddedWebPage::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("EmbeddedView"));
    resize(539, 438);
    setAutoFillBackground(false);

    m_form->vboxLayout = new QVBoxLayout(this);
    m_form->vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    m_form->vboxLayout->setSpacing(0);
    m_form->vboxLayout->setContentsMargins(0, 0, 0, 0);

    m_form->embeddedTopFrame = new QFrame(this);
    m_form->embeddedTopFrame->setObjectName(QStringLiteral("embeddedTopFrame"));
    m_form->embeddedTopFrame->setFrameShape(QFrame::NoFrame);
    m_form->embeddedTopFrame->setMinimumHeight(75);

    m_form->vboxLayout1 = new QVBoxLayout(m_form->embeddedTopFrame);
    m_form->vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    m_form->vboxLayout1->setSpacing(0);
    const int side = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    m_form->vboxLayout1->setContentsMargins(side, 0, style()->pixelMetric(QStyle::PM_LayoutRightMargin), 0);

    m_form->title = new QLabel(m_form->embeddedTopFrame);
    m_form->title->setObjectName(QStringLiteral("title"));
    m_form->title->setTextFormat(Qt::PlainText);
    m_form->title->setAlignment(Qt::AlignCenter);
    m_form->vboxLayout1->addWidget(m_form->title);

    m_form->spacer = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_form->vboxLayout1->addItem(m_form->spacer);

    m_form->subTitle = new QLabel(m_form->embeddedTopFrame);
    m_form->subTitle->setObjectName(QStringLiteral("subTitle"));
    m_form->subTitle->setTextFormat(Qt::PlainText);
    m_form->vboxLayout1->addWidget(m_form->subTitle);

    m_form->vboxLayout->addWidget(m_form->embeddedTopFrame);

    // Placeholder text until the owner sets its own through titleLabel().
    m_form->title->setText(QStringLiteral("TextLabel"));
}

// Three cases: a view that already exists navigates at once; a visible frame with a real address
// gets its view now, and the view loads m_url; otherwise the address is only stored. For example,
// setUrl("about:blank"), or any address while hidden, makes no view.
void EmbeddedWebPage::setUrl(const QUrl& url)
{
    m_url = url;
    if (m_form->webView)
        m_form->webView->setUrl(url);
    else if (isVisible() && showsSomething(url))
        createView();
}

bool EmbeddedWebPage::showsSomething(const QUrl& url)
{
    // Empty and about:blank count as nothing to show; any other address, even an invalid one,
    // counts as something.
    return !url.isEmpty() && url != QUrl(QStringLiteral("about:blank"));
}

void EmbeddedWebPage::showEvent(QShowEvent* event)
{
    // Before the first paint: the view's layout place is taken before anything is drawn.
    if (!m_form->webView && showsSomething(m_url))
        createView();
    QFrame::showEvent(event);
}

QWebEngineView* EmbeddedWebPage::createView()
{
    // Later calls return the same view, so the page, the interface and the signal are set up only
    // once.
    if (m_form->webView)
        return m_form->webView;
    m_form->webView = new QWebEngineView(this);
    m_form->webView->setObjectName(QStringLiteral("webView"));
    m_form->webView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The page is a child of the view and goes with it; it brings the shared profile, console
    // logging and certificate handling.
    m_form->webView->setPage(new EmbeddedWebEnginePage(m_form->webView));
    // The page has an error page of its own.
    m_form->webView->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // See-through, so the frame's style-sheet background shows behind a page without one.
    m_form->webView->page()->setBackgroundColor(Qt::transparent);
    QPalette palette = m_form->webView->palette();
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        palette.setBrush(group, QPalette::Window, Qt::transparent);
        palette.setBrush(group, QPalette::Base, Qt::transparent);
    }
    m_form->webView->setPalette(palette);
    // Not opaque, so the frame beneath is painted before the view's see-through pixels.
    m_form->webView->setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Added after setupForm's top frame, so the view sits below the title area.
    m_form->vboxLayout->addWidget(m_form->webView);

    // Attached and connected before the first setUrl, so the script is in place for the first
    // document and a failure of that first load is seen.
    m_interface->attach(m_form->webView->page());
    connect(m_form->webView->page(), &QWebEnginePage::loadingChanged, this, &EmbeddedWebPage::onLoadingChanged);
    // m_url is empty only when webView() forced the view early; about:blank then gives the page a
    // document.
    m_form->webView->setUrl(m_url.isEmpty() ? QUrl(QStringLiteral("about:blank")) : m_url);
    return m_form->webView;
}

void EmbeddedWebPage::setTitleHidden(bool hidden)
{
    m_form->embeddedTopFrame->setHidden(hidden);
}

QLabel* EmbeddedWebPage::titleLabel() const
{
    return m_form->title;
}

QLabel* EmbeddedWebPage::subTitleLabel() const
{
    return m_form->subTitle;
}

void EmbeddedWebPage::setMahjongHost(const QString& host)
{
    m_interface->setMahjongHost(host);
}

QWebEngineView* EmbeddedWebPage::webView()
{
    return createView();
}

void EmbeddedWebPage::onLoadingChanged(const QWebEngineLoadingInfo& info)
{
    // Only a real failure falls back; a load stopped on purpose does not.
    if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus)
        return;
    qCInfo(lcWeb).noquote() << "page load failed:" << info.url().toString() << info.errorString();
    // Deferred to the event loop, so the error page's navigation starts after the engine's loading
    // signal has returned.
    QTimer::singleShot(0, this, &EmbeddedWebPage::onError);
}

void EmbeddedWebPage::onError()
{
    // A failed error page is the current page then, so it is not loaded again and again.
    if (m_form->webView && m_errorUrl.isValid() && m_errorUrl != m_form->webView->url())
        m_form->webView->setUrl(m_errorUrl);
}

void EmbeddedWebPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_form->webView)
        m_form->webView->setLocale(QLocale());
    QFrame::changeEvent(event);
}
