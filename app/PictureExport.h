#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/TBitmap.h"
#include "platform/TImage.h"

class QFileDialog;

namespace app {

// The save dialog for pictures, set up but not shown: Qt's own dialog (not the
// desktop's), the filters "Bitmap (*.bmp)", chosen at first, and
// "PNG (*.png)"; the extension of the chosen filter added to a name without
// one, so ".bmp" unless PNG was chosen; no question before an existing file is
// replaced. It opens in the folder of the proposed path with its file name
// filled in.
std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const QString& proposed);
// The same for a recorded animation: the one filter "GIF (*.gif)", ".gif"
// added to a name without an extension.
std::unique_ptr<QFileDialog> MakeAnimationSaveDialog(QWidget* parent, const QString& proposed);

// The folder the first save dialog of a run opens in: the user's pictures
// folder (the desktop's Pictures folder) when it exists, else the home folder,
// where a user can write.
QString FirstSaveFolder();

// The save dialog of one window, with the path it proposes: "Noname" in the
// first save folder until a dialog is confirmed, then the path confirmed last.
class PictureSaveDialog {
public:
    QString Proposed() const;

    // Shows the dialog modally and gives the chosen path, which the next
    // dialog proposes; gives nothing when cancelled, and then nothing changes.
    std::optional<QString> Choose(QWidget* parent);

    // The same for a recorded animation: "Noname.gif" in the pictures'
    // folder until an animation's dialog is confirmed, then its path.
    QString ProposedAnimation() const;
    std::optional<QString> ChooseAnimation(QWidget* parent);

private:
    // Empty until a dialog is confirmed.
    QString path_;
    QString animationPath_;
};

// Whether a path names a PNG file: its name ends in ".png", in any case.
bool IsPngPath(const QString& path);

// The export of the scene (scene/ExportPicture.h) with the lines as the panel shows them.
void ComposeExport(platform::TBitmap& exportBuffer, const platform::TImage& image, const QString& line1,
                   const QString& line2);

// Composes the picture as ComposeExport does and writes it as a PNG file when
// the path names one, and as a BMP file otherwise. A failure to write is thrown (EFCreateError,
// EWriteError) after the composing, so the buffer keeps the composed picture.
void ExportPictureTo(platform::TBitmap& exportBuffer, const platform::TImage& image, const QString& line1,
                     const QString& line2, const QString& path);

}  // namespace app
