/*
 * Filters each given label's events and, on a resize, font, style or polish event of one of them,
 * sets that label's minimum height to its heightForWidth at its current width; fit() does the same
 * for all labels after their texts change.
 */
#include "game/WrappedLabelFitter.h"

#include <QEvent>
#include <QLabel>

WrappedLabelFitter::WrappedLabelFitter(QObject* parent, std::initializer_list<QLabel*> labels)
    : QObject(parent)
    , m_labels(labels)
{
    for (QLabel* label : m_labels)
        label->installEventFilter(this);
}

void WrappedLabelFitter::fit()
{
    for (QLabel* label : m_labels)
        fitLabel(label);
}

void WrappedLabelFitter::fitLabel(QLabel* label)
{
    // An empty label keeps no height reserved for an older text.
    if (label->text().isEmpty()) {
        label->setMinimumHeight(0);
        return;
    }
    label->ensurePolished();
    // Before the first layout the label has no width of its own: its preferred width then.
    const int width
        = label->width() > 0 && label->testAttribute(Qt::WA_Resized) ? label->width() : label->sizeHint().width();
    const int height = label->heightForWidth(width);
    // A height of zero or less gives no answer, and the old minimum stays; an unchanged height is
    // not set again on each resize.
    if (height > 0 && height != label->minimumHeight())
        label->setMinimumHeight(height);
}

bool WrappedLabelFitter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
        if (auto* label = qobject_cast<QLabel*>(watched); label && m_labels.contains(label))
            fitLabel(label);
        break;
    default:
        break;
    }
    // Never swallows the event: the label still handles it itself.
    return QObject::eventFilter(watched, event);
}
