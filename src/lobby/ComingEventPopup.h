#pragma once

#include "domain/LobbyValues.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>

// A small label over the main window that counts down to one coming event once a second
// and goes away when the moment has come. Clicks pass through it.
class ComingEventPopup : public QLabel {
    Q_OBJECT
public:
    static constexpr int TickMs = 1000;

    ComingEventPopup(QWidget* parent, const ComingEvent& event);

    const ComingEvent& event() const { return m_event; }
    // Expired or replaced: hidden and about to be deleted.
    bool isRetired() const { return m_retired; }
    void retire();

    // The countdown text of an event kind; empty for a kind without one.
    static QString textFor(qint32 kind, const QString& timeLeft);
    // The current server time (UTC).
    static QDateTime now();

signals:
    void expired();

public slots:
    void onTimeout();

private:
    // False once the moment has come.
    bool showTimeLeft(const QDateTime& now);

    ComingEvent m_event;
    QTimer m_tick { this };
    bool m_retired = false;
};
