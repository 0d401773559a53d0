#pragma once
// The DVD authoring library, MyNewDA.so in the program's library folder: opened for one call
// of its CreatIFOVOB(argc, argv) entry and closed again.
#include <QString>
#include <QStringList>
#include <functional>

// The longest argument the library takes: its argument buffers hold 255 bytes with
// the terminating zero.
constexpr int AuthoringArgumentLimit = 254;

QString AuthoringLibraryPath();

// The first argument too long for the library, or an empty text when all fit.
QString TooLongAuthoringArgument(const QStringList& arguments);

enum class AuthoringCall {
    Called,    // the entry ran; its own answer is not looked at
    NotLoaded, // the file is missing, cannot be loaded or lacks the entry, or an argument
               // is longer than AuthoringArgumentLimit bytes (it is never cut)
    Cancelled, // a recording cancel (StarBurn_CancelRecording) came while it ran
};

// Loads the library, calls CreatIFOVOB with the arguments (the first being a program
// name) and unloads it. A cancel that comes meanwhile is passed on to the library's
// CancelIFOVOB, when it has one, which stops the call at once. The entry runs on a
// thread of its own; meanwhile `waiting` (when given) is called on the calling thread
// about every 50 ms, so a window there can go on handling its events. The library's
// lines (dvdauthor's output, its own notes and failures) reach `onLine` on the calling
// thread too, when the library can hand them over (SetIFOVOBMessages); otherwise they
// go to standard error as the library writes them.
AuthoringCall CallAuthoringLibrary(const QStringList& arguments, const std::function<void()>& waiting = {},
                                   const std::function<void(const QString&)>& onLine = {});
