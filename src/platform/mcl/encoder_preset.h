#pragma once
// The fixed parameters of each output format: codecs, frame size and rate, rate control,
// audio and the multiplexer. Shared by the encoder and its benchmark so that both use
// exactly the same settings.
extern "C" {
#include <libavcodec/codec_id.h>
#include <libavutil/rational.h>
}
#include <QString>
#include <optional>

struct EncoderPreset {
    int number = 0;
    bool ntsc = false;
    bool disc = true; // disc formats keep their frame size; computer files take any size

    AVCodecID videoCodec = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;
    AVRational frameRate{0, 1};
    int gopSize = 0;
    long long bitRate = 0;
    long long maxRate = 0;
    long long minRate = 0;
    int bufferSize = 0; // VBV buffer in bits
    bool scanOffset = false;
    // A named encoder of the codec, when the codec's default one is not the one wanted.
    const char* videoEncoder = nullptr;
    const char* videoProfile = nullptr;
    const char* videoSpeed = nullptr; // the encoder's own speed preset, where it has one
    const char* videoLevel = nullptr; // the highest level the stream may need, where it matters
    int constantQuality = 0;          // quality-based rate control (capped by maxRate), 0 for none
    // The pictures are converted with BT.601 coefficients; files whose players would
    // otherwise guess BT.709 from the frame size say so explicitly.
    bool tagBt601 = false;
    // HD pictures are converted with BT.709 coefficients and tagged so.
    bool bt709 = false;

    AVCodecID audioCodec = AV_CODEC_ID_NONE;
    int sampleRate = 0;
    int channels = 2;
    long long audioBitRate = 0;

    const char* muxer = "";
    int packetSize = 0;
    int muxRate = 0;        // bits per second; 0 lets the multiplexer compute it
    int preloadMicros = -1; // -1 keeps the multiplexer's own
    int maxDelayMicros = 700000;
    bool indexFirst = false; // the file's index before the data, so playback starts at once
    // The container keeps each picture's own duration: a picture held on screen is written
    // once and lasts, instead of being coded again for every frame.
    bool lastingPictures = false;
};

// The preset for a format number (0, 1, 2, 5, 6, 7, 8, 9) and TV standard (1 NTSC, 0 PAL).
std::optional<EncoderPreset> FindEncoderPreset(int preset, int tvStandard);

// Why the video encoder of the preset cannot be used on this system; empty when it can.
QString MissingVideoEncoder(const EncoderPreset& preset);

// The sample aspect ratio that shows a width x height frame at the display shape
// (1 square pixels, 2 4:3, 3 16:9).
AVRational SampleAspectFor(int aspectRatio, int width, int height);
