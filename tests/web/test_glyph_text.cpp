// The browser writes text on the picture from a table of the desktop's
// glyphs: the table in the tree must be what the desktop draws now, and text
// written from it must equal the desktop's text pixel for pixel.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <vector>

#include "app/QtTextPainter.h"
#include "platform/GlyphText.h"
#include "web/GlyphBake.h"
#include "web/GlyphTable.h"

namespace {

struct Canvas {
    std::vector<std::uint32_t> bits;
    platform::PixelView view;
    Canvas(int w, int h) : bits(static_cast<std::size_t>(w) * h, 0xFF123456u), view{bits.data(), w, w, h} {}
};

// Every Russian text of the translation file and its English, which holds
// each text the interface shows, with the numbers of the lines.
std::vector<std::u16string> InterfaceTexts()
{
    QFile file(QStringLiteral(CYLFLOW_TS_FILE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString ts = QString::fromUtf8(file.readAll());
    std::vector<std::u16string> texts;
    static const QRegularExpression element(QStringLiteral("<(source|translation)>([^<]*)</"));
    for (auto m = element.globalMatch(ts); m.hasNext();) {
        QString text = m.next().captured(2);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"));
        for (const QString& line : text.split(u'\n'))
            texts.push_back(line.toStdU16String());
    }
    return texts;
}

TEST(GlyphTable, IsWhatTheDesktopDrawsNow)
{
    const web::BakedFace baked = web::BakeFace();
    const platform::GlyphFace& table = web::CanvasFace();
    EXPECT_EQ(table.ascent, baked.face.ascent);
    EXPECT_EQ(table.height, baked.face.height);
    ASSERT_EQ(table.glyphCount, baked.glyphs.size()) << "make web/GlyphTable.cpp anew with bake_glyphs";
    ASSERT_EQ(table.kerningCount, baked.kernings.size()) << "make web/GlyphTable.cpp anew with bake_glyphs";
    for (std::size_t i = 0; i < baked.glyphs.size(); ++i) {
        const platform::Glyph &a = table.glyphs[i], &b = baked.glyphs[i];
        ASSERT_TRUE(a.code == b.code && a.advance == b.advance && a.left == b.left && a.top == b.top &&
                    a.width == b.width && a.height == b.height && a.offset == b.offset)
            << "glyph " << unsigned{b.code};
    }
    EXPECT_TRUE(std::equal(baked.bits.begin(), baked.bits.end(), table.bits));
}

// The information lines as the program writes them, the interface's texts and
// text that runs over the edges.
TEST(GlyphTextPainter, WritesWhatTheDesktopWrites)
{
    std::vector<std::u16string> texts = InterfaceTexts();
    texts.insert(texts.end(),
                 {u"Скорость цилиндра равна:   2,83;  Vx = 2;  Vy = -2", u"Vx = 1.5; Vy = -0.25e-7",
                  u"AVATAR To Ty Wa «ёЁ» x² ½ρW² −∞…", u"", u"ℵ unknown ⊕"});
    const app::QtTextPainter desktop;
    const platform::GlyphTextPainter browser(web::CanvasFace());
    platform::TFont font;
    font.Color = platform::RGBColor(200, 80, 0);
    for (const int x : {15, -7, 790}) {
        for (const std::u16string& text : texts) {
            if (text.find(u'ℵ') != std::u16string::npos)
                continue;
            Canvas a(810, 40), b(810, 40);
            desktop.Draw(a.view, font, platform::clWhite, x, 15, text);
            const platform::Rect touched = browser.Draw(b.view, font, platform::clWhite, x, 15, text);
            ASSERT_EQ(a.bits, b.bits) << "at x " << x << ": " << QString::fromStdU16String(text).toStdString();
            // Whatever changed lies in the rectangle returned.
            for (int y = 0; y < 40; ++y)
                for (int px = 0; px < 810; ++px)
                    if (b.bits[static_cast<std::size_t>(y) * 810 + px] != 0xFF123456u) {
                        ASSERT_TRUE(px >= touched.left && px < touched.XEnd() && y >= touched.top &&
                                    y < touched.YEnd());
                    }
        }
    }
}

// A character without a glyph is written as the question mark is, and a
// picture without pixels is left alone.
TEST(GlyphTextPainter, StandsInForWhatItLacksAndDrawsNothingOnNothing)
{
    const platform::GlyphTextPainter browser(web::CanvasFace());
    Canvas a(100, 20), b(100, 20);
    browser.Draw(a.view, {}, platform::clWhite, 2, 2, u"aℵb");
    browser.Draw(b.view, {}, platform::clWhite, 2, 2, u"a?b");
    EXPECT_EQ(a.bits, b.bits);
    EXPECT_TRUE(browser.Draw(platform::PixelView{}, {}, platform::clWhite, 0, 0, u"x").Empty());
}

}  // namespace
