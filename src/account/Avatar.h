#pragma once

#include <QImage>
#include <QMetaType>
#include <QPixmap>

class QDebug;

// One picture of the avatar list, carried in a QVariant under the type name "Avatar".
struct Avatar {
    static constexpr int MaxSize = 64;

    // A null image and no overlay.
    Avatar();
    // image at most MaxSize square; the overlay is the shared selection frame.
    explicit Avatar(const QImage& image);

    QImage image;
    // Drawn over the picture when its cell is selected.
    QPixmap selectionOverlay;

    static QString selectionOverlayPath();
};

Q_DECLARE_METATYPE(Avatar)

QDebug operator<<(QDebug debug, const Avatar& avatar);
