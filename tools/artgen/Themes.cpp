/*
 * Defines the two bundles' palettes as fixed RGB values, the default walnut theme first and then
 * the partner's. The generators draw with these colours.
 */
#include "Themes.h"

namespace artgen {

QList<Theme> themes()
{
    Theme walnut;
    walnut.bundle = QStringLiteral("default");
    walnut.woodDark = QColor(0x2a, 0x18, 0x0e);
    walnut.woodMid = QColor(0x4f, 0x30, 0x1b);
    walnut.woodLight = QColor(0x7a, 0x51, 0x2e);
    walnut.metalShadow = QColor(0x5e, 0x42, 0x14);
    walnut.metalBody = QColor(0xb0, 0x86, 0x38);
    walnut.metalLight = QColor(0xf2, 0xd8, 0x8a);
    walnut.metalGlow = QColor(0xff, 0xc2, 0x4a);
    walnut.outline = QColor(0x17, 0x0d, 0x07);
    walnut.channel = QColor(0x1d, 0x11, 0x0a);
    // The seeds differ, so noise-based art differs between the bundles yet comes out identical
    // from run to run.
    walnut.seed = 0x5eed0001;

    Theme ferrowick;
    ferrowick.bundle = QStringLiteral("ferrowick");
    ferrowick.woodDark = QColor(0x26, 0x0f, 0x0b);
    ferrowick.woodMid = QColor(0x4c, 0x1f, 0x16);
    ferrowick.woodLight = QColor(0x7b, 0x3a, 0x26);
    ferrowick.metalShadow = QColor(0x5a, 0x2a, 0x14);
    ferrowick.metalBody = QColor(0xb5, 0x66, 0x3b);
    ferrowick.metalLight = QColor(0xf6, 0xbe, 0x90);
    ferrowick.metalGlow = QColor(0xff, 0x8c, 0x4a);
    ferrowick.outline = QColor(0x14, 0x08, 0x06);
    ferrowick.channel = QColor(0x1a, 0x0b, 0x08);
    ferrowick.seed = 0x5eed0002;

    return { walnut, ferrowick };
}

}
