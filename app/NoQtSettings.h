#pragma once

namespace app {

// Qt's own dialogs keep state between runs in QtProject.conf under the user's
// configuration folder: the file dialog its history, last folder and view
// (written when it closes, even after Cancel), the colour dialog its custom
// colours. The program keeps no settings and writes no file but the pictures
// it is asked to save, so the user's Qt settings are sent where no file can
// be made: they are neither read nor written. Call before any dialog exists.
void KeepNoQtSettings();

}  // namespace app
