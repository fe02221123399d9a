#include "web/UrlHandler.h"

#include "domain/Tile.h"
#include "server/ConnectionManager.h"
#include "web/WebLog.h"

#include <QTimer>
#include <QUrlQuery>

namespace {

// "{host}" is left for the addressing expander to fill; it is used only when the server's address
// is empty.
const QString rulesFallback = QStringLiteral("http://{host}/about_rules.html");

// Browser: the system browser by default. EmbeddedFirst: the embedded browser unless the URL says
// otherwise. Internal: a page the main window shows itself. None: nothing is opened.
enum class Opening { None, Browser, EmbeddedFirst, Internal };

struct PageKind {
    Opening opening;
    QString fallback;
};

// ADVERTISEMENT_OVERLAY, and any value not listed, falls through to Opening::None, so its answer
// only closes the request with webPageReceived.
PageKind pageKind(WebPageRequest::enum_t page)
{
    using namespace WebPageRequest;
    switch (page) {
    case POST_REGISTRATION:
    case FULL_REGISTRATION:
    case TERMS:
    case RESET_PASSWORD:
        return { Opening::Browser, QString() };
    case ACCOUNT:
        return { Opening::EmbeddedFirst, QString() };
    case INTERNAL_WELCOME:
    case INTERNAL_HOWTO:
    case ADVERTISEMENT_LOBBY_SIDE:
        return { Opening::Internal, QString() };
    case SUPPORT:
        return { Opening::Browser, QStringLiteral("http://{host}/support.html") };
    case HELP:
    case RULES_CLASSIC:
    case RULES_INTERNATIONAL:
    case RULES_RIICHI:
    case RULES_HONGKONG:
        return { Opening::Browser, rulesFallback };
    case ADVERTISEMENT_OVERLAY:
        break;
    }
    return { Opening::None, QString() };
}

struct ClientLink {
    QLatin1String prefix;
    WebPageRequest::enum_t page;
};

const QLatin1String myAccount("client://my-account");

// Compared in this order; the first prefix a link begins with decides.
const ClientLink clientLinks[] = {
    { QLatin1String("client://help"), WebPageRequest::HELP },
    { QLatin1String("client://support"), WebPageRequest::SUPPORT },
    { QLatin1String("client://externsupport"), WebPageRequest::SUPPORT },
    { QLatin1String("client://rules/classic"), WebPageRequest::RULES_CLASSIC },
    { QLatin1String("client://rules/riichi"), WebPageRequest::RULES_RIICHI },
    { QLatin1String("client://rules/international"), WebPageRequest::RULES_INTERNATIONAL },
    { QLatin1String("client://rules/hongkong"), WebPageRequest::RULES_HONGKONG },
};

}

