/*
 * Keeps one photo's fields and reports each real change through OnChange, with a change code and
 * the photo's Index. Every setter compares first, so setting the same value neither marks the
 * photo modified nor calls back. A file name that does not exist goes to ReportFatalError and is
 * not stored. Rotate hands the file to a processor and signals only after a successful save.
 */
#include "model/photo.h"
#include "app/fatal_error.h"
#include "app/paths.h"
#include "model/pic_file_proc.h"

namespace {
const QString kInexistentFile = QStringLiteral("Send a inexistent file to Photo.(Photo)");
}

TPhoto::TPhoto(const QString& fileName, int index) : Index(index), Date(NowDateTime()) {
    if (FileExists(fileName))
        FileName = fileName;
    else
        ReportFatalError(kInexistentFile);
}

void TPhoto::Changed(int code) {
    if (OnChange)
        OnChange(this, code, Index);
}

void TPhoto::SetFileName(const QString& fileName) {
    if (!FileExists(fileName)) {
        ReportFatalError(kInexistentFile);
        return;
    }
    // This check comes after the existence check, so a missing file is reported even when its name
    // equals the current one.
    if (fileName == FileName)
        return;
    FileName = fileName;
    Modified = true;
    Changed(ChangeFileName);
}

void TPhoto::SetName(const QString& name) {
    if (name == Name)
        return;
    Name = name;
    Modified = true;
    Changed(ChangeName);
}

void TPhoto::SetDescription(const QString& description) {
    if (description == Description)
        return;
    Description = description;
    Modified = true;
    Changed(ChangeDescription);
}

void TPhoto::SetDate(TDateTime date) {
    if (date == Date)
        return;
    Date = date;
    Modified = true;
    Changed(ChangeDate);
}

void TPhoto::Rotate(int direction, int quality, TPicFileProc& processor) {
    if (!processor.LoadFile(FileName))
        return;
    processor.Rotate(direction, quality);
    const bool saved = processor.SaveFile();
    // Release runs whether or not the save worked, so the processor holds no picture afterwards.
    processor.Release();
    if (saved)
        Changed(ChangeRotated);
}
