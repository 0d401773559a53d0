#pragma once
// Albums of generated photos, the small fixture templates and recording ports for the
// movie tests.
#include "model/album.h"
#include "movie/mpeg_creater.h"
#include "recording_ports.h"
#include "templet/templet.h"
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace moviefx {

inline QString FixtureTemplet(const QString& variant) {
    return QStringLiteral(PICTAVO_MOVIE_FIXTURES "act_") + variant + QStringLiteral(".so");
}

// A photo with a gradient and a few shapes, so it is not flat, saved by extension.
inline QString WritePhoto(const QString& path, int width, int height, QColor base = QColor(200, 120, 40)) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, base);
    g.setColorAt(1, base.darker(250));
    p.fillRect(image.rect(), g);
    p.setBrush(Qt::white);
    p.drawEllipse(QPoint(width / 3, height / 3), width / 8, height / 8);
    p.end();
    image.save(path);
    return path;
}

struct AlbumPhoto {
    QString file;
    QString name;
    QString description;
};

inline std::unique_ptr<TAlbum> MakeAlbum(const std::vector<AlbumPhoto>& photos) {
    auto album = std::make_unique<TAlbum>(QStringLiteral("Summer"), QStringLiteral("Ann"), 0, 0);
    album->Description = QStringLiteral("Two weeks by the sea");
    album->Date = 45500;
    for (const AlbumPhoto& wanted : photos) {
        const int before = album->PhotoCount();
        album->AddPhoto(wanted.file);
        if (album->PhotoCount() == before)
            continue; // refused (and reported): the test sees the missing photo
        album->Photos.back()->Name = wanted.name;
        album->Photos.back()->Description = wanted.description;
    }
    return album;
}

// What a creator is given to export `album` with `templet` into `movie`; the tests add
// what else they need.
inline MovieRequest ExportSettings(TAlbum* album, TTemplet* templet, const QString& movie, int preset,
                                    int tvStandard = MclTvPal, int aspectRatio = MclAspect4x3) {
    MovieRequest settings;
    settings.album = album;
    settings.templet = templet;
    settings.outputFile = movie;
    settings.preset = preset;
    settings.tvStandard = tvStandard;
    settings.aspectRatio = aspectRatio;
    return settings;
}

// A stage label that notes, with each text, the frame number at which the stage
// before it ended (the creator's StageStart at that moment).
class StageRecorder : public ILabelPort {
public:
    explicit StageRecorder(const TMpegCreater* creater) : creater_(creater) {}
    void SetText(const QString& text) override {
        text_ = text;
        stages.push_back({text, creater_->Timeline().StageStart(), creater_->Timeline().PhotoSlot()});
    }
    QString Text() const override { return text_; }

    struct Entry {
        QString label;
        int stageStart;
        int photoSlot;
    };
    std::vector<Entry> stages;

    // The label of each stage that ran, with its number of frames. The last stage runs
    // until lastFrame (the number of the last frame handed over).
    std::vector<std::pair<QString, int>> Plan(int lastFrame) const {
        std::vector<std::pair<QString, int>> plan;
        // Labels before the conversion ("Prepering", the head) name no stage of their own.
        std::size_t first = 0;
        while (first < stages.size() &&
               stages[first].label != QStringLiteral("Create the head of the movie..."))
            ++first;
        int end = -1; // the start stage begins at frame 0
        for (std::size_t i = first; i < stages.size(); ++i) {
            const int next = i + 1 < stages.size() ? stages[i + 1].stageStart : lastFrame;
            plan.emplace_back(stages[i].label, next - end);
            end = next;
        }
        return plan;
    }

private:
    const TMpegCreater* creater_;
    QString text_;
};

// What ffprobe reports about a movie file: "codec,width,height" of the video and the
// file's duration in seconds.
struct Probe {
    bool ok = false;
    QString video;
    double duration = 0;
};

inline Probe ProbeMovie(const QString& file) {
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                   QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                   QStringLiteral("stream=codec_name,width,height:format=duration"), QStringLiteral("-of"),
                   QStringLiteral("default=noprint_wrappers=1"), file});
    Probe probe;
    if (!ffprobe.waitForFinished(60000) || ffprobe.exitCode() != 0)
        return probe;
    QString codec, width, height;
    for (const QString& line : QString::fromUtf8(ffprobe.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char('='), 0, 0), value = line.section(QLatin1Char('='), 1);
        if (key == QLatin1String("codec_name"))
            codec = value;
        else if (key == QLatin1String("width"))
            width = value;
        else if (key == QLatin1String("height"))
            height = value;
        else if (key == QLatin1String("duration"))
            probe.duration = value.toDouble();
    }
    probe.video = codec + QLatin1Char(',') + width + QLatin1Char(',') + height;
    probe.ok = !codec.isEmpty();
    return probe;
}

// Files in a folder other than the ones named.
inline QStringList OtherFiles(const QString& folder, const QStringList& expected) {
    QStringList found = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : expected)
        found.removeAll(name);
    return found;
}

} // namespace moviefx