UrlHandler::UrlHandler(
    ConnectionManager* connection, const QMap<int, QString>& pageUrls, PageAddressing addressing, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_pageUrls(pageUrls)
    , m_addressing(std::move(addressing))
{
    // A null connection is allowed. Then no server answers arrive, and requestAccountPages always
    // takes the empty-list path.
    if (m_connection) {
        connect(m_connection, &ConnectionManager::subPagesAvailable, this, &UrlHandler::onSubPagesAvailable);
        connect(m_connection, &ConnectionManager::webPage, this, &UrlHandler::onWebPage);
    }
}

QString UrlHandler::language() const
{
    // Both an unset language function and an empty code fall back to "en".
    const QString code = m_addressing.language ? m_addressing.language() : QString();
    return code.isEmpty() ? QStringLiteral("en") : code;
}

void UrlHandler::setLoggedIn()
{
    m_loggedIn = true;
}

void UrlHandler::requestAccountPages()
{
    // The empty answer is sent through a zero timer, so it always reaches a receiver after this
    // call has returned, like a real server answer would.
    if (m_loggedIn && m_connection)
        m_connection->query_sub_pages_available(WebPageRequest::ACCOUNT, language());
    else
        QTimer::singleShot(0, this, &UrlHandler::fakeAccountPagesAvailable);
}

void UrlHandler::openWebPage(WebPageRequest::enum_t page, const QString& subPageHint)
{
    emit webPageRequested(page);
    if (m_connection && m_connection->query_web_page(page, language(), subPageHint) < 0) {
        // Nothing was sent, so no answer will close what webPageRequested opened.
        qCWarning(lcWeb) << "Web page not requested:" << int(page);
        emit webPageReceived(page);
    }
}

QUrl UrlHandler::expandPageUrl(const QString& text, const QString& fallback) const
{
    // Without an expander the text, or the fallback when the text is empty, is used as it is, and
    // a "{host}" in the fallback stays unfilled.
    if (!m_addressing.expand)
        return QUrl(text.isEmpty() ? fallback : text);
    return QUrl(m_addressing.expand(text, fallback));
}

void UrlHandler::onWebPage(WebPageRequest::enum_t page, const QString& url)
{
    QString address = url;
    // Overrides are keyed by the page kind's integer value and replace whatever the server sent,
    // including an empty address.
    const auto override = m_pageUrls.constFind(int(page));
    if (override != m_pageUrls.constEnd()) {
        qCWarning(lcWeb).noquote() << "Overriding web page"
                                   << QString::fromStdString(webPageRequestName(page)) + QStringLiteral(", ") + url
                + QStringLiteral(" with ") + *override;
        address = *override;
    }
    const PageKind kind = pageKind(page);
    switch (kind.opening) {
    case Opening::Browser:
        // true makes the system browser the default target; EmbeddedFirst passes false, so
        // opensInEmbeddedBrowser favours the embedded browser.
        emit launchBrowser(expandPageUrl(address, kind.fallback), true);
        break;
    case Opening::EmbeddedFirst:
        emit launchBrowser(expandPageUrl(address, kind.fallback), false);
        break;
    case Opening::Internal:
        emit internalPage(page, expandPageUrl(address, kind.fallback));
        break;
    case Opening::None:
        break;
    }
    // Emitted for every kind, None included, so every webPageRequested that got an answer is
    // matched.
    emit webPageReceived(page);
}

void UrlHandler::onSubPagesAvailable(WebPageRequest::enum_t request, const QList<QPair<QString, QString>>& subPageHints)
{
    if (request == WebPageRequest::ACCOUNT)
        emit accountPagesAvailable(subPageHints);
}

void UrlHandler::fakeAccountPagesAvailable()
{
    emit accountPagesAvailable({});
}

QString UrlHandler::accountSubPageHint(const QString& rest)
{
    // Only the first non-empty path segment counts: "/withdraw/x" gives "withdraw", so "TFM". An
    // empty rest gives "TTM", the same as "deposit".
    const QString part = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts).value(0);
    if (part.isEmpty() || part == QLatin1String("deposit"))
        return QStringLiteral("TTM");
    if (part == QLatin1String("withdraw"))
        return QStringLiteral("TFM");
    if (part == QLatin1String("hand_history"))
        return QStringLiteral("HH");
    qCWarning(lcWeb).noquote() << part + QStringLiteral(": not a recognized as my-account sub page alias, try as hint");
    // An unknown alias is passed on unchanged as the hint itself.
    return part;
}

bool UrlHandler::opensInEmbeddedBrowser(const QUrl& url, bool defaultExternalTarget)
{
    const QString target = QUrlQuery(url).queryItemValue(QStringLiteral("_Target"));
    if (target == QLatin1String("internal"))
        return true;
    if (target == QLatin1String("external"))
        return false;
    return !defaultExternalTarget;
}

void UrlHandler::openUrl(const QString& url)
{
    if (url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://"))) {
        // Web links are expanded with no fallback and open in the system browser unless their
        // "_Target" says otherwise.
        emit launchBrowser(expandPageUrl(url, QString()), true);
        return;
    }
    if (url.startsWith(myAccount)) {
        openWebPage(WebPageRequest::ACCOUNT, accountSubPageHint(url.mid(myAccount.size())));
        return;
    }
    for (const ClientLink& link : clientLinks) {
        if (url.startsWith(link.prefix)) {
            openWebPage(link.page);
            return;
        }
    }
    qCDebug(lcWeb) << "link ignored:" << url;
}
