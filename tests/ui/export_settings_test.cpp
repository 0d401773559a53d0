// Every output choice of the wizard makes a real movie whose picture a real reader
// checks: codec, frame size, frame rate and display aspect. The movies are of a single
// photo, so each takes a moment.
#include "../burn/burn_fixtures.h"
#include "export_wizard_fixture.h"
#include "ui/widgets/enquire_script.h"
#include "ui/widgets/frm_enquire.h"
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
using namespace wizardfx;

QString Probe(const QString& movie) {
    QProcess process;
    process.start(QStringLiteral("ffprobe"),
                  {"-v", "error", "-select_streams", "v:0", "-show_entries",
                   "stream=codec_name,width,height,r_frame_rate,display_aspect_ratio", "-of", "csv=p=0", movie});
    if (!process.waitForFinished(60000))
        return QStringLiteral("ffprobe did not finish");
    // An MPEG-2 stream's line ends in an empty field of its own.
    QString line = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    while (line.endsWith(QLatin1Char(',')))
        line.chop(1);
    return line;
}

class ExportSettingsTest : public ExportWizardTest {
protected:
    void SetUp() override {
        ExportWizardTest::SetUp();
        album->DeletePhoto(1); // one photo is enough to see the picture's format
        ASSERT_EQ(album->PhotoCount(), 1);
        starburn::UseSimulatedBackend(burnfx::DrivesSetup({})); // no writer: the movie stays
    }
    void TearDown() override {
        ExportWizardTest::TearDown();
        starburn::UseRealBackend();
    }
};

TEST_F(ExportSettingsTest, EveryChoiceMakesTheMovieItNames) {
    const struct {
        Choice type, tv, aspect, fileKind, fileSub;
        const char* probed; // codec, width, height, display aspect, rate
    } cases[] = {
        {&TfrmExport::rdbDVD, &TfrmExport::rdbNTSC, &TfrmExport::rdbDVD43, nullptr, nullptr,
         "mpeg2video,720,480,4:3,30000/1001"},
        {&TfrmExport::rdbDVD, &TfrmExport::rdbPAL, &TfrmExport::rdbDVDWide, nullptr, nullptr,
         "mpeg2video,720,576,16:9,25/1"},
        {&TfrmExport::rdbSVCD, &TfrmExport::rdbNTSC, &TfrmExport::rdbDVDWide, nullptr, nullptr,
         "mpeg2video,480,480,16:9,30000/1001"},
        {&TfrmExport::rdbSVCD, &TfrmExport::rdbPAL, &TfrmExport::rdbDVD43, nullptr, nullptr,
         "mpeg2video,480,576,4:3,25/1"},
        {&TfrmExport::rdbVCD, &TfrmExport::rdbNTSC, &TfrmExport::rdbDVD43, nullptr, nullptr,
         "mpeg1video,352,240,880:657,30000/1001"}, // 4:3 as near as MPEG-1's pixel shapes come
        {&TfrmExport::rdbVCD, &TfrmExport::rdbPAL, &TfrmExport::rdbDVD43, nullptr, nullptr,
         "mpeg1video,352,288,1958:1467,25/1"},
        {&TfrmExport::rdbMPEG, nullptr, nullptr, &TfrmExport::rdbMpegDisk, &TfrmExport::rdbMpegDiskDVD,
         "mpeg2video,720,480,4:3,30000/1001"},
        {&TfrmExport::rdbMPEG, nullptr, nullptr, &TfrmExport::rdbMpegDisk, &TfrmExport::rdbMpegDiskSVCD,
         "mpeg2video,480,480,4:3,30000/1001"},
        {&TfrmExport::rdbMPEG, nullptr, nullptr, &TfrmExport::rdbMpegDisk, &TfrmExport::rdbMpegDiskVCD,
         "mpeg1video,352,240,880:657,30000/1001"},
        {&TfrmExport::rdbMPEG, nullptr, nullptr, &TfrmExport::rdbMpegFile, &TfrmExport::rdbMpegFile1,
         "mpeg1video,800,600,4:3,30000/1001"},
        {&TfrmExport::rdbMPEG, nullptr, nullptr, &TfrmExport::rdbMpegFile, &TfrmExport::rdbMpegFile2,
         "mpeg2video,800,600,4:3,30000/1001"},
        {&TfrmExport::rdbMPEG, nullptr, nullptr, &TfrmExport::rdbMpegFile, &TfrmExport::rdbMpegFile3,
         "h264,1024,768,4:3,30000/1001"},
    };
    for (const auto& c : cases) {
        // Each movie file is new: a file left by the row before would be asked about.
        for (const char* old : {"Summer.mpg", "Summer.mp4"})
            QFile::remove(options.OutputPath + old);
        ToSummary(c.type, c.tv, c.aspect, c.fileKind, c.fileSub);
        const QString summary = wizard->labSumExportType->text();
        SCOPED_TRACE(summary.toStdString());
        const QString movie = c.fileKind ? wizard->edtMpegFile->text() : options.TempPath + "Temp.mpg";
        QFile::remove(movie);
        EnquireScript script{AnswerClose};
        Click(wizard->btnExport);
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_TRUE(script.asked[0].message.contains(c.fileKind ? "has been exported to" : "burn device"))
            << script.asked[0].message.toStdString();
        EXPECT_EQ(Probe(movie).toStdString(), std::string(c.probed));
    }
}

} // namespace
