// The workspace kept between sessions in the application's settings (group "Workspace"): the main
// window's geometry and its toolbars' places, and for each start-up window its normal geometry, whether it is
// minimised or maximised, the stacking order and which one is active. Saved when the main window closes,
// restored after the start-up layout; a window without a sound entry stays where the start-up layout put it.
//   std::vector<NamedFrame> frames = {{"Disassembly", disassemblyFrame}, ...};
//   RestoreMainWindow(mainFrame);            // before it shows
//   RestoreFrames(area, frames);             // after the start-up layout
//   SaveWorkspace(mainFrame, area, frames);  // at exit; a null frame (closed) forgets its entry
#pragma once

#include <QString>
#include <vector>

class CChildFrame;
class QMainWindow;
class QMdiArea;

struct NamedFrame {
    QString key;
    CChildFrame* frame;
};

void SaveWorkspace(const QMainWindow& mainWindow, const QMdiArea& area,
                   const std::vector<NamedFrame>& frames);
// False when no geometry was saved (a first start) or it cannot be used.
bool RestoreMainWindow(QMainWindow& mainWindow);
void RestoreFrames(QMdiArea& area, const std::vector<NamedFrame>& frames);
// Where the main window's toolbars were and whether they showed; after they have been added.
void RestoreToolbars(QMainWindow& mainWindow);
// Keeps where the toolbars are and whether they show, as SaveWorkspace does with the rest.
void SaveToolbars(const QMainWindow& mainWindow);
// Whether the workspace keeps a place for the window of that name.
bool HasSavedFrame(const QString& key);
