#pragma once

// The developer preview of the in-game dialogs (Ctrl+Alt+D): each filled with fixed sample
// data, to check their look without a game.

#include <QList>

class PlayerDirectory;
class QWidget;
class TableNames;

// Shows a score board with a sample won hand, two claim panels with one choice each, a
// tournament round score board and a coming-event popup at the bottom-left corner of topBar.
// The dialogs delete themselves when closed; returns them, the popup last.
QList<QWidget*> showMiscDialogsPreview(
    QWidget* window, QWidget* topBar, PlayerDirectory* players, TableNames* tableNames);
