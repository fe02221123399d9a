/*
 * Keeps a label's full text apart from the text it shows. Each change of text, width, mode or
 * language elides the full text again to the current width. The size hint is measured only when
 * the text changes, and always from the full text.
 */
#include "ui/ULabel.h"

#include "base/Utils.h"
#include "ui/TextUtils.h"

#include <QEvent>

ULabel::ULabel(QWidget* parent, Qt::WindowFlags f)
    : QLabel(parent, f)
{
}

ULabel::ULabel(const QString& text, QWidget* parent, Qt::WindowFlags f)
    : QLabel(parent, f)
{
    setText(text);
}

void ULabel::setText(const QString& text)
{
    // An unchanged text returns early, so setting the same text again skips the elide and the
    // measuring.
    if (text == m_fullText)
        return;
    m_fullText = text;
    setToolTip(text);
    elide();
    updateSizeHint();
}

void ULabel::setElideMode(Qt::TextElideMode mode)
{
    if (mode == m_elideMode)
        return;
    m_elideMode = mode;
    elide();
}

void ULabel::elide()
{
    QLabel::setText(Utils::elidedText(fontMetrics(), m_fullText, m_elideMode, width()));
}

void ULabel::updateSizeHint()
{
    // Measure the full text, then put the elided one back.
    const QString shown = text();
    QLabel::setText(m_fullText);
    m_sizeHint = QLabel::sizeHint();
    QLabel::setText(shown);
}

QSize ULabel::sizeHint() const
{
    return m_sizeHint;
}

QSize ULabel::minimumSizeHint() const
{
    if (m_elideMode == Qt::ElideNone)
        return sizeHint();
    // A width of -1 sets no minimum, so a layout may shrink the label below its text.
    return QSize(-1, QLabel::minimumSizeHint().height());
}

void ULabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ULabel::changeEvent(QEvent* event)
{
    // The ellipsis is translated.
    if (event->type() == QEvent::LanguageChange)
        elide();
    QLabel::changeEvent(event);
}
