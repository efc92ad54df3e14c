/*
 * Measures and draws one line of text with Qt directly on a caller's pixels. Measure and Draw
 * build their font through the same helper and take their metrics on the same pixel format, so the
 * measured size matches the box Draw fills. Draw returns the rectangle that may have changed,
 * clipped to the picture, or an empty one when nothing was drawn.
 */
#include "app/QtTextPainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace app {

using i64 = std::int64_t;

namespace {
QFont FontOf(const platform::TFont& face)
{
    QFont font(QString::fromStdU16String(face.Name));
    // Size 8 gives (32 + 1) / 3 = 11 pixels and size 10 gives 41 / 3 = 13. The sign is dropped,
    // and size 0 becomes 1 because Qt needs a pixel size above zero. Working in 64 bits keeps the
    // extreme sizes from overflowing.
    font.setPixelSize(std::max(1, static_cast<int>((std::abs(static_cast<i64>(face.Size)) * 4 + 1) / 3)));
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}
}  // namespace

platform::TextPainter::Size QtTextPainter::Measure(const platform::TFont& face, const std::u16string& text) const
{
    // Measured on the kind of pixels Draw draws on.
    const QImage device(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(FontOf(face), &device);
    return {metrics.horizontalAdvance(QString::fromStdU16String(text)), metrics.height()};
}

platform::Rect QtTextPainter::Draw(const platform::PixelView& pixels, const platform::TFont& face,
                                   platform::TColor brush, int x, int y, const std::u16string& text16) const
{
    if (!pixels.bits || pixels.width <= 0 || pixels.height <= 0)
        return {};
    // The image wraps the caller's memory without copying, so painting lands there directly. The
    // stride counts pixels, and QImage wants bytes, hence the 4.
    QImage image(reinterpret_cast<uchar*>(pixels.bits), pixels.width, pixels.height,
                 static_cast<qsizetype>(pixels.stride) * 4, QImage::Format_RGB32);
    const QString text = QString::fromStdU16String(text16);
    const QFont font = FontOf(face);
    const QFontMetrics metrics(font, &image);
    const i64 boxWidth = metrics.horizontalAdvance(text);
    const i64 boxHeight = metrics.height();
    if (x >= image.width() || y >= image.height() || x + boxWidth <= 0 || y + boxHeight <= 0)
        return {};

    const QRect box(x, y, static_cast<int>(boxWidth), static_cast<int>(boxHeight));
    // drawText takes the baseline, while y is the top of the box.
    const QPoint baseline(x, y + metrics.ascent());
    {
        QPainter painter(&image);
        painter.fillRect(box, QColor::fromRgb(platform::ToPixel(brush)));
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(platform::ToPixel(face.Color)));
        painter.drawText(baseline, text);
    }
    // Glyphs may reach past their advance and the line's height; a margin of
    // the font's size covers any that do.
    const i64 margin = font.pixelSize();
    const QRect glyphs = metrics.boundingRect(text);
    const i64 left = std::max<i64>(std::min<i64>(x, i64{baseline.x()} + glyphs.left()) - margin, 0);
    const i64 top = std::max<i64>(std::min<i64>(y, i64{baseline.y()} + glyphs.top()) - margin, 0);
    // Right and bottom are inclusive, hence the + 1 in the returned size. With x = 5, a box 20
    // wide, a margin of 11 and glyphs inside the box, left is 0 and right is 36, so the width is
    // 37.
    const i64 right = std::min<i64>(
        std::max<i64>(x + boxWidth, i64{baseline.x()} + glyphs.left() + glyphs.width()) + margin, pixels.width - 1);
    const i64 bottom = std::min<i64>(
        std::max<i64>(y + boxHeight, i64{baseline.y()} + glyphs.top() + glyphs.height()) + margin, pixels.height - 1);
    if (left > right || top > bottom)
        return {};
    return platform::Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left + 1),
                          static_cast<int>(bottom - top + 1)};
}

}  // namespace app
