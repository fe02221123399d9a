#pragma once

#include "domain/ServerTypes.h"

#include <QColor>
#include <QDateTime>
#include <QWidget>

class GameClock;
class QTimer;

// A countdown to an end time, drawn as a pie shrinking towards twelve o'clock or as whole
// seconds. The look is set per place by the style sheet through the four properties.
class TimerView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(DisplayType displayType READ displayType WRITE setDisplayType DESIGNABLE true)
    Q_PROPERTY(PieType pieType READ pieType WRITE setPieType DESIGNABLE true)
    Q_PROPERTY(QColor solidColor READ solidColor WRITE setSolidColor DESIGNABLE true)
    Q_PROPERTY(int shadowOffset READ shadowOffset WRITE setShadowOffset DESIGNABLE true)

public:
    enum DisplayType {
        DEC_COUNTER = 0,
        DEC_PIE = 1,
    };
    Q_ENUM(DisplayType)

    enum PieType {
        PIE_GRADIENT = 0,
        PIE_COLOR = 1,
    };
    Q_ENUM(PieType)

    explicit TimerView(QWidget* parent = nullptr, Qt::WindowFlags flags = {}, DisplayType displayType = DEC_PIE,
        PieType pieType = PIE_GRADIENT);
    ~TimerView() override;

    // Counts down to the span's end; a span without start counts from now, one without
    // end clears the view.
    void setTimeSpan(const TimeSpan& span);
    void setEndTime(const QDateTime& end);
    // Where the countdown ends; invalid while cleared.
    QDateTime endTime() const { return m_end; }

    DisplayType displayType() const { return m_displayType; }
    void setDisplayType(DisplayType type);
    PieType pieType() const { return m_pieType; }
    void setPieType(PieType type);
    QColor solidColor() const { return m_solidColor; }
    void setSolidColor(const QColor& color);
    int shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(int offset);

    // The clock the view reads (not owned); nullptr restores the server clock.
    void setClock(const GameClock* clock);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QDateTime now() const;
    void stopWhenOver();

    QTimer* m_timer;
    qint64 m_total = 0;
    // The pace of the ticks while the view shows.
    int m_interval = 0;
    QDateTime m_end;
    DisplayType m_displayType;
    PieType m_pieType;
    QColor m_solidColor = Qt::white;
    int m_shadowOffset = 0;
    const GameClock* m_clock;
};
