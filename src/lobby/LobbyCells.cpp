/*
 * Builds read-only QStandardItem cells for lobby tables and orders two cell values. The lobby's
 * value types are compared by their own fields, built-in types by value, and anything else as
 * text.
 */
#include "lobby/LobbyCells.h"

#include "domain/LobbyValues.h"
#include "domain/TournamentInfo.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

QStandardItem* createItem(const QString& text, const QString& toolTip, Qt::Alignment alignment)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setTextAlignment(alignment);
    item->setToolTip(toolTip);
    return item;
}

// The number is stored as an int in the display role rather than as text, so it orders by value: 9
// comes before 10, where text would put "10" first.
QStandardItem* createIntItem(int value, const QString& toolTip, Qt::Alignment alignment)
{
    auto* item = new QStandardItem;
    item->setEditable(false);
    item->setTextAlignment(alignment);
    item->setToolTip(toolTip);
    item->setData(QVariant(value), Qt::DisplayRole);
    return item;
}

namespace {

// True only when both values hold exactly T; a convertible type does not count, which keeps
// as<T>() from reading the wrong type.
template <typename T> bool both(const QVariant& left, const QVariant& right)
{
    const QMetaType type = QMetaType::fromType<T>();
    return left.metaType() == type && right.metaType() == type;
}

template <typename T> T as(const QVariant& v)
{
    // Reads the stored value in place without conversion, which is valid only after both<T>() has
    // confirmed the type.
    return *static_cast<const T*>(v.constData());
}

}

bool lessThanColumnValue(const QVariant& left, const QVariant& right)
{
    if (both<ValueColumnType>(left, right))
        return as<ValueColumnType>(left).buyIn() < as<ValueColumnType>(right).buyIn();
    if (both<TournamentRegisteredInfo>(left, right)) {
        const auto& a = as<TournamentRegisteredInfo>(left);
        const auto& b = as<TournamentRegisteredInfo>(right);
        // Ordered by registered count, then by capacity among equal counts.
        if (a.registered != b.registered)
            return a.registered < b.registered;
        return a.capacity < b.capacity;
    }
    if (both<TournamentCost>(left, right)) {
        const auto& a = as<TournamentCost>(left);
        const auto& b = as<TournamentCost>(right);
        // Ordered by total cost, bet plus fee, with the sum taken as qint64.
        return qint64(a.bet) + a.fee < qint64(b.bet) + b.fee;
    }
    if (both<TableCapacity>(left, right))
        return as<TableCapacity>(left) < as<TableCapacity>(right);
    if (both<RulesColumnType>(left, right))
        return as<RulesColumnType>(left).text() < as<RulesColumnType>(right).text();

    // Other values go by left's type alone, with right converted to it; types not listed compare
    // as text by code point.
    switch (left.typeId()) {
    case QMetaType::Int:
        return left.toInt() < right.toInt();
    case QMetaType::UInt:
        return left.toUInt() < right.toUInt();
    case QMetaType::LongLong:
        return left.toLongLong() < right.toLongLong();
    case QMetaType::ULongLong:
        return left.toULongLong() < right.toULongLong();
    case QMetaType::Double:
        return left.toDouble() < right.toDouble();
    case QMetaType::QChar:
        return left.toChar().unicode() < right.toChar().unicode();
    case QMetaType::QDate:
        return left.toDate() < right.toDate();
    case QMetaType::QTime:
        return left.toTime() < right.toTime();
    case QMetaType::QDateTime:
        return left.toDateTime() < right.toDateTime();
    default:
        return left.toString() < right.toString();
    }
}
