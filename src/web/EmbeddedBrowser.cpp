/*
 * Shows web pages in a dialog, with a fixed-size web view above a bottom row of address line,
 * progress bar and lock icon. The view's signals set the window title, the progress, the address
 * and the icon. A JavaScript interface attached to the page can close the dialog or ask for an
 * external browser, and pop-ups forward that request here. showUrl reuses an open browser of the
 * owner or makes a new one, and closing the window deletes it.
 */
#include "web/EmbeddedBrowser.h"

#include "web/EmbeddedWebView.h"
#include "web/JavascriptInterface.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QVBoxLayout>

EmbeddedBrowser::EmbeddedBrowser(QWidget* parent)
    : MahjongDialog(parent, ShowCloseButton)
    , m_form(std::make_unique<Form>())
    , m_interface(new JavascriptInterface(this))
    , m_content(new QFrame)
{
    // The form is built into a frame of its own, which the dialog then shows as its content; that
    // frame's own title is cleared.
    setupForm(m_content);
    setContent(m_content);
    m_content->setWindowTitle(QString());
    // Page titles are the page's text, never markup of ours.
    titleLabel()->setTextFormat(Qt::PlainText);

    m_form->webView->setPopupOwner(parent);
    m_interface->attach(m_form->webView->page());

    connect(m_form->webView, &EmbeddedWebView::titleChanged, this, &EmbeddedBrowser::onTitleChanged);
    connect(m_form->webView, &EmbeddedWebView::loadProgress, this, &EmbeddedBrowser::onLoadProgress);
    connect(m_form->webView, &EmbeddedWebView::loadStarted, this, &EmbeddedBrowser::onLoadStarted);
    connect(m_form->webView, &EmbeddedWebView::loadFinished, this, &EmbeddedBrowser::onLoadFinished);
    connect(m_form->webView, &EmbeddedWebView::urlChanged, this, &EmbeddedBrowser::onUrlChanged);
    connect(m_interface, &JavascriptInterface::onClose, this, &EmbeddedBrowser::close);
    connect(m_interface, &JavascriptInterface::onLaunchBrowser, this, &EmbeddedBrowser::launchBrowser);
    // Links a pop-up passes to the client go where this window's go.
    connect(m_form->webView, &EmbeddedWebView::popupOpened, this, [this](EmbeddedBrowser* popup) {
        // This connection is made once for each opened pop-up, and each pop-up passes on the
        // requests of its own pop-ups in the same way.
        connect(popup, &EmbeddedBrowser::launchBrowser, this, &EmbeddedBrowser::launchBrowser);
    });

    // The address line stays hidden; a stretch in front of the remaining items pushes the progress
    // bar and the icon to the right.
    m_form->url->hide();
    m_form->bottomFrameLayout->insertStretch(0);
}

EmbeddedBrowser::~EmbeddedBrowser() = default;

void EmbeddedBrowser::setupForm(QFrame* content)
{
    if (content->objectName().isEmpty())
        content->setObjectName(QStringLiteral("EmbeddedBrowser"));
    content->resize(940, 572);
    content->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    content->setMinimumSize(0, 0);
    content->setFrameShadow(QFrame::Raised);
    content->setLineWidth(0);

    m_form->verticalLayout = new QVBoxLayout(content);
    m_form->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_form->verticalLayout->setSpacing(0);
    m_form->verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_form->webView = new EmbeddedWebView(content);
    m_form->webView->setObjectName(QStringLiteral("webView"));
    // Equal minimum and maximum sizes fix the view at 940 by 540 pixels.
    m_form->webView->setMinimumSize(940, 540);
    m_form->webView->setMaximumSize(940, 540);
    m_form->webView->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_form->webView->setAccessibleName(QString());
    // The view starts on an empty page until setUrl gives it one.
    m_form->webView->setUrl(QUrl(QStringLiteral("about:blank")));
    m_form->verticalLayout->addWidget(m_form->webView);

    m_form->bottomFrame = new QFrame(content);
    m_form->bottomFrame->setObjectName(QStringLiteral("bottomFrame"));
    m_form->bottomFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_form->bottomFrame->setFrameShadow(QFrame::Raised);
    m_form->bottomFrame->setLineWidth(0);

    m_form->bottomFrameLayout = new QHBoxLayout(m_form->bottomFrame);
    m_form->bottomFrameLayout->setObjectName(QStringLiteral("bottomFrameLayout"));
    m_form->bottomFrameLayout->setContentsMargins(0, 0, 0, 0);

    m_form->url = new QLineEdit(m_form->bottomFrame);
    m_form->url->setObjectName(QStringLiteral("url"));
    m_form->url->setReadOnly(true);
    m_form->bottomFrameLayout->addWidget(m_form->url);

    m_form->progressBar = new QProgressBar(m_form->bottomFrame);
    m_form->progressBar->setObjectName(QStringLiteral("progressBar"));
    m_form->progressBar->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_form->progressBar->setMinimumWidth(100);
    m_form->progressBar->setValue(24);
    // The bar shows no percentage text; onLoadStarted shows it and onLoadFinished hides it.
    m_form->progressBar->setTextVisible(false);
    m_form->progressBar->setFormat(QStringLiteral("%p%"));
    m_form->bottomFrameLayout->addWidget(m_form->progressBar);

    m_form->encryptedIcon = new QLabel(m_form->bottomFrame);
    m_form->encryptedIcon->setObjectName(QStringLiteral("encryptedIcon"));
    m_form->encryptedIcon->setMinimumSize(32, 32);
    m_form->encryptedIcon->setMaximumSize(32, 32);
    m_form->bottomFrameLayout->addWidget(m_form->encryptedIcon);

    m_form->verticalLayout->addWidget(m_form->bottomFrame);
    // Sets the icon's pixmap and tooltip for the current security state as soon as the form is
    // built.
    retranslateUi();
}

