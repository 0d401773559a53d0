#pragma once
// Small placement helpers shared by the fixed-size dialogs.
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// Puts the label on the field's line with its right edge 10 pixels left of the field.
void PlaceLabelLeftOf(QLabel* label, QWidget* field);
// Moves a window to the middle of its screen's free area.
void CentreOnDesktop(QWidget* window);
// A plain dialog button of the usual size at (left, top).
QPushButton* MakeDialogButton(const QString& caption, QWidget* parent, int left, int top, int width = 88);
// The white band across the top of a dialog with a bold title and one line under it.
QWidget* MakeDialogHeader(QWidget* parent, int width, const QString& title, const QString& line);

class QFileSystemModel;
class QTreeView;
// Folder trees fill in the background, so a folder chosen by code may only get its row
// after the tree was told to show it. FollowCurrent keeps the tree's current folder in
// view as rows arrive, for a short while (and until the user clicks into the tree).
void KeepCurrentInView(QTreeView* tree, QFileSystemModel* model);
void FollowCurrent(QTreeView* tree);
