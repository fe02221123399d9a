#pragma once

#include <QList>
#include <QScrollBar>

// A scroll bar that repaints for a new range only when it looks different. A long list whose
// rows come and go changes its bar's range by a row at a time, which mostly moves the handle by
// less than a pixel; the base bar repaints itself, and behind a bar that is not opaque its
// ancestors, on every one.
class UScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit UScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What the style draws the bar from: its parts' places and the ends the value is at.
    QList<int> looks() const;

    // The looks of the last paint of the whole bar; empty when unknown.
    QList<int> m_painted;
};