// The title is the page's: a language change keeps it.
void EmbeddedBrowser::retranslateUi()
{
    // The icon shows a pixmap, so any text is cleared; showSecurity sets its tooltip in the
    // current language.
    m_form->encryptedIcon->setText(QString());
    showSecurity();
}

EmbeddedWebView* EmbeddedBrowser::webView() const
{
    return m_form->webView;
}

QLabel* EmbeddedBrowser::encryptedIcon() const
{
    return m_form->encryptedIcon;
}

QProgressBar* EmbeddedBrowser::progressBar() const
{
    return m_form->progressBar;
}

QLineEdit* EmbeddedBrowser::urlLine() const
{
    return m_form->url;
}

void EmbeddedBrowser::setUrl(const QUrl& url)
{
    m_form->webView->setUrl(url);
    // The address line shows the requested URL at once; onUrlChanged later replaces it with the
    // URL the view reports.
    m_form->url->setText(url.toString());
}

EmbeddedBrowser* EmbeddedBrowser::showUrl(
    QWidget* owner, const QUrl& url, const std::function<void(EmbeddedBrowser*)>& made)
{
    // Only a child of owner that is not hidden is reused, and the made callback runs only for a
    // newly made browser. Without an owner, a new top-level browser is made each time.
    EmbeddedBrowser* window = nullptr;
    if (owner) {
        // A closed window waits hidden for its deletion; it is not open any more.
        for (EmbeddedBrowser* candidate : owner->findChildren<EmbeddedBrowser*>()) {
            if (!candidate->isHidden()) {
                window = candidate;
                break;
            }
        }
    }
    if (!window) {
        window = new EmbeddedBrowser(owner);
        if (made)
            made(window);
    }
    // Closing the window, whether reused or new, deletes it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setUrl(url);
    window->showAndRaise(true);
    return window;
}

void EmbeddedBrowser::onTitleChanged(const QString& title)
{
    setWindowTitle(title);
}

void EmbeddedBrowser::onLoadProgress(int progress)
{
    m_form->progressBar->setValue(progress);
}

void EmbeddedBrowser::onUrlChanged(const QUrl& url)
{
    // Only the https scheme counts as secure. Any other scheme, about:blank included, shows the
    // insecure icon.
    m_secure = url.scheme() == QLatin1String("https");
    showSecurity();
    m_form->url->setText(url.toString());
}

void EmbeddedBrowser::showSecurity()
{
    if (m_secure) {
        m_form->encryptedIcon->setPixmap(QPixmap(QStringLiteral("resources:/safe.png")));
        m_form->encryptedIcon->setToolTip(tr("Secure connection"));
    } else {
        m_form->encryptedIcon->setPixmap(QPixmap(QStringLiteral("resources:/unsafe.png")));
        m_form->encryptedIcon->setToolTip(tr("Insecure connection"));
    }
}

void EmbeddedBrowser::onLoadStarted()
{
    m_form->progressBar->show();
}

void EmbeddedBrowser::onLoadFinished(bool)
{
    m_form->progressBar->hide();
}

void EmbeddedBrowser::closeEvent(QCloseEvent* event)
{
    // The interface's closeEvent signal is emitted before the dialog handles the close.
    emit m_interface->closeEvent();
    MahjongDialog::closeEvent(event);
}

void EmbeddedBrowser::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The view takes the new default locale before the icon's tooltip is translated again.
        m_form->webView->setLocale(QLocale());
        retranslateUi();
    }
    MahjongDialog::changeEvent(event);
}
