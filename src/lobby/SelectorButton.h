#pragma once

#include <QPushButton>

class QLabel;
class TimeSpan;
class TimerView;

// One open table in the main window's table selector: its short name, an icon for its kind
// and, at the right edge, the player's time to act or the inactive-table picture.
class SelectorButton : public QPushButton {
    Q_OBJECT
    // Set while a background table waits for the player; the style sheet highlights it.
    Q_PROPERTY(bool attention READ attention)

public:
    explicit SelectorButton(QWidget* parent);

    // Shows the name, shortened to eight characters unless whole names are wanted; the tooltip
    // keeps it whole.
    void setText(const QString& name);
    // The selector asks for whole names while they all fit.
    void setWholeName(bool whole);
    bool wholeName() const { return m_whole; }
    // 0 free, 1 money, 2 tournament; any other kind shows no icon.
    void setTableKind(int kind);
    void setActive(bool active);
    void setTimeSpan(const TimeSpan& span);

    bool isActive() const { return m_active; }
    int tableKind() const { return m_kind; }
    bool attention() const { return m_attention; }

public slots:
    // Marks a background table whose activity changed; checking the button clears it.
    void wantsAttention(bool attention);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setAttention(bool attention);
    void showName();

    TimerView* m_countdown;
    QLabel* m_inactiveIcon;
    int m_kind = 0;
    bool m_active = true;
    bool m_attention = false;
    bool m_whole = false;
    QString m_name;
};
