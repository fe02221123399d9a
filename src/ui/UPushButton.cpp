/*
 * Extends a push button with an id carried by a second clicked signal and with a tooltip that
 * appends the shortcut. The composed tooltip is cached. It is rebuilt only when the shortcut or
 * the tooltip has changed, or, for an empty tooltip, when the button text has. event() shows it
 * for every tooltip request.
 */
#include "ui/UPushButton.h"

#include <QHelpEvent>
#include <QToolTip>

UPushButton::UPushButton(QWidget* parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &UPushButton::onClicked);
}

UPushButton::UPushButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    connect(this, &QPushButton::clicked, this, &UPushButton::onClicked);
}

void UPushButton::onClicked()
{
    // With the default id of -1, only the plain clicked() signal is emitted.
    if (m_id >= 0)
        emit clicked(m_id);
}

QString UPushButton::composedToolTip()
{
    const QKeySequence currentShortcut = shortcut();
    const QString currentToolTip = toolTip();
    const bool stale = currentShortcut != m_cachedShortcut || currentToolTip != m_cachedToolTip
        || (m_cachedToolTip.isEmpty() && text() != m_cachedText);
    if (stale) {
        m_cachedShortcut = currentShortcut;
        m_cachedToolTip = currentToolTip;
        QString base = currentToolTip;
        if (base.isEmpty()) {
            m_cachedText = text();
            base = m_cachedText;
        }
        if (!currentShortcut.isEmpty())
            base += QStringLiteral(" (") + currentShortcut.toString(QKeySequence::NativeText) + QLatin1Char(')');
        m_composedToolTip = base;
    }
    return m_composedToolTip;
}

bool UPushButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), composedToolTip(), this);
        // Returning true keeps the base button from showing its plain tooltip.
        return true;
    }
    return QPushButton::event(event);
}
