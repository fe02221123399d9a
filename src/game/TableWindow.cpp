#include "game/TableWindow.h"

TableWindow::~TableWindow() = default;
