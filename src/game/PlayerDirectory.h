#pragma once

#include "game/PlayerPictures.h"

#include <QMetaObject>
#include <QString>

#include <functional>

class QObject;

// Players' screen names and pictures as the table widgets show them. PlayerDb implements it.
class PlayerDirectory : public PlayerPictures {
public:
    // With placeholder, "player-<id>" while the name is not known yet (and it is asked for).
    virtual QString screenname(qint32 playerId, bool placeholder = true) const = 0;
    // Calls onUpdate with the player id and name whenever a name arrives, as long as context lives.
    virtual QMetaObject::Connection connectNameUpdates(
        QObject* context, std::function<void(qint32, const QString&)> onUpdate)
        = 0;
};
