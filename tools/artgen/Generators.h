#pragma once

namespace artgen {

class ArtOutput;
struct Theme;

// One function per kind of art; each writes every file of its kind for one bundle.
void generateScrollBars(ArtOutput& out, const Theme& theme);
void generateTextures(ArtOutput& out, const Theme& theme);

}
