#pragma once
// The DVD authoring library, MyNewDA.so in the program's folder: opened for one call
// of its CreatIFOVOB(argc, argv) entry and closed again.
#include <QString>
#include <QStringList>

// The longest argument the library takes: its argument buffers hold 255 bytes with
// the terminating zero.
constexpr int AuthoringArgumentLimit = 254;

QString AuthoringLibraryPath();

// The first argument too long for the library, or an empty text when all fit.
QString TooLongAuthoringArgument(const QStringList& arguments);

// Loads the library, calls CreatIFOVOB with the arguments (the first being a program
// name) and unloads it. False when the file is missing, cannot be loaded or lacks the
// entry, or when an argument is longer than AuthoringArgumentLimit bytes (it is never
// cut); the entry's own answer is not looked at.
bool CallAuthoringLibrary(const QStringList& arguments);
