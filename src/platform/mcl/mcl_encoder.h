#pragma once
// The media library's MPEG encoder. A conversion pulls its pictures from a video source
// callback, one call per source frame, and its music from an audio source callback that
// names one file at a time; both are plain function pointers without a context value.
// Every call ignores a null encoder handle (getters then report zeros).
#include "platform/mcl/mcl_image.h"
#include <QString>
#include <QStringList>

struct MclEncoder; // one encoder: output file, format, callbacks, conversion state
struct MclSource;  // the video source's hand-over point during one video callback
using HMCLENC = MclEncoder*;
using HMCLSOURCE = MclSource*;

// Output formats of MclSetFormatPreset.
enum : int {
    MclPresetVcd = 0,       // Video CD, MPEG-1
    MclPresetSvcd = 1,      // Super Video CD, MPEG-2
    MclPresetDvd = 2,       // DVD-Video, MPEG-2
    MclPresetMpeg1 = 5,     // MPEG-1 file for computers, 800x600
    MclPresetMpeg2 = 6,     // MPEG-2 file for computers, 800x600
    MclPresetMp4 = 7,       // H.264/AAC MP4 for computers, phones and televisions, 1024x768
    MclPresetMp4Hd720 = 8,  // the same, widescreen HD 1280x720
    MclPresetMp4Hd1080 = 9, // the same, widescreen Full HD 1920x1080
};
enum : int { MclTvPal = 0, MclTvNtsc = 1 };
// Display shapes of MclVideoSetAspectRatio.
enum : int { MclAspectComputer = 1, MclAspect4x3 = 2, MclAspect16x9 = 3 };
// Kinds of the progress callback.
enum : int { MclProgressStart = 1, MclProgressWorking = 2, MclProgressFrames = 3 };

// Called once per source frame with frame numbers 0, 1, 2, ...; it hands the picture over
// with MclSourceSetImage or ends the video with MclSourceFinished. A call that hands
// nothing over repeats the previous picture for one frame.
using MclVideoSourceFunc = void (*)(HMCLSOURCE source, int frameNumber);
// Called at the start and whenever the current music file has ended; it names the next
// file with MclSourceSetFile. request counts the calls from 0; the second value is the
// length of the music taken from the files so far, in milliseconds: when it has not
// grown since the last call, the file named then gave no sound.
using MclAudioSourceFunc = void (*)(int request, int usedMilliseconds);
// Called with every block of sound before it is encoded: interleaved stereo samples in
// [-1, 1] that the callback may change, their number per channel and the channel count.
using MclAudioFunc = void (*)(float* samples, int frames, int channels);
// kind 1 when the conversion begins; kind 3 after each source frame with the number of
// source frames done. The last value is the number of frames the movie has so far (held
// pictures included; the encoding thread may still be writing the last few); the first
// is reserved and 0. Kind 2 comes while one source frame takes many movie frames (a held
// picture) after every further frame, and while the end of the movie is being written
// after every further piece, with the number of source frames done so far: nothing new
// to show, but a turn for the caller (to keep a window live, or to abort).
using MclProgressFunc = void (*)(int reserved, int kind, int number, int writtenFrames);

HMCLENC MclCreate();
// Releases the encoder. Called from inside a callback, the running conversion is aborted
// and the encoder is released when MclConvert returns.
void MclFree(HMCLENC encoder);

// The movie file. Video and audio always go into the one file; the last path set by
// either call is written.
void MclVideoSetFileName(HMCLENC encoder, const QString& path);
void MclAudioSetFileName(HMCLENC encoder, const QString& path);

