#include "platform/mcl/encoder_preset.h"
extern "C" {
#include <libavcodec/avcodec.h>
}

std::optional<EncoderPreset> FindEncoderPreset(int preset, int tvStandard) {
    if (tvStandard != 0 && tvStandard != 1)
        return std::nullopt;
    EncoderPreset p;
    p.number = preset;
    p.ntsc = tvStandard == 1;
    p.frameRate = p.ntsc ? AVRational{30000, 1001} : AVRational{25, 1};
    p.gopSize = p.ntsc ? 18 : 15;
    switch (preset) {
    case 0: // Video CD
        p.videoCodec = AV_CODEC_ID_MPEG1VIDEO;
        p.width = 352;
        p.height = p.ntsc ? 240 : 288;
        p.bitRate = p.maxRate = p.minRate = 1150000;
        p.bufferSize = 327680;
        p.audioCodec = AV_CODEC_ID_MP2;
        p.sampleRate = 44100;
        p.audioBitRate = 224000;
        p.muxer = "vcd";
        p.packetSize = 2324;
        p.muxRate = 1411200;
        // The first packs of a Video CD stream carry padding, so the data starts later.
        p.preloadMicros = 440000;
        break;
    case 1: // Super Video CD
        p.videoCodec = AV_CODEC_ID_MPEG2VIDEO;
        p.width = 480;
        p.height = p.ntsc ? 480 : 576;
        p.bitRate = 2040000;
        p.maxRate = 2516000;
        p.bufferSize = 1835008;
        p.scanOffset = true;
        p.audioCodec = AV_CODEC_ID_MP2;
        p.sampleRate = 44100;
        p.audioBitRate = 224000;
        p.muxer = "svcd";
        p.packetSize = 2324;
        break;
    case 2: // DVD-Video
        p.videoCodec = AV_CODEC_ID_MPEG2VIDEO;
        p.width = 720;
        p.height = p.ntsc ? 480 : 576;
        p.bitRate = 6000000;
        p.maxRate = 9000000;
        p.bufferSize = 1835008;
        p.audioCodec = AV_CODEC_ID_AC3;
        p.sampleRate = 48000;
        p.audioBitRate = 448000;
        p.muxer = "dvd";
        p.packetSize = 2048;
        p.muxRate = 10080000;
        break;
    case 5: // MPEG-1 and MPEG-2 files for computers
    case 6:
        p.disc = false;
        p.videoCodec = preset == 5 ? AV_CODEC_ID_MPEG1VIDEO : AV_CODEC_ID_MPEG2VIDEO;
        p.width = 800;
        p.height = 600;
        p.bitRate = 6000000;
        p.maxRate = 9000000;
        p.bufferSize = 1835008;
        p.audioCodec = AV_CODEC_ID_MP2;
        p.sampleRate = 44100;
        p.audioBitRate = 224000;
        // A plain MPEG-1 system stream, or an MPEG-2 program stream.
        p.muxer = preset == 5 ? "mpeg" : "vob";
        break;
    case 7: // MP4 for computers, phones and televisions
    case 8: // ... widescreen HD
    case 9: // ... widescreen Full HD
        p.disc = false;
        p.videoCodec = AV_CODEC_ID_H264;
        p.videoEncoder = "libx264";
        p.videoProfile = "high";
        // Slideshows are mostly still pictures: the faster analysis costs little size and
        // keeps the look-ahead, and with it the memory, short.
        p.videoSpeed = "veryfast";
        // Two pictures in flight, one per thread: with the look-ahead on a thread of its
        // own the two cores stay busier than with each picture cut in two slices, for 3 to
        // 6 % less wall time and about 20 MB more at 1080p (bench/export). A shorter
        // look-ahead (the tree of references still sees the next quarter second) and
        // the quickest sub-pixel search take a sixth off the processor time for 4 %
        // more bytes; SSIM 0.997 against the full look-ahead (bench/export).
        p.videoOptions = "rc-lookahead=7:subme=1";
        p.width = preset == 7 ? 1024 : preset == 8 ? 1280 : 1920;
        p.height = preset == 7 ? 768 : preset == 8 ? 720 : 1080;
        // A key picture every two seconds keeps seeking quick in players and browsers.
        p.gopSize = p.ntsc ? 60 : 50;
        p.constantQuality = 20;
        // Still pictures cost next to nothing; the cap only bounds the busy transitions.
        p.maxRate = 4000000;
        p.bufferSize = 8000000;
        if (preset == 7) {
            p.tagBt601 = true;
        } else {
            // Television sets and phones play level 4.0 and below; the cap leaves the HD
            // sizes the same room per pixel as the 1024x768 movie.
            p.videoLevel = "4.0";
            p.bt709 = true;
            p.maxRate = preset == 8 ? 6000000 : 10000000;
            p.bufferSize = preset == 8 ? 12000000 : 20000000;
        }
        p.audioCodec = AV_CODEC_ID_AAC;
        p.sampleRate = 48000;
        p.audioBitRate = 192000;
        p.muxer = "mp4";
        p.indexFirst = true;
        p.lastingPictures = true;
        break;
    default:
        return std::nullopt;
    }
    return p;
}

QString MissingVideoEncoder(const EncoderPreset& preset) {
    const AVCodec* codec = preset.videoEncoder ? avcodec_find_encoder_by_name(preset.videoEncoder)
                                               : avcodec_find_encoder(preset.videoCodec);
    if (codec && av_codec_is_encoder(codec))
        return {};
    if (preset.videoEncoder)
        return QStringLiteral("The %1 video encoder (%2) is not part of this system's FFmpeg libraries; "
                              "install FFmpeg libraries built with it to make this kind of movie.")
            .arg(QString::fromLatin1(avcodec_get_name(preset.videoCodec)).toUpper(),
                 QLatin1String(preset.videoEncoder));
    return QStringLiteral("The %1 video encoder is not part of this system's FFmpeg libraries.")
        .arg(QLatin1String(avcodec_get_name(preset.videoCodec)));
}

AVRational SampleAspectFor(int aspectRatio, int width, int height) {
    if (width <= 0 || height <= 0)
        return {1, 1};
    AVRational sar{1, 1};
    if (aspectRatio == 2)
        av_reduce(&sar.num, &sar.den, 4LL * height, 3LL * width, 1 << 16);
    else if (aspectRatio == 3)
        av_reduce(&sar.num, &sar.den, 16LL * height, 9LL * width, 1 << 16);
    return sar;
}
