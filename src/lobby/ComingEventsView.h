#pragma once

#include "domain/LobbyValues.h"
#include "domain/ServerTypes.h"

#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <optional>

class ComingEventPopup;
class ComingEventsModel;
class QWidget;

// Decides which single coming event deserves a popup: on every change of the list and
// every 10 seconds, so that a tournament start gets its popup soon after it comes within
// the hour.
class ComingEventsView : public QObject {
    Q_OBJECT
public:
    static constexpr int EvaluateMs = 10000;
    // Tournament and round starts get a popup only this close.
    static constexpr qint64 StartNoticeSecs = 3600;

    // The popups are made in popupParent, which is also this object's parent.
    ComingEventsView(ComingEventsModel* model, QWidget* popupParent);

    // Where the popups' top-left corner goes, in the popup parent's coordinates; a popup
    // on show moves there too.
    void setPosition(const QPoint& position);
    QPoint position() const { return m_position; }

    // The popup on show, if any.
    ComingEventPopup* popup() const;

    static bool wantsPopup(const ComingEvent& event, const QDateTime& now);
    // The first event of the list that wants a popup.
    static std::optional<ComingEvent> firstWanted(const ComingEvents& events, const QDateTime& now);

public slots:
    void onComingEvents(const ComingEvents& comingEvents);
    void onPopupExpired();
    void updatePopup(const ComingEvents& comingEvents);

private:
    void evaluate();

    QPointer<QWidget> m_popupParent;
    QPointer<ComingEventsModel> m_model;
    QPoint m_position;
    QTimer m_evaluateTimer { this };
};
