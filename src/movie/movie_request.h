#pragma once
// What one movie is made of and where it reports: the request a movie creator is given
// in one call (TMpegCreater::Configure), and the format its encoder settled on.
#include "platform/mcl/mcl_encoder.h"
#include "platform/ui_ports.h"
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <optional>

class TAlbum;
class TTemplet;

// The controls a movie reports to; any may be null.
struct MoviePorts {
    ILabelPort* totalLabel = nullptr;
    ILabelPort* stepLabel = nullptr;
    ILabelPort* stageLabel = nullptr;
    ILabelPort* totalFramesLabel = nullptr;
    ILabelPort* currentFrameLabel = nullptr;
    IProgressBarPort* totalBar = nullptr;
    IProgressBarPort* stepBar = nullptr;
    IPictureSurfacePort* picture = nullptr;
    IButtonPort* abortButton = nullptr;
};

struct MovieRequest {
    TAlbum* album = nullptr;
    // The template chosen. Prepare loads a copy of its own from the same plug-in, and the
    // movie is made from that copy alone: the caller's object (a window's list, say) is
    // neither read nor changed while the frames are composed, on whatever thread.
    TTemplet* templet = nullptr;
    QString outputFile;
    int preset = MclPresetDvd;
    int tvStandard = MclTvNtsc;
    int aspectRatio = MclAspect4x3;
    bool computerSize = false; // a file for computers: 800x600, or 1024x768 for the MP4 preset
    // Music for this export in place of the album's own (MusicFiles of the album); empty
    // for the album's. With neither, the template's music plays.
    QStringList musicFiles;
    // The seed of the movie's random choices (effects picked at random). Unset, a new one
    // is drawn from the program's generator when the frames begin; either way the
    // creator's Request() then holds the one in use, so the same movie can be made again.
    std::optional<std::uint32_t> seed;
    // Set from any thread to stop the conversion: it is polled on the converting thread
    // with every frame and every report, and stops it as a Yes to AskAbort does.
    const std::atomic<bool>* stopFlag = nullptr;
    MoviePorts ports;

    // For a player:
    // Frames before this frame number are composed only as far as later frames need
    // them: a player that starts at a later frame discards them unseen. 0 composes all.
    int skipTo = 0;
    // Only the timeline's course is followed (stage lengths, which photo comes when):
    // nothing is drawn and no photo is decoded. The frames handed over are meaningless.
    bool courseOnly = false;
    // The frames go to a player, not into a file: no movie file is named.
    bool forPlayer = false;
};

// The frames the encoder makes, as Prepare read them from it.
struct MovieFormat {
    double frameRate = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    // How much wider than its stored width a photo or letter is drawn on the frames being
    // composed, so that it keeps its shape as shown: above 1 where the frame's pixels are
    // shown narrower than they are high (a DVD's), 1 for square pixels.
    double pixelStretch = 1.0;
};
