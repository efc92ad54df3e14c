// Writes the C++ table of the glyphs that the desktop draws text with on the
// picture (the canvas's 8-point sans-serif face, without smoothing), for the
// browser, which has neither that font nor that rasteriser. The tests check
// that the table in the tree is what this writes, and that text drawn from it
// equals the desktop's text pixel for pixel.
//
//   bake_glyphs > web/GlyphTable.cpp
#include <QGuiApplication>
#include <cstdio>

#include "web/GlyphBake.h"

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const std::string table = web::BakedGlyphSource();
    std::fwrite(table.data(), 1, table.size(), stdout);
    return 0;
}
