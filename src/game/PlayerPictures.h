#pragma once

#include <QMetaObject>
#include <QPixmap>

#include <functional>

class QObject;

// The players' avatar pictures as the game windows show them. PlayerDb implements it.
class PlayerPictures {
public:
    virtual ~PlayerPictures() = default;

    // With useDefault, a stock picture while the player's own one is unknown.
    virtual QPixmap picture(qint32 playerId, bool useDefault) = 0;
    // Calls onUpdate with the player id whenever a picture changed, as long as context lives.
    virtual QMetaObject::Connection connectPictureUpdates(QObject* context, std::function<void(qint32)> onUpdate) = 0;
};
