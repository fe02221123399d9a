/*
 * Keeps every chat line in a map ordered by local time and arrival, and draws them into the text
 * document. A line no older than the last one drawn is appended in place. An older one schedules a
 * single delayed rebuild that redraws the whole map. A change of language also rebuilds, asking
 * the client-written lines for their text again. Sender names are links built by ChatLines. A
 * click or a context menu on a user link emits userMenuRequested, and manager and unknown links
 * open nothing.
 */
#include "chat/ChatOutputWidget.h"

#include "base/Utils.h"
#include "chat/ChatLog.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QImage>
#include <QScrollBar>
#include <QTextDocument>

ChatOutputWidget::ChatOutputWidget(QWidget* parent)
    : QTextBrowser(parent)
{
    // Defaults until the style sheet sets the properties; the unknown and manager colours stay
    // invalid, so nickStyle falls back to nickColor for them.
    m_style.timeColor = QColor(Qt::yellow);
    m_style.nickColor = QColor(Qt::yellow);
    m_style.chatMessageColor = QColor(Qt::white);
    m_style.systemMessageColor = QColor(0xce, 0xb6, 0x93);
    m_style.dateSeparatorColor = QColor(0x98, 0x7d, 0x60);
    setReadOnly(true);
    // Links must not navigate (that would replace the transcript); clicks arrive through
    // anchorClicked instead.
    setOpenLinks(false);
    // Each line may bring a date line; the document never holds more than the kept lines need.
    document()->setMaximumBlockCount(2 * maxLines);
    // Single-shot, so a burst of late lines gives one rebuild 500 ms after the first of them.
    m_repopulateTimer.setSingleShot(true);
    m_repopulateTimer.setInterval(repopulateDelayMs);
    connect(&m_repopulateTimer, &QTimer::timeout, this, &ChatOutputWidget::repopulateMessages);
    connect(this, &QTextBrowser::anchorClicked, this, &ChatOutputWidget::onAnchorClicked);
}

ChatOutputWidget::~ChatOutputWidget() = default;

void ChatOutputWidget::addMessage(const QDateTime& time, const QString& nick, const QString& text, SenderKind kind)
{
    // Fields in declaration order: person, nick, text, kind, systemText.
    appendLine(time, Line { true, nick, text, kind, {} });
}

void ChatOutputWidget::addSystemMessage(const QDateTime& time, const QString& text)
{
    // A fixed system text with no function, so lineHtml shows text as given.
    appendLine(time, Line { false, {}, text, Unknown, {} });
}

void ChatOutputWidget::addSystemMessage(const QDateTime& time, const std::function<QString()>& text)
{
    // text stays empty; the function is called each time the line is drawn.
    appendLine(time, Line { false, {}, {}, Unknown, text });
}

QString ChatOutputWidget::lineHtml(const QDateTime& localTime, const Line& line) const
{
    // The function wins over text, so a rebuild after a change of language gets the new
    // translation.
    if (line.systemText)
        return ChatLines::systemHtml(m_style, line.systemText());
    if (!line.person)
        return ChatLines::systemHtml(m_style, line.text);
    // The cast holds because both enums use the same values 0, 1 and 2.
    return ChatLines::messageHtml(
        m_style, Utils::formatTime(localTime), line.nick, line.text, static_cast<ChatLines::SenderKind>(line.kind));
}

void ChatOutputWidget::appendLine(const QDateTime& time, Line line)
{
    // Keys use local time, so date lines follow the local calendar.
    const QDateTime local = time.toLocalTime();
    // The arrival counter makes every key unique, so emplace always inserts; .first is the
    // iterator to the new entry.
    const auto added = m_lines.emplace(Key { local, m_arrivals++ }, std::move(line)).first;
    // With 2001 entries the earliest by time is erased; if that was the new line, added no longer
    // points anywhere and must not be used.
    if (int(m_lines.size()) > maxLines) {
        const bool oldest = added == m_lines.begin();
        m_lines.erase(m_lines.begin());
        if (oldest)
            return; // older than every kept line: nothing to show
    }
    // m_lastShown is null at the start and after a rebuild; an equal time goes at the end, which
    // matches map order since its arrival number is higher.
    if (m_lastShown.isNull() || local >= m_lastShown) {
        showLine(local, added->second);
        scrollToEnd();
        return;
    }
    // Lines added while the rebuild waits do not restart the timer; newer ones still append
    // directly, and the rebuild redraws them all from the map.
    if (!m_repopulatePending) {
        m_repopulatePending = true;
        m_repopulateTimer.start();
    }
}

