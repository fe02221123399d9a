#pragma once

#include <QStringList>

namespace artgen {

class ArtOutput;
struct Theme;

// One function per kind of art; each writes every file of its kind for one bundle.
void generateScrollBars(ArtOutput& out, const Theme& theme);
void generateTextures(ArtOutput& out, const Theme& theme);

// Interface art: icons, panels, logo, avatars and text images in the default bundle, the splash
// in the partner's; generateInterfaceArt picks what belongs to theme's bundle.
void generateInterfaceArt(ArtOutput& out, const Theme& theme);
void generateIcons(ArtOutput& out, const Theme& theme);
void generatePanels(ArtOutput& out, const Theme& theme);
void generateLogo(ArtOutput& out, const Theme& theme);
void generateSplash(ArtOutput& out, const Theme& theme);
void generateAvatars(ArtOutput& out, const Theme& theme);
void generateTextImages(ArtOutput& out, const Theme& theme);
// Writes <root>/contact-ui.png showing `files` (bundle-relative names as ArtOutput lists them).
void generateUiContactSheet(ArtOutput& out, const QString& root, const QStringList& files);

// Tile art (default bundle; false when the lettering fonts are missing) and the table-scene art;
// then <root>/contact-tiles.png, built from the written files the way the client draws them.
bool generateTileArt(ArtOutput& out, const Theme& theme);
void generateTableScene(ArtOutput& out, const Theme& theme);
void generateTileContactSheet(ArtOutput& out, const QString& root, const QString& partnerBundle);

}
