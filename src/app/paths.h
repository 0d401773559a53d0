#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Path helpers. Folders always end with "/"; JoinPath with an empty name is how a
// folder path is brought into that form.

// The folder of the running program, with its trailing "/".
QString GetProgramFolder();
// folder + name, with exactly the "/" between them that the folder lacks.
QString JoinPath(const QString& folder, const QString& name);
// The text after the last "/" or ":"; empty when the path has neither.
QString ExtractNamePart(const QString& path);
// The text after the last "." anywhere in the text (a dot in a folder counts).
QString GetExtension(const QString& name);
// The name unchanged when it has an extension, otherwise name + "." + extension.
QString EnsureExtension(const QString& name, const QString& extension);
// A text made fit to be a file name: each "/" and NUL becomes "-", everything else is
// kept; a name of only dots, which would stand for a folder, becomes "Album".
QString ProposedFileName(const QString& text);
// Every "//" replaced by "/", left to right, once each.
QString CollapseBackslashes(const QString& path);
// Creates the folder and its missing parents; false when a creation fails or when
// walking up never reaches an existing folder.
bool ForceFolders(const QString& path);
// Deletes the plain files of a folder, leaving sub-folders alone. Always true;
// failures, when given, gets "PATH: reason" for each file that could not be deleted.
bool DeleteFolderFiles(const QString& folder, QStringList* failures = nullptr);
bool FileExists(const QString& path);
bool FolderExists(const QString& path);
// Asks the desktop's opener (xdg-open) to open a document or web address. False at once
// when no opener can be found; when the opener starts but cannot show the document (no
// browser, say), failed is called later from the event loop of the calling thread.
bool OpenWithShell(const QString& document, std::function<void()> failed = {});
