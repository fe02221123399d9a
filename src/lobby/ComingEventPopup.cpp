#include "lobby/ComingEventPopup.h"

#include "account/ServerTime.h"
#include "base/Clock.h"
#include "base/Utils.h"

ComingEventPopup::ComingEventPopup(QWidget* parent, const ComingEvent& event)
    : QLabel(parent)
    , m_event(event)
{
    setObjectName(QStringLiteral("comingEventPopup"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Translations and time texts are shown as they are, never read as markup.
    setTextFormat(Qt::PlainText);
    // Sized right from the first show; expiry waits for the event loop, when the view
    // listens.
    showTimeLeft(now());

    m_tick.setObjectName(QStringLiteral("tickTimer"));
    m_tick.setInterval(TickMs);
    connect(&m_tick, &QTimer::timeout, this, &ComingEventPopup::onTimeout);
    QTimer::singleShot(0, this, &ComingEventPopup::onTimeout);
    m_tick.start();
}

QDateTime ComingEventPopup::now()
{
    if (const ServerTime* serverTime = ServerTime::instance())
        return serverTime->currentDateTime();
    return mj::serverNow();
}

QString ComingEventPopup::textFor(qint32 kind, const QString& timeLeft)
{
    switch (kind) {
    case 0:
        return tr("Server will go down for maintenance in %1").arg(timeLeft);
    case 1:
        return tr("You are registered for tournament starting in %1").arg(timeLeft);
    case 2:
        return tr("Next tournament round starts in %1").arg(timeLeft);
    case 3:
        return tr("Current tournament round ends in %1").arg(timeLeft);
    default:
        return QString();
    }
}

bool ComingEventPopup::showTimeLeft(const QDateTime& now)
{
    if (!(now < m_event.time))
        return false;
    setText(textFor(m_event.kind, Utils::timeLeftText(now, m_event.time)));
    // Keeps its top-left corner.
    resize(sizeHint());
    return true;
}

void ComingEventPopup::onTimeout()
{
    if (m_retired || showTimeLeft(now()))
        return;
    // Out of the way first, so that the view, told at once, picks the next event.
    retire();
    emit expired();
}

void ComingEventPopup::retire()
{
    if (m_retired)
        return;
    m_retired = true;
    m_tick.stop();
    hide();
    deleteLater();
}
