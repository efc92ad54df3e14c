/*
 * Picks an icon and a type name for a file dialog entry from its file status and its name, without
 * opening it. Both methods test the kinds in a fixed order, and regular files go through the MIME
 * database by extension.
 */
#include "app/NameOnlyFileIcons.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeType>
#include <QStyle>

namespace app {

namespace {
QIcon StyleIcon(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which);
}

QString QtText(const char* text, const char* disambiguation = nullptr)
{
    // Context, text and disambiguation together form the lookup key, so they must match Qt's
    // catalogue exactly; otherwise the English text comes back.
    return QGuiApplication::translate("QAbstractFileIconProvider", text, disambiguation);
}
}  // namespace

// The desktop's icon theme first, then the style's icons, as Qt does.
QIcon NameOnlyFileIcons::icon(const QFileInfo& info) const
{
    // The root is also a directory, so it has to be tested first.
    if (info.isRoot()) {
        const QIcon themed = QIcon::fromTheme(QStringLiteral("drive-harddisk"));
        return themed.isNull() ? StyleIcon(QStyle::SP_DriveHDIcon) : themed;
    }
    if (info.isDir()) {
        const QIcon themed = QIcon::fromTheme(QStringLiteral("folder"));
        if (!themed.isNull())
            return themed;
        if (info.isSymLink())
            return StyleIcon(QStyle::SP_DirLinkIcon);
        return StyleIcon(info.absoluteFilePath() == QDir::homePath() ? QStyle::SP_DirHomeIcon : QStyle::SP_DirIcon);
    }
    // A FIFO, a device or a broken link ends here with a null icon.
    if (!info.isFile())
        return QIcon();
    // MatchExtension looks at the name only: "flow.png" gives image/png whatever the file holds.
    const QIcon themed =
        QIcon::fromTheme(types_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension).iconName());
    if (!themed.isNull())
        return themed;
    return StyleIcon(info.isSymLink() ? QStyle::SP_FileLinkIcon : QStyle::SP_FileIcon);
}

// Qt's own names of the kinds, in Qt's translation.
QString NameOnlyFileIcons::type(const QFileInfo& info) const
{
    if (info.isRoot())
        return QtText("Drive");
    if (info.isFile()) {
        const QMimeType named = types_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return named.comment().isEmpty() ? named.name() : named.comment();
    }
    if (info.isDir())
        return QtText("Folder", "All other platforms");
    // isFile and isDir follow links, so only a link whose target is neither, such as a broken one,
    // gets this far.
    if (info.isSymLink())
        return QtText("Shortcut", "All other platforms");
    return QtText("Unknown");
}

}  // namespace app
