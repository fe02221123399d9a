/*
 * Chooses at most one coming event to show as a ComingEventPopup made in the popup parent.
 * updatePopup is the single path: it finds the first wanted event in the list at the current
 * server time, keeps an existing popup for exactly that event, retires every other one, and makes
 * a new popup only when none was kept. It runs on each model change, on a popup's expiry and on
 * every timer tick.
 */
#include "lobby/ComingEventsView.h"

#include "lobby/ComingEventPopup.h"
#include "lobby/ComingEventsModel.h"

#include <QWidget>

ComingEventsView::ComingEventsView(ComingEventsModel* model, QWidget* popupParent)
    : QObject(popupParent)
    , m_popupParent(popupParent)
    , m_model(model)
{
    m_evaluateTimer.setObjectName(QStringLiteral("evaluateTimer"));
    m_evaluateTimer.setInterval(EvaluateMs);
    connect(&m_evaluateTimer, &QTimer::timeout, this, &ComingEventsView::evaluate);
    // Runs even without a model; evaluate then does nothing.
    m_evaluateTimer.start();
    if (model) {
        connect(model, &ComingEventsModel::comingEventsChanged, this, &ComingEventsView::onComingEvents);
        // The model's first list came before anyone listened; show it without waiting
        // for the first tick.
        updatePopup(model->comingEvents());
    }
}

bool ComingEventsView::wantsPopup(const ComingEvent& event, const QDateTime& now)
{
    switch (event.kind) {
    case ComingEventsModel::TournamentStart:
    case ComingEventsModel::RoundStart:
        // Both bounds strict: at 12:00 a start at 12:59 gets a popup, one at 13:00 or at 12:00
        // does not.
        return now < event.time && event.time < now.addSecs(StartNoticeSecs);
    case ComingEventsModel::RoundEnd:
        // Round ends are listed but never shown.
        return false;
    default:
        // A maintenance is worth knowing of however far ahead.
        return now < event.time;
    }
}

std::optional<ComingEvent> ComingEventsView::firstWanted(const ComingEvents& events, const QDateTime& now)
{
    for (const ComingEvent& event : events) {
        if (wantsPopup(event, now))
            return event;
    }
    return std::nullopt;
}

void ComingEventsView::setPosition(const QPoint& position)
{
    m_position = position;
    if (ComingEventPopup* shown = popup())
        shown->move(position);
}

ComingEventPopup* ComingEventsView::popup() const
{
    if (!m_popupParent)
        return nullptr;
    // Popups are found among the parent's children rather than kept in a pointer; retired ones
    // only wait for their deletion and are passed over.
    const auto popups = m_popupParent->findChildren<ComingEventPopup*>(Qt::FindDirectChildrenOnly);
    for (ComingEventPopup* popup : popups) {
        if (!popup->isRetired())
            return popup;
    }
    return nullptr;
}

void ComingEventsView::onComingEvents(const ComingEvents& comingEvents)
{
    updatePopup(comingEvents);
}

void ComingEventsView::onPopupExpired()
{
    evaluate();
}

void ComingEventsView::evaluate()
{
    if (m_model)
        updatePopup(m_model->comingEvents());
}

void ComingEventsView::updatePopup(const ComingEvents& comingEvents)
{
    if (!m_popupParent)
        return;
    const std::optional<ComingEvent> wanted = firstWanted(comingEvents, ComingEventPopup::now());

    // Popups on their way out do not count: one of them must not stand in for the event
    // that comes first now.
    bool kept = false;
    const auto popups = m_popupParent->findChildren<ComingEventPopup*>(Qt::FindDirectChildrenOnly);
    for (ComingEventPopup* popup : popups) {
        if (popup->isRetired())
            continue;
        // The first live popup for the wanted event stays; any other, including a second one for
        // the same event, is retired.
        if (!kept && wanted && popup->event() == *wanted)
            kept = true;
        else
            popup->retire();
    }
    if (kept || !wanted)
        return;

    auto* popup = new ComingEventPopup(m_popupParent, *wanted);
    popup->show();
    // Placed at the set position with the popup's own preferred size.
    popup->setGeometry(QRect(m_position, popup->sizeHint()));
    popup->raise();
    // An expired popup makes the next event appear at once instead of at the next tick.
    connect(popup, &ComingEventPopup::expired, this, &ComingEventsView::onPopupExpired);
}
