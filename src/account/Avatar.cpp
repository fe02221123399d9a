#include "account/Avatar.h"

#include <QDebug>

namespace {

// Under its own name, so that a QVariant can be made from the type name as well.
void registerAvatarType()
{
    static const int id = qRegisterMetaType<Avatar>("Avatar");
    Q_UNUSED(id);
}

}

Avatar::Avatar()
{
    registerAvatarType();
}

Avatar::Avatar(const QImage& image)
    : image(image)
    , selectionOverlay(selectionOverlayPath())
{
    registerAvatarType();
}

QString Avatar::selectionOverlayPath()
{
    return QStringLiteral("resources:/avatar-selected.png");
}

QDebug operator<<(QDebug debug, const Avatar& avatar)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "Avatar(" << avatar.image.size() << ", overlay " << avatar.selectionOverlay.size() << ')';
    return debug;
}
