#pragma once
#include "base/BaseLog.h"

#include <QStandardItem>
#include <QString>
#include <QVariant>
#include <QtDebug>

#include <functional>
#include <utility>

// The role under which a typed cell answers its value; sort and filter proxies read it.
constexpr int CustomItemValueRole = Qt::UserRole + 100;

// Common type of all typed cells.
class CustomItemBase : public QStandardItem {
public:
    using QStandardItem::QStandardItem;
};

// A cell that sorts by its typed value and shows the formatter's text. The owner may
// overwrite value in place and then announce the item as changed.
template <typename T> class CustomItem : public CustomItemBase {
public:
    using Formatter = std::function<QString(const T&)>;

    CustomItem(const T& value, Formatter formatter)
        : value(value)
        , formatter(std::move(formatter))
    {
    }

    ~CustomItem() override = default;

    QVariant data(int role = Qt::UserRole + 1) const override
    {
        if (role == CustomItemValueRole)
            return QVariant::fromValue(value);
        if (role == Qt::DisplayRole) {
            // Views ask from the event loop, where an exception must not go.
            if (!formatter) {
                qCWarning(lcBase) << "typed cell without a formatter";
                return QVariant();
            }
            return QVariant(formatter(value));
        }
        return QStandardItem::data(role);
    }

    T value;
    Formatter formatter;
};

// A new, not editable, left-aligned typed cell; the model it is put into owns it.
template <typename T>
QStandardItem* createCustomItem(T value, const QString& toolTip, typename CustomItem<T>::Formatter formatter)
{
    auto* item = new CustomItem<T>(value, std::move(formatter));
    item->setEditable(false);
    item->setTextAlignment(Qt::AlignLeft);
    item->setToolTip(toolTip);
    return item;
}
