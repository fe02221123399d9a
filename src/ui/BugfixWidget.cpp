/*
 * Each paint event has the style draw the PE_Widget primitive, initialized from this widget's own
 * state.
 */
#include "ui/BugfixWidget.h"

#include <QPainter>
#include <QStyleOption>

BugfixWidget::BugfixWidget(QWidget* parent)
    : QWidget(parent)
{
}

void BugfixWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
