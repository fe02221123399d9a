#pragma once

#include <QKeySequence>
#include <QPushButton>

// A push button that reports an id with its click and shows its shortcut in the tooltip.
class UPushButton : public QPushButton {
    Q_OBJECT
public:
    explicit UPushButton(QWidget* parent = nullptr);
    UPushButton(const QString& text, QWidget* parent = nullptr);

    // A negative id means no clicked(qint32).
    void setId(qint32 id) { m_id = id; }
    qint32 id() const { return m_id; }

    // The tooltip text followed by " (shortcut)"; the button text stands in for an empty tooltip.
    QString composedToolTip();

signals:
    void clicked(qint32 id);

public slots:
    void onClicked();

protected:
    bool event(QEvent* event) override;

private:
    qint32 m_id = -1;
    QString m_cachedText;
    QString m_cachedToolTip;
    QKeySequence m_cachedShortcut;
    QString m_composedToolTip;
};