void ChatOutputWidget::showLine(const QDateTime& localTime, const Line& line)
{
    // Only a later day adds a date line, and lines are drawn in time order, so each day gets one
    // date line.
    if (m_lastShown.isNull() || localTime.date() > m_lastShown.date())
        append(ChatLines::dateHtml(m_style, Utils::formatDate(localTime)));
    append(lineHtml(localTime, line));
    m_lastShown = localTime;
}

void ChatOutputWidget::scrollToEnd()
{
    QScrollBar* bar = verticalScrollBar();
    // While the user drags the slider, the view is not pulled to the end.
    if (!bar->isSliderDown())
        bar->setValue(bar->maximum());
}

void ChatOutputWidget::repopulateMessages()
{
    // Stopped here too, because a direct call (language change) could otherwise be followed by a
    // second rebuild from the timer.
    m_repopulateTimer.stop();
    m_repopulatePending = false;
    // Reset so the first redrawn line gets its date line again.
    m_lastShown = QDateTime();
    clear();
    for (const auto& [key, line] : m_lines)
        showLine(key.first, line);
    scrollToEnd();
}

void ChatOutputWidget::changeEvent(QEvent* event)
{
    // The locale is set before the translators change, so both are new by now.
    if (event->type() == QEvent::LanguageChange && !m_lines.empty())
        repopulateMessages();
    QTextBrowser::changeEvent(event);
}

QVariant ChatOutputWidget::loadResource(int type, const QUrl& name)
{
    // The manager mark lives under the language's text images, a search path QTextBrowser
    // does not know.
    if (type == QTextDocument::ImageResource && name.scheme() == QLatin1String("textimages")) {
        // The whole URL string is given to QImage as a "prefix:file" name; a null image falls
        // through to the base loader.
        const QImage image(name.toString());
        if (!image.isNull())
            return image;
    }
    return QTextBrowser::loadResource(type, name);
}

QString ChatOutputWidget::userOfLink(const QUrl& url)
{
    // Manager and unknown links give an empty nick, so they open no menu.
    if (url.scheme() != ChatLines::linkScheme(ChatLines::SenderKind::User))
        return QString();
    return ChatLines::nickFromUrl(url);
}

void ChatOutputWidget::onAnchorClicked(const QUrl& url)
{
    qCDebug(lcChat) << "Anchor clicked, url:" << url;
    const QString nick = userOfLink(url);
    // A user link of another shape gives an empty nick and is ignored.
    if (!nick.isEmpty())
        emit userMenuRequested(nick, QCursor::pos());
}

void ChatOutputWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // The link target under the pointer, empty off any link.
    const QString anchor = anchorAt(event->pos());
    if (anchor.isEmpty()) {
        QTextBrowser::contextMenuEvent(event);
        return;
    }
    const QUrl url(anchor);
    const QString scheme = url.scheme();
    // A user link opens the player menu at the event's global position instead of the text menu.
    if (scheme == ChatLines::linkScheme(ChatLines::SenderKind::User)) {
        const QString nick = userOfLink(url);
        if (!nick.isEmpty())
            emit userMenuRequested(nick, event->globalPos());
        // Returns even for an empty nick, so no text menu appears over a user link either.
        return;
    }
    // Manager and unknown senders have no menu, and no text menu appears over their names.
    if (scheme != ChatLines::linkScheme(ChatLines::SenderKind::Manager)
        && scheme != ChatLines::linkScheme(ChatLines::SenderKind::Unknown))
        QTextBrowser::contextMenuEvent(event);
}
