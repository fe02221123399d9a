/*
 * Helpers that build the seat-state forms' buttons and the centred row that holds them.
 */
#include "game/FormButtons.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

QPushButton* formButton(QWidget* parent, const char* objectName)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout* centredButtonRow(std::initializer_list<QPushButton*> buttons, int spacerWidth, int spacerHeight)
{
    // The row has no parent; it belongs to whatever layout or widget the caller adds it to.
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("buttonLayout"));
    row->addItem(new QSpacerItem(spacerWidth, spacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    for (QPushButton* button : buttons)
        row->addWidget(button);
    row->addItem(new QSpacerItem(spacerWidth, spacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}
