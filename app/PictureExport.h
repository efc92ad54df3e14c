#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "TBitmap.h"
#include "TImage.h"

// The save dialog for pictures: one filter for bitmap files, ".bmp" added to a
// name without extension, no question before an existing file is replaced.
// Proposes "Noname" in the root folder first, then the path last chosen.
std::optional<QString> ChooseSavePath(QWidget* parent);

// Composes the picture with the two information lines in the export buffer
// and writes it as a BMP file. The drawing area never shows the texts.
void ExportPictureTo(TBitmap& exportBuffer, TImage& image, const QString& line1, const QString& line2,
                     const QString& path);
