#pragma once

// Plain lobby cells and the one ordering of typed cell values every lobby sort proxy uses.

#include "ui/CustomItem.h"

#include <QStandardItem>
#include <QString>
#include <QVariant>

// Roles every lobby list model answers.
namespace LobbyRoles {
// The row's table or tournament id, on every cell.
constexpr int Id = Qt::UserRole;
// The table's lobby path, on the first cell of the table model.
constexpr int Path = Qt::UserRole + 1;
// The table's aborted flag on the first cell of the table model; the registered flag on
// the first cell of the tournament list.
constexpr int Aborted = Qt::UserRole + 2;
constexpr int Registered = Qt::UserRole + 2;
// The typed value of a typed cell.
constexpr int Value = CustomItemValueRole;
}

// A new text cell, not editable; the model it is put into owns it.
QStandardItem* createItem(const QString& text, const QString& toolTip, Qt::Alignment alignment);
// A new cell whose display data is the integer itself, so views sort it numerically.
QStandardItem* createIntItem(int value, const QString& toolTip, Qt::Alignment alignment);

// Whether left orders before right. Both must be valid; callers read the value role of
// both cells and fall back on their own when either is invalid. Never throws; a pair that
// cannot be ordered meaningfully gives false.
bool lessThanColumnValue(const QVariant& left, const QVariant& right);
