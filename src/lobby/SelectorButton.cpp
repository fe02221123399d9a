#include "lobby/SelectorButton.h"

#include "base/Utils.h"
#include "domain/ServerTypes.h"
#include "game/TimerView.h"
#include "ui/TextUtils.h"

#include <QLabel>
#include <QResizeEvent>
#include <QStyle>

namespace {

constexpr int maxNameChars = 8;
constexpr int countdownSize = 12;
// Space left free to the right of the countdown and the inactive icon.
constexpr int rightMargin = 8;

QString kindIconPath(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("resources:/smiley-normal.png");
    case 1:
        return QStringLiteral("resources:/dollar-normal.png");
    case 2:
        return QStringLiteral("resources:/trophy-normal.png");
    default:
        return {};
    }
}

}

SelectorButton::SelectorButton(QWidget* parent)
    : QPushButton(parent)
    , m_countdown(new TimerView(this))
    , m_inactiveIcon(new QLabel(this))
{
    m_countdown->setObjectName(QStringLiteral("tableTimeout"));
    m_inactiveIcon->setObjectName(QStringLiteral("inactiveIcon"));
    setCheckable(true);
    m_countdown->show();
    m_inactiveIcon->hide();
    setTableKind(0);
    m_inactiveIcon->setPixmap(QPixmap(QStringLiteral("resources:/inactive-table-icon.png")));

    // The player is looking at the table now.
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked)
            setAttention(false);
    });
}

void SelectorButton::setText(const QString& name)
{
    m_name = name;
    showName();
    setToolTip(Utils::plainToolTip(name));
}

void SelectorButton::setWholeName(bool whole)
{
    if (whole == m_whole)
        return;
    m_whole = whole;
    showName();
}

void SelectorButton::showName()
{
    QPushButton::setText(m_whole ? m_name : Utils::elideMiddleChars(m_name, maxNameChars));
}

void SelectorButton::setTableKind(int kind)
{
    m_kind = kind;
    const QString path = kindIconPath(kind);
    setIcon(path.isEmpty() ? QIcon() : QIcon(path));
}

void SelectorButton::setActive(bool active)
{
    m_active = active;
    m_countdown->setVisible(active);
    m_inactiveIcon->setVisible(!active);
}

void SelectorButton::setTimeSpan(const TimeSpan& span)
{
    m_countdown->setTimeSpan(span);
}

void SelectorButton::wantsAttention(bool attention)
{
    // The checked table is the one in front of the player.
    setAttention(attention && !isChecked());
}

void SelectorButton::setAttention(bool attention)
{
    if (m_attention == attention)
        return;
    m_attention = attention;
    // The style sheet reads the property only when it polishes the button.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void SelectorButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    const int w = width();
    const int h = height();
    // Both keep their places while hidden, so switching between them moves nothing.
    m_countdown->setGeometry(w - countdownSize - rightMargin, (h - countdownSize) / 2, countdownSize, countdownSize);
    const QSize icon = m_inactiveIcon->sizeHint();
    m_inactiveIcon->setGeometry(w - icon.width() - rightMargin, (h - icon.height()) / 2, icon.width(), icon.height());
}
