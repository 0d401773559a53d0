#pragma once
// Disc images for users without a writer: what a disc would hold, written to files. A
// DVD becomes an ISO image made by the DVD burn procedure onto a file drive, so burning
// and imaging share one path; a Video CD or Super Video CD becomes the .cue/.bin pair
// that the CD writing program is given.
//
// The image is made under a temporary name in the target folder and renamed when it is
// complete: an older image of the same name stays intact until then, and a failed or
// cancelled image leaves nothing behind.
#include "burn/burn_devices.h"
#include <QString>
#include <QStringList>

// The files an image of the kind (0 VCD, 1 SVCD, 2 DVD) is written to for the name the
// user gave: NAME.iso for a DVD (".iso" added unless the name ends in it), NAME.cue and
// NAME.bin for a CD (a ".cue" or ".bin" ending dropped first). Empty for another kind.
QStringList DiscImageFiles(int kind, const QString& path);

// Whether an image can be written there: the folder exists and takes new files, and the
// name is not a folder. Empty when it can, otherwise why not.
QString CheckDiscImageTarget(int kind, const QString& path);

// Writes the image of the movie (a DVD's video folder is authored in workFolder, as for
// burning). Status, log and bars go to the burner's ports; the burner must be the
// active one. False with burner.LastError set on failure. Making a DVD image leaves
// the real backend in use, without file drives.
bool SaveDiscImage(TBurnDevices& burner, int kind, const QString& mpegFile, const QString& workFolder,
                   const QString& path);

// The DVD-Video folder of a DVD movie kept for the user: the new folder path, holding
// VIDEO_TS and AUDIO_TS, to burn later or play from the disk. It is authored under a
// temporary name beside path and renamed when complete; an existing path is never
// touched. Status and bars go to the burner's ports; the burner must be the active
// one. False with burner.LastError set on failure.
bool SaveDvdFolder(TBurnDevices& burner, const QString& mpegFile, const QString& path);