// Selects the output format with its frame size and rate; tvStandard is 1 NTSC, 0 PAL.
// Resets the frame format to the preset's own. Returns 0, or non-zero for an unknown
// preset or standard, or one whose encoder this system lacks (the previous format stays;
// MclGetLastError says why).
int MclSetFormatPreset(HMCLENC encoder, int preset, int tvStandard);
// 1 square pixels, 2 a 4:3 display, 3 a 16:9 display. Disc formats have no square-pixel
// shape and take 1 as 4:3; a Video CD is always 4:3. Returns non-zero for other values.
int MclVideoSetAspectRatio(HMCLENC encoder, int aspectRatio);
// The size (and depth, 16 or 24) of the pictures the video source delivers. Disc formats
// keep their legal frame size and scale the pictures to it (720x400 on a 16:9 DVD becomes
// an anamorphic 720x480 or 720x576 frame); computer files are written at this size.
// Returns non-zero when the size or depth is not usable (the previous format stays).
// The three format calls are refused while a conversion runs.
int MclVideoSetFormat(HMCLENC encoder, int width, int height, int depth);
double MclVideoGetFrameRate(HMCLENC encoder);
// The format that source pictures must have. Any output may be null.
void MclVideoGetFormat(HMCLENC encoder, int* width, int* height, int* depth);
// How wide a source pixel is shown, against its height: 1 for square pixels, 8/9 for a
// 720x480 picture on a 4:3 television.
double MclVideoGetPixelAspect(HMCLENC encoder);

void MclAssignVideoSource(HMCLENC encoder, MclVideoSourceFunc callback);
void MclAssignAudioSource(HMCLENC encoder, MclAudioSourceFunc callback);
void MclAssignAudioFunc(HMCLENC encoder, MclAudioFunc callback);
void MclAssignProgress(HMCLENC encoder, MclProgressFunc callback);

// Inside the video callback: the picture becomes the next frame. Its content is taken at
// once, so the caller may draw on it again before returning.
void MclSourceSetImage(HMCLSOURCE source, HMCLIMG image);
// The next picture handed over stays on screen for 1/rate seconds, yet counts as one
// source frame. Rates that are not positive are ignored; a hold is at most one hour.
void MclSourceSetFrameRate(HMCLENC encoder, double rate);
// The video ends with the pictures handed over so far.
void MclSourceFinished(HMCLENC encoder);
// Inside the audio callback: the music file to play next. Any file FFmpeg can read.
void MclSourceSetFile(HMCLENC encoder, const QString& path);

// A frame sink: a hand-over point of its own, so that a video source can be called
// outside a conversion and what it hands over read back, frame by frame (a live preview
// shows the movie's pictures this way, without encoding them). Creating one clears the
// encoder's end of video and pending hold.
HMCLSOURCE MclSinkCreate(HMCLENC encoder);
void MclSinkFree(HMCLSOURCE sink);
// Empties the sink before the next call of the video source.
void MclSinkClear(HMCLSOURCE sink);
// Whether the video source has ended the video (MclSourceFinished).
bool MclSinkFinished(HMCLSOURCE sink);
// What the last call of the video source handed over (a null image when nothing), and
// how many movie frames it lasts at the format's rate: 1, or a hold's length. These two
// may also be read by a video source of a conversion after it has handed over.
QImage MclSourcePicture(HMCLSOURCE source);
double MclSourceFrames(HMCLSOURCE source);
// The music file the audio source named last (MclSourceSetFile), and forgets it; a
// sound player outside a conversion asks the audio source this way.
QString MclTakeNamedMusic(HMCLENC encoder);

// Runs the whole conversion, calling the callbacks from within, on the calling thread and
// one at a time; the encoding runs beside them on a thread of the library's own, and a
// failure there ends the conversion like any other. The file is written under
// a temporary name beside the target and renamed over it on success; on failure or abort
// nothing is left behind and an older file at the target stays as it was.
// Returns 0 on success, non-zero on failure or abort (see MclGetLastError).
int MclConvert(HMCLENC encoder);
// Makes a running MclConvert stop soon and fail; meant to be called from a callback.
void MclAbort(HMCLENC encoder);

// Our additions: why the last call failed (empty when it did not), and the notes of the
// last conversion (music files that were skipped, for example).
QString MclGetLastError(HMCLENC encoder);
QStringList MclGetMessages(HMCLENC encoder);
