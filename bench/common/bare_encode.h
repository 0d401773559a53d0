#pragma once
// The baseline the encoder benchmarks compare against: libavcodec, libswscale and
// libavformat driven directly with a preset's settings, no layer of ours in between.
#include "platform/mcl/encoder_preset.h"
#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

struct BareEncodeTimes {
    double total = 0;  // processor seconds from opening the encoders to closing the file
    double frames = 0; // processor seconds of the frame loop, flushing and closing only
};

// Writes one output frame per entry of `order` (an index into `images`, each of the
// `source` size): every frame converted to a `frame`-sized YUV picture and encoded, silence
// encoded alongside, both multiplexed into `path`. Throws std::runtime_error on failure.
BareEncodeTimes BareEncode(const EncoderPreset& preset, QSize source, QSize frame, AVRational sar,
                           const std::vector<QImage>& images, const std::vector<int>& order,
                           const QString& path);
