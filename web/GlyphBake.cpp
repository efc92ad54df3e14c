#include "web/GlyphBake.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cstdio>

#include "app/QtTextPainter.h"
#include "platform/TFont.h"

namespace web {

std::u16string BakedCharacters()
{
    std::u16string chars;
    for (char16_t c = 32; c < 127; ++c)
        chars += c;
    for (char16_t c = 0x410; c <= 0x44F; ++c)
        chars += c;
    chars += u"«°²·»½×θπρЁё—“”…→−∞";
    std::sort(chars.begin(), chars.end());
    return chars;
}

namespace {
constexpr int kPad = 24;
constexpr int kSize = 64;

// The advances of the glyphs of the text, and where each is put, in 64ths
// of a pixel, as the desktop lays the text out.
struct Laid {
    std::vector<int> advances, positions;
};
Laid LayOut(const QFont& font, const QImage& device, const QString& text)
{
    QTextLayout layout(text, font, &device);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Laid laid;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
        for (qsizetype i = 0; i < advances.size(); ++i) {
            laid.advances.push_back(qRound(advances[i].x() * 64));
            laid.positions.push_back(qRound(run.positions()[i].x() * 64));
        }
    }
    return laid;
}

QFont CanvasFont()
{
    const platform::TFont canvas;
    QFont font(QString::fromStdU16String(canvas.Name));
    font.setPixelSize((canvas.Size * 4 + 1) / 3);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}
}  // namespace

BakedFace BakeFace()
{
    BakedFace baked;
    QImage image(kSize, kSize, QImage::Format_RGB32);
    const QFont font = CanvasFont();
    const QFontMetrics metrics(font, &image);
    const app::QtTextPainter painter;
    platform::TFont ink;
    ink.Color = platform::clBlack;
    const std::u16string chars = BakedCharacters();
    for (const char16_t c : chars) {
        image.fill(Qt::white);
        const platform::PixelView view{reinterpret_cast<std::uint32_t*>(image.bits()), kSize, kSize, kSize};
        painter.Draw(view, ink, platform::clWhite, kPad, kPad, std::u16string(1, c));
        int left = kSize, top = kSize, right = -1, bottom = -1;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (image.pixel(x, y) != QColor(Qt::white).rgb()) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const Laid laid = LayOut(font, image, QString(QChar(c)));
        const int advance = laid.advances.size() == 1 ? laid.advances[0] : 0;
        platform::Glyph glyph{c, static_cast<std::int16_t>(advance),           0, 0, 0,
                              0, static_cast<std::uint32_t>(baked.bits.size())};
        if (right >= 0) {
            glyph.left = static_cast<std::int16_t>(left - kPad);
            glyph.top = static_cast<std::int16_t>(top - kPad - metrics.ascent());
            glyph.width = static_cast<std::uint8_t>(right - left + 1);
            glyph.height = static_cast<std::uint8_t>(bottom - top + 1);
            const int rowBytes = (glyph.width + 7) / 8;
            for (int y = top; y <= bottom; ++y) {
                std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes), 0);
                for (int x = left; x <= right; ++x)
                    if (image.pixel(x, y) != QColor(Qt::white).rgb())
                        row[static_cast<std::size_t>((x - left) / 8)] |=
                            static_cast<std::uint8_t>(0x80 >> ((x - left) % 8));
                baked.bits.insert(baked.bits.end(), row.begin(), row.end());
            }
        }
        baked.glyphs.push_back(glyph);
    }
    for (const platform::Glyph& a : baked.glyphs)
        for (const platform::Glyph& b : baked.glyphs) {
            const Laid pair = LayOut(font, image, QString(QChar(a.code)) + QChar(b.code));
            const int adjust = pair.positions.size() == 2 ? pair.positions[1] - pair.positions[0] - a.advance : 0;
            if (adjust != 0)
                baked.kernings.push_back({a.code, b.code, static_cast<std::int16_t>(adjust)});
        }
    baked.face.ascent = metrics.ascent();
    baked.face.height = metrics.height();
    baked.face.glyphs = baked.glyphs.data();
    baked.face.glyphCount = baked.glyphs.size();
    baked.face.kernings = baked.kernings.data();
    baked.face.kerningCount = baked.kernings.size();
    baked.face.bits = baked.bits.data();
    return baked;
}

std::string BakedGlyphSource()
{
    const BakedFace baked = BakeFace();
    std::string out =
        "// Made by bake_glyphs (web/BakeGlyphs.cpp) from the desktop's text painter; do not edit.\n"
        "#include \"web/GlyphTable.h\"\n\nnamespace web {\n\nnamespace {\n\nconstexpr platform::Glyph kGlyphs[] = {\n";
    char line[160];
    for (const platform::Glyph& g : baked.glyphs) {
        std::snprintf(line, sizeof line, "    {0x%04X, %d, %d, %d, %u, %u, %u},\n", unsigned{g.code}, g.advance, g.left,
                      g.top, unsigned{g.width}, unsigned{g.height}, unsigned{g.offset});
        out += line;
    }
    out += "};\n\nconstexpr platform::Kerning kKernings[] = {\n";
    for (const platform::Kerning& k : baked.kernings) {
        std::snprintf(line, sizeof line, "    {0x%04X, 0x%04X, %d},\n", unsigned{k.first}, unsigned{k.second},
                      k.adjust);
        out += line;
    }
    if (baked.kernings.empty())
        out += "    {0, 0, 0},\n";
    out += "};\n\nconstexpr std::uint8_t kBits[] = {";
    for (std::size_t i = 0; i < baked.bits.size(); ++i) {
        std::snprintf(line, sizeof line, "%s0x%02X,", i % 16 == 0 ? "\n    " : " ", unsigned{baked.bits[i]});
        out += line;
    }
    out += "\n};\n\n}  // namespace\n\nconst platform::GlyphFace& CanvasFace()\n{\n";
    std::snprintf(
        line, sizeof line,
        "    static const platform::GlyphFace face{%d, %d, kGlyphs, std::size(kGlyphs), kKernings, %zu, kBits};\n",
        baked.face.ascent, baked.face.height, baked.kernings.size());
    out += line;
    out += "    return face;\n}\n\n}  // namespace web\n";
    return out;
}

}  // namespace web
