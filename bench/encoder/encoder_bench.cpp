// Encoder throughput. The same synthetic pictures go through MclConvert and through a bare
// libavcodec/libavformat loop that uses the same preset settings (colour conversion,
// video and audio encoders, multiplexer), in one run. Prints frames per second of each
// and the ratio of their times; the layer should add at most 10 %.
//
// A second table feeds the pictures the way the movie timeline does (a new picture on
// every third frame, a 3-second still now and then); there the bare loop converts every
// frame it writes, while the encoder reuses pictures that were handed over unchanged.
//
// Usage: bench_encoder [frames] [repeats]
#include "platform/mcl/encoder_preset.h"
#include "platform/mcl/ffmpeg_handles.h"
#include "platform/mcl/mcl_encoder.h"
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>
extern "C" {
#include <libavutil/opt.h>
}

namespace {

constexpr int DistinctPictures = 24;

// Processor time of this process: the machine is shared, and both paths run on one
// thread, so this is steadier than the wall clock.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

struct Item {
    int picture; // index into the pictures
    double rate; // hold rate given before it, 0 for one frame
};

QImage Picture(QSize size, int n) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor::fromHsv((n * 15) % 360, 200, 220));
    g.setColorAt(1, QColor::fromHsv((n * 15 + 120) % 360, 180, 90));
    p.fillRect(image.rect(), g);
    for (int i = 0; i < 12; ++i)
        p.fillRect((n * 9 + i * 61) % size.width(), (i * 47) % size.height(), 40, 30,
                   QColor::fromHsv(i * 30, 255, 255));
    return image;
}

// ---- MclConvert --------------------------------------------------------------------

struct Feed {
    HMCLENC encoder = nullptr;
    const std::vector<Item>* items = nullptr;
    std::vector<HMCLIMG> pictures;
};
Feed TheFeed;

void FeedVideo(HMCLSOURCE source, int frameNumber) {
    if (frameNumber >= static_cast<int>(TheFeed.items->size())) {
        MclSourceFinished(TheFeed.encoder);
        return;
    }
    const Item& item = (*TheFeed.items)[frameNumber];
    if (item.rate > 0)
        MclSourceSetFrameRate(TheFeed.encoder, item.rate);
    MclSourceSetImage(source, TheFeed.pictures[item.picture]);
}

double RunMcl(int preset, int tv, int aspect, QSize format, const std::vector<QImage>& images,
              const std::vector<Item>& items, const QString& path) {
    TheFeed.items = &items;
    TheFeed.pictures.clear();
    for (const QImage& image : images) {
        HMCLIMG h = MclImgCreate();
        MclDIBToImg(h, image);
        TheFeed.pictures.push_back(h);
    }
    const double start = CpuSeconds();
    TheFeed.encoder = MclCreate();
    MclVideoSetFileName(TheFeed.encoder, path);
    MclAudioSetFileName(TheFeed.encoder, path);
    MclSetFormatPreset(TheFeed.encoder, preset, tv);
    MclVideoSetAspectRatio(TheFeed.encoder, aspect);
    if (format.isValid())
        MclVideoSetFormat(TheFeed.encoder, format.width(), format.height(), 16);
    MclAssignVideoSource(TheFeed.encoder, FeedVideo);
    const int rc = MclConvert(TheFeed.encoder);
    const QString error = MclGetLastError(TheFeed.encoder);
    MclFree(TheFeed.encoder);
    const double seconds = CpuSeconds() - start;
    for (HMCLIMG h : TheFeed.pictures)
        MclImgFree(h);
    if (rc != 0)
        throw std::runtime_error(error.toStdString());
    return seconds;
}

// ---- the bare loop -----------------------------------------------------------------

void Check(int rc, const char* what) {
    if (rc < 0)
        throw std::runtime_error(std::string(what) + ": " + ffmpeg::ErrorText(rc).toStdString());
}

struct Muxed {
    AVFormatContext* oc = nullptr;
    ~Muxed() {
        if (oc && oc->pb)
            avio_closep(&oc->pb);
        avformat_free_context(oc);
    }
};

void Drain(AVFormatContext* oc, AVCodecContext* c, AVStream* st, AVPacket* pkt) {
    while (avcodec_receive_packet(c, pkt) >= 0) {
        av_packet_rescale_ts(pkt, c->time_base, st->time_base);
        pkt->stream_index = st->index;
        Check(av_interleaved_write_frame(oc, pkt), "write");
    }
}

