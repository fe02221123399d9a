#pragma once

#include "domain/TableInfo.h"

#include <QMetaObject>
#include <QString>

#include <functional>

class QObject;

// Tables' names in the user's language, as the table widgets show them. LocalizationDb
// implements it.
class TableNames {
public:
    virtual ~TableNames() = default;

    virtual QString tableName(const TableInfo& table) const = 0;
    // Calls onUpdate whenever new names arrived (e.g. after a language change), as long as
    // context lives.
    virtual QMetaObject::Connection connectTableNamesUpdated(QObject* context, std::function<void()> onUpdate) = 0;
};
