#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace artgen {

// The colours of one bundle's art. Both bundles share one look (dark wood and brass);
// the partner skin runs redder and darker, with copper for brass.
struct Theme {
    QString bundle; // directory under the output root: "default" or the partner code

    // Wood, from the darkest grain to the lightest late wood.
    QColor woodDark;
    QColor woodMid;
    QColor woodLight;

    // Metal fittings: shadow side, body, lit side, and the glow of a pressed control.
    QColor metalShadow;
    QColor metalBody;
    QColor metalLight;
    QColor metalGlow;

    // Outlines around controls and the floor of sunken channels.
    QColor outline;
    QColor channel;

    quint32 seed = 0;
};

// The default bundle first, then the partner's.
QList<Theme> themes();

}