// Every output frame converted and encoded, silence encoded alongside, all multiplexed.
double RunBare(const EncoderPreset& p, QSize source, QSize frame, AVRational sar,
               const std::vector<QImage>& images, const std::vector<int>& outputFrames, const QString& path) {
    const double start = CpuSeconds();
    Muxed m;
    const QByteArray file = path.toUtf8();
    Check(avformat_alloc_output_context2(&m.oc, nullptr, p.muxer, file.constData()), "muxer");

    const AVCodec* vcodec = avcodec_find_encoder(p.videoCodec);
    ffmpeg::CodecContext v(avcodec_alloc_context3(vcodec));
    v->width = frame.width();
    v->height = frame.height();
    v->pix_fmt = AV_PIX_FMT_YUV420P;
    v->framerate = p.frameRate;
    v->time_base = av_inv_q(p.frameRate);
    v->gop_size = p.gopSize;
    v->bit_rate = p.bitRate;
    v->rc_max_rate = p.maxRate;
    v->rc_min_rate = p.minRate;
    v->rc_buffer_size = p.bufferSize;
    v->sample_aspect_ratio = sar;
    if (p.scanOffset)
        av_opt_set_int(v->priv_data, "scan_offset", 1, 0);
    Check(avcodec_open2(v.get(), vcodec, nullptr), "video encoder");
    AVStream* vs = avformat_new_stream(m.oc, nullptr);
    vs->time_base = v->time_base;
    vs->sample_aspect_ratio = sar;
    avcodec_parameters_from_context(vs->codecpar, v.get());
    for (int i = 0; i < v->nb_coded_side_data; ++i) {
        uint8_t* d = av_stream_new_side_data(vs, v->coded_side_data[i].type, v->coded_side_data[i].size);
        memcpy(d, v->coded_side_data[i].data, v->coded_side_data[i].size);
    }

    const AVCodec* acodec = avcodec_find_encoder(p.audioCodec);
    ffmpeg::CodecContext a(avcodec_alloc_context3(acodec));
    a->sample_fmt = acodec->sample_fmts[0];
    a->sample_rate = p.sampleRate;
    av_channel_layout_default(&a->ch_layout, p.channels);
    a->bit_rate = p.audioBitRate;
    a->time_base = AVRational{1, p.sampleRate};
    Check(avcodec_open2(a.get(), acodec, nullptr), "audio encoder");
    AVStream* as = avformat_new_stream(m.oc, nullptr);
    as->time_base = a->time_base;
    avcodec_parameters_from_context(as->codecpar, a.get());

    m.oc->packet_size = p.packetSize > 0 ? p.packetSize : m.oc->packet_size;
    m.oc->max_delay = p.maxDelayMicros;
    Check(avio_open(&m.oc->pb, file.constData(), AVIO_FLAG_WRITE), "open");
    AVDictionary* opts = nullptr;
    if (p.muxRate > 0)
        av_dict_set_int(&opts, "muxrate", p.muxRate, 0);
    if (p.preloadMicros >= 0)
        av_dict_set_int(&opts, "preload", p.preloadMicros, 0);
    Check(avformat_write_header(m.oc, &opts), "header");
    av_dict_free(&opts);

    ffmpeg::Scaler sws(sws_getContext(source.width(), source.height(), AV_PIX_FMT_RGB32, frame.width(),
                                      frame.height(), AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr,
                                      nullptr));
    ffmpeg::Frame yuv(av_frame_alloc());
    ffmpeg::Frame silence(av_frame_alloc());
    silence->format = a->sample_fmt;
    silence->sample_rate = a->sample_rate;
    silence->nb_samples = a->frame_size;
    av_channel_layout_copy(&silence->ch_layout, &a->ch_layout);
    Check(av_frame_get_buffer(silence.get(), 0), "audio frame");
    ffmpeg::Packet pkt(av_packet_alloc());

    long long audioSamples = 0;
    for (size_t n = 0; n < outputFrames.size(); ++n) {
        if (!yuv->buf[0] || !av_frame_is_writable(yuv.get())) {
            av_frame_unref(yuv.get());
            yuv->format = AV_PIX_FMT_YUV420P;
            yuv->width = frame.width();
            yuv->height = frame.height();
            Check(av_frame_get_buffer(yuv.get(), 0), "video frame");
        }
        const QImage& image = images[outputFrames[n]];
        const uint8_t* src[1] = {image.constBits()};
        const int stride[1] = {static_cast<int>(image.bytesPerLine())};
        sws_scale(sws.get(), src, stride, 0, image.height(), yuv->data, yuv->linesize);
        yuv->pts = static_cast<long long>(n);
        Check(avcodec_send_frame(v.get(), yuv.get()), "encode video");
        Drain(m.oc, v.get(), vs, pkt.get());
        const long long due =
            av_rescale(static_cast<long long>(n + 1), p.sampleRate * 1LL * p.frameRate.den, p.frameRate.num);
        while (audioSamples < due) {
            Check(av_frame_make_writable(silence.get()), "audio frame");
            av_samples_set_silence(silence->data, 0, silence->nb_samples, p.channels, a->sample_fmt);
            silence->pts = audioSamples;
            audioSamples += silence->nb_samples;
            Check(avcodec_send_frame(a.get(), silence.get()), "encode audio");
            Drain(m.oc, a.get(), as, pkt.get());
        }
    }
    avcodec_send_frame(v.get(), nullptr);
    Drain(m.oc, v.get(), vs, pkt.get());
    avcodec_send_frame(a.get(), nullptr);
    Drain(m.oc, a.get(), as, pkt.get());
    Check(av_write_trailer(m.oc), "trailer");
    avio_closep(&m.oc->pb);
    return CpuSeconds() - start;
}

