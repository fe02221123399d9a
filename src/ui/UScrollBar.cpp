/*
 * Skips the repaint a range change would bring when the bar would look the same. paintEvent
 * records the bar's looks after any paint that covers the whole bar. For a range change,
 * sliderChange compares the current looks with that record before letting the base repaint.
 */
#include "ui/UScrollBar.h"

#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionSlider>

UScrollBar::UScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
}

void UScrollBar::sliderChange(SliderChange change)
{
    // A value or a step changed is repainted as the base bar does; so is a range only while
    // nothing is known of what the bar shows.
    if (change == SliderRangeChange && !m_painted.isEmpty() && looks() == m_painted)
        return;
    QScrollBar::sliderChange(change);
}

void UScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    // A partial paint leaves the rest of the bar unknown, so the record is cleared and the next
    // range change repaints.
    if (QRegion(rect()).subtracted(event->region()).isEmpty())
        m_painted = looks();
    else
        m_painted.clear();
}

QList<int> UScrollBar::looks() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Flags for an empty range and for the value and position at either end come first, then the
    // x, y, width and height of each of eight parts.
    QList<int> looks { option.minimum == option.maximum, option.sliderValue == option.minimum,
        option.sliderValue == option.maximum, option.sliderPosition == option.minimum,
        option.sliderPosition == option.maximum };
    for (const QStyle::SubControl part : { QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine,
             QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarAddPage, QStyle::SC_ScrollBarSlider,
             QStyle::SC_ScrollBarFirst, QStyle::SC_ScrollBarLast, QStyle::SC_ScrollBarGroove }) {
        const QRect r = style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
        looks << r.x() << r.y() << r.width() << r.height();
    }
    return looks;
}
