// The album's own music as the movie's soundtrack, heard in the exported files: which
// tone plays when, that the list loops and fades out, and what happens when a file breaks
// between opening the album and exporting it. The fixture template's own music is a
// 440 Hz tone.
#include "../platform/encoder_fixture.h"
#include "movie_fixtures.h"
#include "temp_dir.h"
#include <gtest/gtest.h>

using namespace moviefx;

namespace {

constexpr double TemplateHertz = 440;
constexpr int Rate = 8000; // DecodeSound's

// How strongly the tone of `hertz` sounds in [from, to) seconds (Goertzel), relative to
// the samples' loudness; near 1 for a pure tone of that pitch, near 0 for another.
double ToneShare(const std::vector<qint16>& samples, double hertz, double from, double to) {
    const size_t a = static_cast<size_t>(from * Rate), b = std::min(samples.size(), static_cast<size_t>(to * Rate));
    if (b <= a + 100)
        return 0;
    const double w = 2 * M_PI * hertz / Rate, coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0, energy = 0;
    for (size_t i = a; i < b; ++i) {
        const double s = samples[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
        energy += double(samples[i]) * samples[i];
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    const double n = double(b - a);
    return energy > 0 ? 2 * power / (n * energy) : 0;
}

// The tone among those given that sounds most in [from, to).
double LoudestTone(const std::vector<qint16>& samples, std::initializer_list<double> tones, double from,
                   double to) {
    double best = 0, bestShare = -1;
    for (const double hertz : tones) {
        const double share = ToneShare(samples, hertz, from, to);
        if (share > bestShare) {
            best = hertz;
            bestShare = share;
        }
    }
    return best;
}

// The same tone as a FLAC file, made by ffmpeg, so that more than one decoder is used.
QString ToneFlac(const QString& wav, const QString& flac) {
    RunTool(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                       QStringLiteral("-i"), wav, flac});
    return flac;
}

struct MusicExport {
    TestDir dir;
    TTemplet templet{dir.Path()};
    TMpegCreater creater;
    std::unique_ptr<TAlbum> album = MakeAlbum({});

    explicit MusicExport(const QString& variant = QStringLiteral("music")) {
        EXPECT_TRUE(templet.LoadInfo(FixtureTemplet(variant)))
            << templet.LastError().toStdString();
        settings.templet = &templet;
        settings.tvStandard = MclTvPal;
        settings.aspectRatio = MclAspect4x3;
    }
    // What the creator is given as the export runs (the album is added then).
    MovieRequest settings;
    QString Tone(const QString& name, double seconds, double hertz) {
        const QString file = dir.File(name);
        WriteToneWav(file, seconds, hertz);
        return file;
    }
    // Exports the album; its sound, decoded by ffmpeg.
    std::vector<qint16> Sound(int preset, const QString& name) {
        settings.preset = preset;
        settings.computerSize = preset == MclPresetMp4;
        settings.aspectRatio = preset == MclPresetMp4 ? MclAspectComputer : MclAspect4x3;
        settings.outputFile = dir.File(name);
        Prepare();
        const bool made = creater.Check() && creater.MakeMovie();
        EXPECT_TRUE(made) << creater.LastError().toStdString();
        return made ? DecodeSound(settings.outputFile) : std::vector<qint16>();
    }
    void Prepare() {
        settings.album = album.get();
        creater.Configure(settings);
        creater.Prepare();
    }
};

} // namespace

// One tone as the album's music: the DVD's and the MP4's sound has its pitch and not the
// template's; it is shorter than the movie, so it loops to the end, where it fades out.
TEST(AlbumMusic, ReplacesTheTemplatesMusicLoopsAndFadesInDvdAndMp4) {
    MusicExport e;
    e.album->SetMusicFiles({e.Tone(QStringLiteral("tone.wav"), 1.5, 1000)});
    for (const auto& [preset, name] : {std::pair{MclPresetDvd, "album.mpg"}, std::pair{MclPresetMp4, "album.mp4"}}) {
        SCOPED_TRACE(name);
        const std::vector<qint16> sound = e.Sound(preset, QString::fromLatin1(name));
        ASSERT_GT(sound.size(), 30u * Rate);
        const double seconds = double(sound.size()) / Rate;
        for (const double at : {0.2, 5.0, 17.3, seconds - 8}) {
            SCOPED_TRACE(at);
            EXPECT_EQ(LoudestTone(sound, {1000, TemplateHertz}, at, at + 1), 1000);
            EXPECT_GT(ToneShare(sound, 1000, at, at + 1), 0.5);
            EXPECT_LT(ToneShare(sound, TemplateHertz, at, at + 1), 0.05);
        }
        // Fading over the last seconds: the last half second is far quieter than before.
        const double middle = Loudness(sound, seconds - 10, seconds - 6);
        EXPECT_GT(middle, 3000);
        EXPECT_LT(Loudness(sound, seconds - 0.5, seconds), middle / 4);
    }

    // Music named for one export (the exporter's --music) plays in place of the album's.
    e.settings.musicFiles = {e.Tone(QStringLiteral("once.wav"), 2, 1500)};
    const std::vector<qint16> once = e.Sound(MclPresetDvd, QStringLiteral("once.mpg"));
    EXPECT_EQ(LoudestTone(once, {1000, 1500, TemplateHertz}, 5, 6), 1500);
    e.settings.musicFiles.clear();

    // Without the album's music, the template's plays, as always.
    e.album->SetMusicFiles({});
    const std::vector<qint16> sound = e.Sound(MclPresetDvd, QStringLiteral("template.mpg"));
    EXPECT_EQ(LoudestTone(sound, {1000, TemplateHertz}, 5, 6), TemplateHertz);
}

// Two files play one after the other, in the album's order, and the list starts again
// after the last; odd names (a space, non-ASCII letters, a line break) are no trouble.
TEST(AlbumMusic, FilesPlayInOrderAndTheListLoops) {
    MusicExport e;
    const QString first = e.Tone(QStringLiteral("first song ü.wav"), 3, 600);
    const QString second = ToneFlac(e.Tone(QStringLiteral("b.wav"), 3, 1500),
                                    e.dir.File(QStringLiteral("second\nsong ♪.flac")));
    ASSERT_TRUE(QFileInfo::exists(second));
    e.album->SetMusicFiles({first, second});
    const std::vector<qint16> sound = e.Sound(MclPresetDvd, QStringLiteral("order.mpg"));
    ASSERT_GT(sound.size(), 20u * Rate);
    const struct {
        double from;
        double hertz;
    } expected[] = {{0.5, 600}, {3.5, 1500}, {6.5, 600}, {9.5, 1500}, {12.5, 600}};
    for (const auto& x : expected)
        EXPECT_EQ(LoudestTone(sound, {600, 1500, TemplateHertz}, x.from, x.from + 2), x.hertz) << x.from;
    EXPECT_TRUE(e.creater.Notes().isEmpty()) << e.creater.Notes().join('\n').toStdString();
}

// A file that breaks after the album was opened costs nothing but itself: the movie is
// made, the template's music plays from there on, and the notes say so.
TEST(AlbumMusic, ABrokenFileGivesWayToTheTemplatesMusic) {
    MusicExport e;
    const QString song = e.Tone(QStringLiteral("song.wav"), 3, 1000);
    const QString gone = e.Tone(QStringLiteral("gone.wav"), 3, 600);
    e.album->SetMusicFiles({song, gone});
    {
        QFile broken(gone);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("this is no sound at all");
    }
    const std::vector<qint16> sound = e.Sound(MclPresetDvd, QStringLiteral("broken.mpg"));
    ASSERT_TRUE(QFileInfo::exists(e.dir.File(QStringLiteral("broken.mpg"))));
    EXPECT_EQ(LoudestTone(sound, {1000, 600, TemplateHertz}, 0.5, 2.5), 1000);
    // From the end of the first file on, the template's tone, and never the first file again.
    for (const double at : {3.5, 6.5, 12.0, 25.0})
        EXPECT_EQ(LoudestTone(sound, {1000, 600, TemplateHertz}, at, at + 1), TemplateHertz) << at;
    const QString notes = e.creater.Notes().join('\n');
    EXPECT_TRUE(notes.contains(gone)) << notes.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("the template's music plays from there on"))) << notes.toStdString();
}

