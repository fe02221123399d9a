#pragma once

#include <QLabel>

// A label that shows its text elided to its width, with the full text as tooltip. It asks
// for room for the full text but accepts any width.
class ULabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(Qt::TextElideMode elideMode READ elideMode WRITE setElideMode)
public:
    explicit ULabel(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    explicit ULabel(const QString& text, QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    // The full text; text() gives the shown one.
    QString fullText() const { return m_fullText; }

    Qt::TextElideMode elideMode() const { return m_elideMode; }
    void setElideMode(Qt::TextElideMode mode);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Hides QLabel::setText: the shown text is the elided one.
    void setText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();
    void updateSizeHint();

    Qt::TextElideMode m_elideMode = Qt::ElideMiddle;
    QString m_fullText;
    QSize m_sizeHint { -1, -1 };
};
