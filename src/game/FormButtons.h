#pragma once

#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

// A button of the seat-state forms: named for the style sheet and never an auto-default
// button, so Enter does not answer a window the player did not look at.
QPushButton* formButton(QWidget* parent, const char* objectName);

// The forms' row of buttons, centred between two stretching spacers of the given size hint.
QHBoxLayout* centredButtonRow(std::initializer_list<QPushButton*> buttons, int spacerWidth = 40, int spacerHeight = 20);
