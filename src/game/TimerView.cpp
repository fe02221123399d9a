#include "game/TimerView.h"

#include "table/GameClock.h"
#include "ui/WidgetUtils.h"

#include <QConicalGradient>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

// Qt measures pie angles in sixteenths of a degree; twelve o'clock is 90 degrees.
constexpr int twelveOClock = 90 * 16;
constexpr int fullCircle = 360 * 16;
constexpr int counterIntervalMs = 1000;
constexpr int minimumPieIntervalMs = 100;
// A pie is redrawn about this many times over its span.
constexpr qint64 pieStepsPerSpan = 100;

qint64 msecsBetween(const QDateTime& from, const QDateTime& to)
{
    return from.toUTC().msecsTo(to.toUTC());
}

}

TimerView::TimerView(QWidget* parent, Qt::WindowFlags flags, DisplayType displayType, PieType pieType)
    : QWidget(parent, flags)
    , m_timer(new QTimer(this))
    , m_displayType(displayType)
    , m_pieType(pieType)
    , m_clock(&GameClock::server())
{
    connect(m_timer, &QTimer::timeout, this, [this] {
        stopWhenOver();
        // Out of sight nothing shows the ticks: showing the view starts them again.
        if (!isVisible())
            m_timer->stop();
        update();
    });
}

TimerView::~TimerView() = default;

void TimerView::setTimeSpan(const TimeSpan& span)
{
    m_end = span.end();
    if (!m_end.isValid()) {
        // The next paint stops a running timer.
        m_total = 0;
        update();
        return;
    }

    const QDateTime start = span.start().isValid() ? span.start() : now();
    m_total = std::max<qint64>(0, msecsBetween(start, m_end));
    if (m_total != 0) {
        const qint64 interval = m_displayType == DEC_COUNTER
            ? counterIntervalMs
            : std::max<qint64>(minimumPieIntervalMs, m_total / pieStepsPerSpan);
        // A span of more than 68 years would overflow the timer's int.
        m_interval = static_cast<int>(std::min<qint64>(interval, std::numeric_limits<int>::max()));
        // On a page behind another nothing shows the ticks: showing the view starts them.
        if (Utils::isBehindAnotherPage(*this))
            m_timer->stop();
        else
            m_timer->start(m_interval);
    }
    update();
}

void TimerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A countdown that ended unseen shows its end at this paint and ticks no more.
    if (m_total != 0 && m_end.isValid() && msecsBetween(now(), m_end) >= 0)
        m_timer->start(m_interval);
}

void TimerView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

void TimerView::setEndTime(const QDateTime& end)
{
    setTimeSpan(TimeSpan(now(), end));
}

void TimerView::setDisplayType(DisplayType type)
{
    m_displayType = type;
    update();
}

void TimerView::setPieType(PieType type)
{
    m_pieType = type;
    update();
}

void TimerView::setSolidColor(const QColor& color)
{
    m_solidColor = color;
    update();
}

void TimerView::setShadowOffset(int offset)
{
    m_shadowOffset = offset;
    update();
}

void TimerView::setClock(const GameClock* clock)
{
    m_clock = clock ? clock : &GameClock::server();
    update();
}

void TimerView::stopWhenOver()
{
    // An invalid end lies before any time, so a cleared view stops here too.
    if (m_timer->isActive() && (!m_end.isValid() || msecsBetween(now(), m_end) < 0))
        m_timer->stop();
}

QDateTime TimerView::now() const
{
    return m_clock->now();
}

void TimerView::paintEvent(QPaintEvent*)
{
    const QDateTime current = now();
    const qint64 left = m_end.isValid() ? std::max<qint64>(0, msecsBetween(current, m_end)) : 0;
    const double fraction = m_total > 0 ? double(left) / double(m_total) : 0.0;

    stopWhenOver();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    if (m_displayType == DEC_PIE) {
        if (fraction <= 0)
            return;
        painter.setPen(Qt::NoPen);
        const QRect r = rect().adjusted(0, 0, -m_shadowOffset, -m_shadowOffset);
        const int span = static_cast<int>(fraction * fullCircle);

        if (m_shadowOffset != 0) {
            painter.setBrush(QColor(0, 0, 0, 64));
            painter.drawPie(QRectF(r.translated(m_shadowOffset, m_shadowOffset)), twelveOClock, span);
        }

        if (m_pieType == PIE_GRADIENT) {
            QConicalGradient gradient(r.width() / 2 + 1, r.height() / 2, 90);
            gradient.setColorAt(0.0, Qt::red);
            gradient.setColorAt(0.3, Qt::yellow);
            gradient.setColorAt(1.0, Qt::white);
            painter.setBrush(gradient);
        } else {
            painter.setBrush(m_solidColor);
        }
        painter.drawPie(QRectF(r), twelveOClock, span);
        return;
    }

    // Rounded to the nearest second; the counter never shows 0.
    const qint64 seconds = (left + 500) / 1000;
    if (seconds > 0)
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("%L1").arg(seconds));
}
