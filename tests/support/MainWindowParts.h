#pragma once

// The main window with the complete types of its controls, for the tests that
// look at them.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "app/DrawingArea.h"
#include "app/MainWindow.h"
#include "app/TTimer.h"
#include "scene/SceneState.h"
#include "settings/SettingsDialog.h"
#include "widgets/TPanel.h"
