#include "app/PictureExport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/NameOnlyFileIcons.h"
#include "app/PictureFile.h"
#include "app/QtTextPainter.h"

namespace app {

namespace {
// Owns the dialog's icon provider. A child made after the dialog's file
// model goes after it, so the model never outlives what it asks.
class IconsOfDialog : public QObject {
public:
    explicit IconsOfDialog(QObject* dialog) : QObject(dialog) {}
    NameOnlyFileIcons icons;
};
}  // namespace

std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const QString& proposed)
{
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setIconProvider(&(new IconsOfDialog(dialog.get()))->icons);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    const QString bitmap = QStringLiteral("Bitmap (*.bmp)");
    const QString png = QStringLiteral("PNG (*.png)");
    dialog->setNameFilters({bitmap, png});
    dialog->selectNameFilter(bitmap);
    dialog->setDefaultSuffix(QStringLiteral("bmp"));
    // A name typed without an extension is meant in the format chosen.
    QFileDialog* d = dialog.get();
    QObject::connect(d, &QFileDialog::filterSelected, d, [d, png](const QString& filter) {
        d->setDefaultSuffix(filter == png ? QStringLiteral("png") : QStringLiteral("bmp"));
    });
    const QFileInfo where(proposed);
    dialog->setDirectory(where.absolutePath());
    dialog->selectFile(where.fileName());
    return dialog;
}

QString FirstSaveFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return QDir(pictures).absolutePath();
    return QDir::homePath();
}

QString PictureSaveDialog::Proposed() const
{
    return path_.isEmpty() ? QDir(FirstSaveFolder()).filePath(QStringLiteral("Noname")) : path_;
}

std::optional<QString> PictureSaveDialog::Choose(QWidget* parent)
{
    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog(parent, Proposed());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    path_ = dialog->selectedFiles().constFirst();
    return path_;
}

bool IsPngPath(const QString& path)
{
    return path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
}

void ComposeExport(platform::TBitmap& exportBuffer, const platform::TImage& image, const QString& line1,
                   const QString& line2)
{
    exportBuffer.SetHeight(image.Height());
    exportBuffer.SetWidth(image.Width());
    exportBuffer.Assign(image.Picture());
    const QtTextPainter text;
    if (!line1.isEmpty())
        exportBuffer.Canvas().TextOut(text, 15, 15, line1.toStdU16String());
    if (!line2.isEmpty())
        exportBuffer.Canvas().TextOut(text, 15, 30, line2.toStdU16String());
}

void ExportPictureTo(platform::TBitmap& exportBuffer, const platform::TImage& image, const QString& line1,
                     const QString& line2, const QString& path)
{
    ComposeExport(exportBuffer, image, line1, line2);
    if (IsPngPath(path))
        SavePngFile(exportBuffer, path);
    else
        SaveBmpFile(exportBuffer, path);
}

}  // namespace app
