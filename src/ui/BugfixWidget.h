#pragma once

#include <QWidget>

// A plain widget that paints the background, border and image its style sheet gives it,
// which a bare QWidget subclass does not.
class BugfixWidget : public QWidget {
    Q_OBJECT
public:
    explicit BugfixWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
