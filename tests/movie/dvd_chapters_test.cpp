// A DVD movie authored with the authoring library: its chapters, as libdvdread sees
// them through lsdvd, begin where the cover and each photo begin.
#include "../platform/authoring_fixture.h"
#include "movie_fixtures.h"
#include "temp_dir.h"
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <vector>

using namespace moviefx;

namespace {

// The start of each chapter of the first title, in seconds, from lsdvd's lengths.
std::vector<double> ChapterStarts(const QString& folder, QString* said) {
    QProcess lsdvd;
    lsdvd.start(QStringLiteral("lsdvd"),
                {QStringLiteral("-c"), QStringLiteral("-t"), QStringLiteral("1"), folder});
    std::vector<double> starts;
    if (!lsdvd.waitForFinished(60000))
        return starts;
    *said = QString::fromUtf8(lsdvd.readAllStandardOutput() + lsdvd.readAllStandardError());
    const QRegularExpression chapter(QStringLiteral("Chapter: \\d+, Length: (\\d+):(\\d+):(\\d+\\.\\d+)"));
    double at = 0;
    for (auto m = chapter.globalMatch(*said); m.hasNext();) {
        const QRegularExpressionMatch one = m.next();
        starts.push_back(at);
        at +=
            one.captured(1).toDouble() * 3600 + one.captured(2).toDouble() * 60 + one.captured(3).toDouble();
    }
    return starts;
}

} // namespace

// A PAL DVD of three photos: the first with title and description (its stage begins
// after black 2 s, the cover's 2 + 2 + 10 s and its still 3 s), the second without
// texts (after the first's 2 + 2 + 10 + 4 s and still 3 s), the third with a title
// (after the second's 2 + 4 s and still 3 s). A chapter may begin up to one group of
// pictures (0.6 s) after its stage, where the player can start decoding.
TEST(DvdChapters, OnePerPhotoWhereItsStageBegins) {
    TestDir dir;
    TTemplet templet(dir.Path());
    ASSERT_TRUE(templet.LoadInfo(FixtureTemplet(QStringLiteral("plain"))))
        << templet.LastError().toStdString();
    const auto album = MakeAlbum(
        {{WritePhoto(dir.File(QStringLiteral("a.jpg")), 320, 240), QStringLiteral("Beach"),
          QStringLiteral("Sun")},
         {WritePhoto(dir.File(QStringLiteral("b.jpg")), 240, 320), QString(), QString()},
         {WritePhoto(dir.File(QStringLiteral("c.jpg")), 320, 240), QStringLiteral("Dunes"), QString()}});
    // A name with a space, as users' folders have.
    const QString movie = dir.File(QStringLiteral("the movie.mpg"));
    {
        TMpegCreater creater;
        CurrentCreater = &creater;
        creater.Configure(ExportSettings(album.get(), &templet, movie, MclPresetDvd));
        creater.Prepare();
        ASSERT_TRUE(creater.Check()) << creater.LastError().toStdString();
        ASSERT_TRUE(creater.MakeMovie()) << creater.LastError().toStdString();
        CurrentCreater = nullptr;
    }
    const std::vector<double> stages = {0, 19, 40, 49};

    const struct {
        const char* name;
        const char* list; // the chapter file as it is then; nullptr: none
        std::size_t chapters;
    } cases[] = {
        {"AsWritten", "", 4},
        // The list is the creator's; anything else authors as one chapter.
        {"Broken", "0.000\n19.000\nlater\n", 1},
        {"NotAscending", "0.000\n40.000\n19.000\n", 1},
        {"Missing", nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString list = ChapterFileFor(movie);
        if (!c.list) {
            QFile::remove(list);
        } else if (*c.list) {
            QFile file(list);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.list);
        } else {
            ASSERT_TRUE(QFile::exists(list));
        }
        const QString folder = dir.File(QString::fromLatin1(c.name));
        ASSERT_EQ(AuthorDvd(folder, movie), 0);
        QString said;
        const std::vector<double> starts = ChapterStarts(folder, &said);
        ASSERT_EQ(starts.size(), c.chapters) << said.toStdString();
        if (c.chapters == 1)
            continue;
        // A chapter can only begin where a group of pictures does, so it may land up to
        // one group (0.6 s) either side of its stage.
        for (std::size_t i = 0; i < starts.size(); ++i) {
            EXPECT_GE(starts[i], stages[i] - 0.6) << i << "\n" << said.toStdString();
            EXPECT_LE(starts[i], stages[i] + 0.6) << i << "\n" << said.toStdString();
        }
    }
}