// ---- scenarios ---------------------------------------------------------------------

struct Row {
    const char* name;
    int preset;
    int tv;
    int aspect;
    QSize format;
};

// The output frames a source sequence becomes, held pictures spread as the encoder does.
std::vector<int> Expand(const std::vector<Item>& items, double fps) {
    std::vector<int> out;
    double position = 0;
    for (const Item& item : items) {
        position += item.rate > 0 ? fps / item.rate : 1.0;
        while (static_cast<long long>(out.size()) < std::llround(position))
            out.push_back(item.picture);
    }
    return out;
}

std::vector<Item> DistinctSequence(int frames) {
    std::vector<Item> items;
    for (int i = 0; i < frames; ++i)
        items.push_back({i % DistinctPictures, 0});
    return items;
}

// Like the movie timeline: a new picture on every third frame, a 3-second still after
// every 90 source frames.
std::vector<Item> TimelineSequence(int frames) {
    std::vector<Item> items;
    for (int i = 0; i < frames; ++i)
        items.push_back({(i / 3) % DistinctPictures, i % 90 == 89 ? 1.0 / 3 : 0});
    return items;
}

void Table(const char* title, const std::vector<Row>& rows, int frames, int repeats, bool timeline,
           const QString& dir) {
    std::printf("\n%s\n", title);
    std::printf("%-26s %8s %8s %12s %12s %8s\n", "format", "source", "written", "Mcl fps", "bare fps",
                "ratio");
    for (const Row& r : rows) {
        const EncoderPreset p = *FindEncoderPreset(r.preset, r.tv);
        const QSize source = r.format.isValid() ? r.format : QSize(p.width, p.height);
        const QSize frame = p.disc ? QSize(p.width, p.height) : source;
        const int shape = p.disc && r.aspect == 1 ? 2 : r.aspect;
        const AVRational sar = SampleAspectFor(shape, frame.width(), frame.height());
        std::vector<QImage> images;
        for (int i = 0; i < DistinctPictures; ++i)
            images.push_back(Picture(source, i));
        const std::vector<Item> items = timeline ? TimelineSequence(frames) : DistinctSequence(frames);
        const std::vector<int> written = Expand(items, av_q2d(p.frameRate));
        const auto bareRun = [&] {
            return RunBare(p, source, frame, sar, images, written, dir + "/bare.mpg");
        };
        const auto mclRun = [&] {
            return RunMcl(r.preset, r.tv, r.aspect, r.format, images, items, dir + "/mcl.mpg");
        };
        bareRun(); // warm-up: first-touch allocations and caches
        mclRun();
        double mcl = 1e30, bare = 1e30;
        for (int k = 0; k < repeats; ++k) {
            // Alternate which goes first, so neither always inherits warm caches.
            if (k % 2) {
                mcl = std::min(mcl, mclRun());
                bare = std::min(bare, bareRun());
            } else {
                bare = std::min(bare, bareRun());
                mcl = std::min(mcl, mclRun());
            }
        }
        const double n = static_cast<double>(written.size());
        std::printf("%-26s %8zu %8zu %12.1f %12.1f %8.3f\n", r.name, items.size(), written.size(), n / mcl,
                    n / bare, mcl / bare);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(30, std::atoi(argv[1])) : 300;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    QTemporaryDir dir;
    const std::vector<Row> rows = {
        {"VCD NTSC", 0, 1, 2, {}},
        {"SVCD NTSC", 1, 1, 2, {}},
        {"DVD NTSC 4:3", 2, 1, 2, {}},
        {"DVD PAL 16:9 from 720x400", 2, 0, 3, QSize(720, 400)},
        {"MPEG-1 800x600", 5, 1, 1, QSize(800, 600)},
        {"MPEG-2 800x600", 6, 1, 1, QSize(800, 600)},
    };
    av_log_set_level(AV_LOG_ERROR);
    std::printf("best of %d runs after a warm-up, processor time; frames per second of written frames;\n"
                "ratio = MclConvert time / bare loop time (goal <= 1.10)\n",
                repeats);
    try {
        Table("Every frame a new picture", rows, frames, repeats, false, dir.path());
        Table("Timeline-like: new picture every 3rd frame, 3 s stills", rows, frames, repeats, true,
              dir.path());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
