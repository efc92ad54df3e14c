/*
 * Sets up the save dialogs for pictures and animations, remembers the path last confirmed for
 * each, and writes the composed picture to a file. A chosen path comes back to the caller and also
 * becomes the next proposal. The extension links the two halves: the dialog's filter supplies it
 * when the name has none, and the export picks the file format from the path alone.
 */
#include "app/PictureExport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <vector>

#include "app/NameOnlyFileIcons.h"
#include "app/PictureFile.h"
#include "app/QtTextPainter.h"
#include "scene/ExportPicture.h"

namespace app {

namespace {
// Owns the dialog's icon provider. A child made after the dialog's file
// model goes after it, so the model never outlives what it asks.
class IconsOfDialog : public QObject {
public:
    explicit IconsOfDialog(QObject* dialog) : QObject(dialog) {}
    NameOnlyFileIcons icons;
};

// The filter text is also the key by which the chosen filter is found again; the suffix has no
// dot.
struct SaveFilter {
    QString filter;
    QString suffix;
};

// The filters in order, the first chosen at first; a name typed without an
// extension gets that of the filter chosen.
std::unique_ptr<QFileDialog> MakeDialog(QWidget* parent, const QString& proposed,
                                        const std::vector<SaveFilter>& filters)
{
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    // The dialog does not take ownership of an icon provider, so the helper, as the dialog's
    // child, keeps it alive and frees it.
    dialog->setIconProvider(&(new IconsOfDialog(dialog.get()))->icons);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    QStringList names;
    for (const SaveFilter& f : filters)
        names << f.filter;
    dialog->setNameFilters(names);
    // At least one filter is required, since front() is undefined on an empty list.
    dialog->selectNameFilter(filters.front().filter);
    dialog->setDefaultSuffix(filters.front().suffix);
    QFileDialog* d = dialog.get();
    // The lambda copies the filters because the caller's list is gone by the time the user picks
    // one. With PNG picked, a typed "flow" becomes "flow.png", while a typed "flow.bmp" keeps its
    // extension.
    QObject::connect(d, &QFileDialog::filterSelected, d, [d, filters](const QString& chosen) {
        for (const SaveFilter& f : filters)
            if (f.filter == chosen)
                d->setDefaultSuffix(f.suffix);
    });
    // The proposal is split in two: "/home/u/Noname" opens "/home/u" with "Noname" filled in.
    const QFileInfo where(proposed);
    dialog->setDirectory(where.absolutePath());
    dialog->selectFile(where.fileName());
    return dialog;
}

std::optional<QString> Chosen(QFileDialog& dialog)
{
    // exec blocks in its own event loop until the dialog closes; cancelling and an empty selection
    // both give nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const QString& proposed)
{
    return MakeDialog(parent, proposed,
                      {{QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("bmp")},
                       {QStringLiteral("PNG (*.png)"), QStringLiteral("png")}});
}

std::unique_ptr<QFileDialog> MakeAnimationSaveDialog(QWidget* parent, const QString& proposed)
{
    return MakeDialog(parent, proposed, {{QStringLiteral("GIF (*.gif)"), QStringLiteral("gif")}});
}

QString FirstSaveFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The standard location may name a folder that was never created, hence the check on disk.
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return QDir(pictures).absolutePath();
    return QDir::homePath();
}

QString PictureSaveDialog::Proposed() const
{
    // The first proposal has no extension, so the chosen filter decides between BMP and PNG.
    return path_.isEmpty() ? QDir(FirstSaveFolder()).filePath(QStringLiteral("Noname")) : path_;
}

std::optional<QString> PictureSaveDialog::Choose(QWidget* parent)
{
    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog(parent, Proposed());
    const std::optional<QString> path = Chosen(*dialog);
    // A cancelled dialog leaves the remembered path alone, so the next one proposes the same as
    // before.
    if (path)
        path_ = *path;
    return path;
}

QString PictureSaveDialog::ProposedAnimation() const
{
    if (!animationPath_.isEmpty())
        return animationPath_;
    // Follows the picture's folder: after a picture was saved as "/home/u/flow.png", the first
    // animation is proposed as "/home/u/Noname.gif". Confirming it does not change the picture's
    // path.
    return QDir(QFileInfo(Proposed()).absolutePath()).filePath(QStringLiteral("Noname.gif"));
}

std::optional<QString> PictureSaveDialog::ChooseAnimation(QWidget* parent)
{
    const std::unique_ptr<QFileDialog> dialog = MakeAnimationSaveDialog(parent, ProposedAnimation());
    const std::optional<QString> path = Chosen(*dialog);
    if (path)
        animationPath_ = *path;
    return path;
}

bool IsPngPath(const QString& path)
{
    return path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
}

void ComposeExport(platform::TBitmap& exportBuffer, const platform::TImage& image, const QString& line1,
                   const QString& line2)
{
    // Converts the lines to UTF-16 for the scene's function, which gets a text painter that lives
    // only for this call.
    scene::ComposeExport(exportBuffer, image, line1.toStdU16String(), line2.toStdU16String(), QtTextPainter());
}

void ExportPictureTo(platform::TBitmap& exportBuffer, const platform::TImage& image, const QString& line1,
                     const QString& line2, const QString& path)
{
    ComposeExport(exportBuffer, image, line1, line2);
    // The path decides, not the dialog's filter: "flow.PNG" is written as PNG, and "flow.gif" or a
    // bare "flow" as BMP.
    if (IsPngPath(path))
        SavePngFile(exportBuffer, path);
    else
        SaveBmpFile(exportBuffer, path);
}

}  // namespace app
