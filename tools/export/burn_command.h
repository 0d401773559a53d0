#pragma once
// pictavo-export --list-burners and the burning that follows an export with --burn:
// the export wizard's probe, burn and retry, on a terminal.
#include <QString>

// Prints one line per CD/DVD device: index, name, device path and the discs it
// writes. 0, or 1 with the burner's failure text when the probe fails.
int RunListBurnersCommand();

struct BurnRequest {
    QString albumName;
    QString movieFile;
    QString device;     // an index, a device path or stdio:FILE
    QString workFolder; // where a DVD's video folder is made
    int kind = 2;       // 0 VCD, 1 SVCD, 2 DVD
    int preset = 2;     // the movie's preset, for what the disc holds
    int totalStart = 0; // where the total bar stood when the movie was made
};

// Checks that DEVICE names a writer of the kind, before any work is spent on the
// movie. An empty text when it does, otherwise what is wrong.
QString CheckBurnDevice(const QString& device, int kind);

// Probes again without a word, burns the movie and, after a failure, asks whether to
// try again as the wizard does; without a terminal to answer, the answer is No. The
// exit code: 0 burned, 1 given up, 130 stopped by Ctrl-C.
int RunBurn(const BurnRequest& request);

// Writes the disc image of the movie to PATH (see SaveDiscImage) with the terminal's
// progress; prints the files written. 0, or 1 with the reason, 130 stopped by Ctrl-C.
int RunDiscImage(const BurnRequest& request, const QString& path);