// A template without music of its own (no music exports), or whose music file is gone:
// the album's music, or that chosen for the export, plays in its place and the movie is
// made. With no music at all, the template without music gives a silent movie, as one
// with an empty music list does; the template whose music is gone is refused, naming it.
TEST(AlbumMusic, ATemplateWithoutMusicTakesTheAlbumsOrIsSilent) {
    const struct {
        const char* variant;
        bool albumMusic, exportMusic;
        double hertz; // 0: silent; -1: refused
    } cases[] = {
        {"no_music", true, false, 1000},   {"no_music", false, true, 1500},  {"no_music", false, false, 0},
        {"lost_music", true, false, 1000}, {"lost_music", false, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variant) + (c.albumMusic ? " album" : "") +
                     (c.exportMusic ? " export" : ""));
        MusicExport e(QString::fromLatin1(c.variant));
        if (c.albumMusic)
            e.album->SetMusicFiles({e.Tone(QStringLiteral("album.wav"), 2, 1000)});
        if (c.exportMusic)
            e.settings.musicFiles = {e.Tone(QStringLiteral("once.wav"), 2, 1500)};
        if (c.hertz < 0) {
            e.settings.preset = MclPresetVcd;
            e.settings.outputFile = e.dir.File(QStringLiteral("refused.mpg"));
            e.Prepare();
            EXPECT_FALSE(e.creater.Check());
            EXPECT_EQ(e.creater.LastError(), "The music file " +
                                                 e.dir.File(QStringLiteral("movie_fixture_lost.wav")) +
                                                 " of the template does not exist.");
            continue;
        }
        const std::vector<qint16> sound = e.Sound(MclPresetVcd, QStringLiteral("movie.mpg"));
        ASSERT_GT(sound.size(), 20u * Rate);
        if (c.hertz == 0) {
            EXPECT_LT(Loudness(sound, 0, 20), 50);
        } else {
            for (const double at : {0.5, 3.5, 12.0})
                EXPECT_EQ(LoudestTone(sound, {1000, 1500, TemplateHertz}, at, at + 1), c.hertz) << at;
        }
    }
}

