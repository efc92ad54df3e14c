#include "PictureExport.h"

#include <QFileDialog>

std::optional<QString> ChooseSavePath(QWidget* parent)
{
    static QString fileName = QStringLiteral("/Noname");
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilter(QStringLiteral("Bitmap (*.bmp)"));
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    fileName = dialog.selectedFiles().constFirst();
    return fileName;
}

void ExportPictureTo(TBitmap& exportBuffer, TImage& image, const QString& line1, const QString& line2,
                     const QString& path)
{
    exportBuffer.SetHeight(image.Height());
    exportBuffer.SetWidth(image.Width());
    // The copy takes the picture's own size, which may differ from the area's.
    exportBuffer.Assign(image.Picture());
    exportBuffer.Canvas().TextOut(15, 15, line1);
    exportBuffer.Canvas().TextOut(15, 30, line2);
    exportBuffer.SaveToFile(path);
}
