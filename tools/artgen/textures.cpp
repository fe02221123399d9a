// Background textures. woodbg.jpg: four planks of wood that tile seamlessly both ways, so
// style sheets can repeat it behind windows and dialogs.

#include "ArtOutput.h"
#include "Generators.h"
#include "Noise.h"
#include "Paint.h"
#include "Themes.h"

#include <cmath>
#include <numbers>

namespace artgen {

namespace {

constexpr int woodSize = 256;
constexpr int plankCount = 4;
constexpr int plankHeight = woodSize / plankCount;

QImage woodTexture(const Theme& theme)
{
    QImage image(woodSize, woodSize, QImage::Format_RGB32);
    for (int y = 0; y < woodSize; ++y) {
        const int plank = y / plankHeight;
        const quint32 plankSeed = hash32(theme.seed + quint32(plank) * 0x1000193U);
        // Each plank has one butt joint, at its own place, so the seams do not line up.
        const int joint = int(hash32(plankSeed) % quint32(woodSize));
        const int inPlank = y % plankHeight;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < woodSize; ++x) {
            // Growth rings run along the plank, bent by slow noise; a whole number of rings per
            // plank keeps the wrap at the image edges invisible.
            const double bend = fractalNoise(plankSeed, x, y, woodSize, 4, 4, 3);
            const double rings = 3.0 * inPlank / plankHeight + 2.2 * bend;
            const double ring = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * rings);
            // Fine grain: noise stretched along the plank.
            const double grain = fractalNoise(plankSeed ^ 0xa5a5a5a5U, x, y, woodSize, 4, 64, 2);
            const double figure = fractalNoise(plankSeed ^ 0x3c3c3c3cU, x, y, woodSize, 8, 8, 2);

            double light = 0.35 * std::pow(ring, 3.0) + 0.45 * grain + 0.2 * figure;
            QColor colour = light < 0.5 ? mix(theme.woodDark, theme.woodMid, light * 2)
                                        : mix(theme.woodMid, theme.woodLight, (light - 0.5) * 2);

            // Dark seams between planks and at the joint, with a soft shadow beside them.
            int seamDistance = std::min(inPlank, plankHeight - 1 - inPlank);
            const int jointDistance = std::abs(x - joint);
            seamDistance = std::min(seamDistance, std::min(jointDistance, woodSize - jointDistance));
            if (seamDistance == 0)
                colour = theme.outline;
            else if (seamDistance < 3)
                colour = mix(theme.outline, colour, 0.45 + 0.25 * seamDistance);
            line[x] = colour.rgb();
        }
    }
    return image;
}

}

void generateTextures(ArtOutput& out, const Theme& theme)
{
    out.save(theme.bundle, QStringLiteral("woodbg.jpg"), woodTexture(theme), 90);
}

}