// The album's music breaks while a template without music of its own (or whose music is
// gone) is used: the movie is made, silent from there on, and the note says so rather
// than promising the template's music.
TEST(AlbumMusic, ABrokenFileWithATemplateWithoutMusicLeavesSilence) {
    for (const char* variant : {"no_music", "lost_music"}) {
        SCOPED_TRACE(variant);
        MusicExport e(QString::fromLatin1(variant));
        const QString song = e.Tone(QStringLiteral("song.wav"), 3, 1000);
        const QString gone = e.Tone(QStringLiteral("gone.wav"), 3, 600);
        e.album->SetMusicFiles({song, gone});
        {
            QFile broken(gone);
            ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
            broken.write("this is no sound at all");
        }
        const std::vector<qint16> sound = e.Sound(MclPresetVcd, QStringLiteral("broken.mpg"));
        ASSERT_GT(sound.size(), 20u * Rate);
        EXPECT_EQ(LoudestTone(sound, {1000, 600, TemplateHertz}, 0.5, 2.5), 1000);
        EXPECT_LT(Loudness(sound, 4, 20), 50);
        const QString notes = e.creater.Notes().join('\n');
        EXPECT_TRUE(notes.contains("The music file \"" + gone +
                                   "\" cannot be played; the movie has no music from there on."))
            << notes.toStdString();
        EXPECT_FALSE(notes.contains(QStringLiteral("the template's music"))) << notes.toStdString();
    }
}
