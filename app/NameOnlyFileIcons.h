#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace app {

// The icons and type names of the save dialog's entries, found from their
// names and kinds alone. Qt's own provider reads the first bytes of every file
// it shows to guess its type; a file whose read never ends (a FIFO, a device,
// /proc/kmsg) would then hold the program for good. This one reads no file:
// an entry looks as Qt shows it, but for a file the name does not tell the
// type of, which shows as a file of unknown type.
class NameOnlyFileIcons : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase types_;
};

}  // namespace app
