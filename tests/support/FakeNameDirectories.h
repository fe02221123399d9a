/*
 * FakePlayerDirectory answers names and pictures from its maps, falling back to generated
 * defaults, and FakeTableNames does the same for table names. Their connect methods attach
 * callbacks to their own signals, and the setName, setPicture and rename helpers change a map
 * before emitting, so a callback that reads back sees the new value.
 */
#pragma once

// Stand-ins for the name and picture directories the table widgets read: fixed maps the
// test fills, and signals the test fires to announce changes.

#include "game/PlayerDirectory.h"
#include "game/TableNames.h"

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <map>

namespace mjtest {

class FakePlayerDirectory : public QObject, public PlayerDirectory {
    Q_OBJECT
public:
    std::map<qint32, QString> names;
    std::map<qint32, QPixmap> pictures;

    QString screenname(qint32 playerId, bool placeholder = true) const override
    {
        const auto it = names.find(playerId);
        if (it != names.end())
            return it->second;
        // A missing id gives "player-7" for player 7 when placeholder is set, else an empty
        // string.
        return placeholder ? QStringLiteral("player-%1").arg(playerId) : QString();
    }
    QPixmap picture(qint32 playerId, bool useDefault) override
    {
        const auto it = pictures.find(playerId);
        if (it != pictures.end())
            return it->second;
        // With no stored picture: a null pixmap without useDefault, otherwise a new 64×64 grey one
        // each call, never stored in the map.
        if (!useDefault)
            return QPixmap();
        QPixmap stock(64, 64);
        stock.fill(QColor(0x80, 0x80, 0x80));
        return stock;
    }
    QMetaObject::Connection connectNameUpdates(
        QObject* context, std::function<void(qint32, const QString&)> onUpdate) override
    {
        return connect(this, &FakePlayerDirectory::playerNameUpdate, context, std::move(onUpdate));
    }
    QMetaObject::Connection connectPictureUpdates(QObject* context, std::function<void(qint32)> onUpdate) override
    {
        return connect(this, &FakePlayerDirectory::playerPictureUpdate, context, std::move(onUpdate));
    }

    // Stores the name and announces it, as the player database does when an answer arrives.
    void setName(qint32 playerId, const QString& name)
    {
        // Stored before the emit so handlers that call screenname get the new name.
        names[playerId] = name;
        emit playerNameUpdate(playerId, name);
    }
    void setPicture(qint32 playerId, const QPixmap& picture)
    {
        pictures[playerId] = picture;
        emit playerPictureUpdate(playerId);
    }

signals:
    void playerNameUpdate(qint32 playerId, const QString& name);
    void playerPictureUpdate(qint32 playerId);
};

class FakeTableNames : public QObject, public TableNames {
    Q_OBJECT
public:
    // By table id; a table without an entry is named "Table <id>".
    std::map<qint32, QString> names;

    QString tableName(const TableInfo& table) const override
    {
        const auto it = names.find(table.id);
        // Table 12 with no entry reads "Table 12".
        return it != names.end() ? it->second : QStringLiteral("Table %1").arg(table.id);
    }
    QMetaObject::Connection connectTableNamesUpdated(QObject* context, std::function<void()> onUpdate) override
    {
        return connect(this, &FakeTableNames::tableNamesUpdated, context, std::move(onUpdate));
    }
    void rename(qint32 tableId, const QString& name)
    {
        names[tableId] = name;
        // The signal carries no id; listeners learn only that some name changed.
        emit tableNamesUpdated();
    }

signals:
    void tableNamesUpdated();
};

}
