#pragma once
// A photo: the path of a picture file plus a title, a description and a date. The
// photo never copies the picture; rotation rewrites the user's file in place.
#include "model/date_time.h"
#include <QString>
#include <functional>

class TPicFileProc;

class TPhoto {
public:
    // (photo, change code, photo index)
    using ChangeCallback = std::function<void(TPhoto*, int, int)>;

    // Change codes passed to OnChange.
    enum : int {
        ChangeFileName = 0,
        ChangeName = 1,
        ChangeDescription = 2,
        ChangeDate = 3,
        ChangeRotated = 4
    };

    TPhoto(const QString& fileName, int index);
    TPhoto(const TPhoto&) = delete;
    TPhoto& operator=(const TPhoto&) = delete;

    int Index = 0;
    bool Modified = true;
    ChangeCallback OnChange;
    QString FileName;
    QString Name;
    QString Description;
    TDateTime Date = 0;

    void SetFileName(const QString& fileName);
    void SetName(const QString& name);
    void SetDescription(const QString& description);
    void SetDate(TDateTime date);
    void ClearModified() { Modified = false; }

    // Turns the picture file a quarter turn: direction 0 counter-clockwise, 1 clockwise;
    // quality 0..2 as the options' RotateMode. A picture that cannot be read or written
    // is left as it was, and nobody is told.
    void Rotate(int direction, int quality, TPicFileProc& processor);

private:
    void Changed(int code);
};
