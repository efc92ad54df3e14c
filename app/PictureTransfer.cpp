/*
 * Sets the variable only at a scale of exactly 1.0, keeping an existing value.
 */
#include "app/PictureTransfer.h"

#include <QByteArray>
#include <QtGlobal>

namespace app {

void ChoosePictureTransfer(double scale)
{
    if (scale == 1.0 && !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

}  // namespace app
