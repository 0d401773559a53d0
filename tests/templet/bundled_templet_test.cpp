// The template shipped with the program, read through the same host as any other.
#ifdef PICTAVO_BUNDLED_TEMPLET
#include "temp_dir.h"
#include "templet/templet.h"
#include "templet/templet_abi.h"
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Seconds of sound in a PCM WAV file, from its header; 0 when it is not one.
double WavSeconds(const QString& path) {
    // The file must have the plain 44-byte header: "RIFF" at the start, "WAVEfmt " at offset 8 and
    // "data" at 36. The byte rate is read from offset 28 and the data length from 40. For example,
    // a byte rate of 176400 with 5292000 data bytes gives 30 seconds.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray h = f.read(44);
    // A file shorter than the header, or one whose tags sit elsewhere (such as one with an extra
    // chunk before "data"), is counted as 0 seconds rather than guessed at.
    if (h.size() < 44 || !h.startsWith("RIFF") || h.mid(8, 8) != "WAVEfmt " || h.mid(36, 4) != "data")
        return 0;
    const auto* b = reinterpret_cast<const uchar*>(h.constData());
    const quint32 bytesPerSecond = qFromLittleEndian<quint32>(b + 28);
    const quint32 dataBytes = qFromLittleEndian<quint32>(b + 40);
    // A zero byte rate would divide by zero. Requiring the file size to be exactly 44 plus the
    // data length also rejects files with trailing chunks or cut-off data.
    if (bytesPerSecond == 0 || f.size() != 44 + qint64(dataBytes))
        return 0;
    return double(dataBytes) / bytesPerSecond;
}

// The family must be one that QFontDatabase lists as installed, so the page is drawn with the
// named face. Every font of the bundled template is also expected to carry a negative Height.
void ExpectFontResolves(const TTempletFont& font) {
    EXPECT_TRUE(QFontDatabase::families().contains(font.Name)) << font.Name.toStdString();
    EXPECT_LT(font.Height, 0);
}

// Right and Bottom may equal the page's width and height, so a rectangle may reach the page edge.
// An empty or inverted rectangle fails.
bool Inside(const TTempletRect& r, const QImage& page) {
    return r.Left >= 0 && r.Top >= 0 && r.Right <= page.width() && r.Bottom <= page.height() &&
           r.Width() > 0 && r.Height() > 0;
}

TEST(BundledTemplet, LoadsCompletelyWithEverythingInPlace) {
    TestDir temp;
    TTemplet templet(temp.Path());
    ASSERT_TRUE(templet.LoadInfo(PICTAVO_BUNDLED_TEMPLET)) << templet.LastError().toStdString();
    EXPECT_EQ(templet.Name, "Classic Blue");
    EXPECT_FALSE(templet.Description.isEmpty());
    EXPECT_FALSE(templet.Preview.isNull());
    // Load relies on LibraryPath, which LoadInfo set. A null progress bar is accepted.
    ASSERT_TRUE(templet.Load(nullptr)) << templet.LastError().toStdString();
    EXPECT_EQ(templet.InterfaceVersion, TEMPLET_INTERFACE_VERSION);

    // Everything below reads the cover and back-cover fields, so missing either one stops the test
    // here.
    ASSERT_TRUE(templet.HasCover && templet.HasBackCover);
    EXPECT_GE(templet.CoverPicture.width(), 800);
    EXPECT_GE(templet.CoverPicture.height(), 600);
    EXPECT_TRUE(Inside(templet.CoverTitleRect, templet.CoverPicture));
    EXPECT_TRUE(Inside(templet.CoverDescRect, templet.CoverPicture));
    EXPECT_TRUE(Inside(templet.BackCoverRect, templet.BackCoverPicture));
    ExpectFontResolves(*templet.CoverTitleFont);
    ExpectFontResolves(*templet.CoverDescFont);
    ExpectFontResolves(*templet.BackCoverFont);

    ASSERT_GE(templet.PhotoCount(), 3);
    for (int i = 0; i < templet.PhotoCount(); ++i) {
        SCOPED_TRACE(i);
        const TPhotoTemplet& page = *templet.Photo(i);
        // Every page background must match the cover's size, because all rectangles are checked
        // against that one page size.
        EXPECT_EQ(page.Background.size(), templet.CoverPicture.size());
        EXPECT_TRUE(Inside(page.TitleRect, page.Background));
        EXPECT_TRUE(Inside(page.DescRect, page.Background));
        ExpectFontResolves(page.TitleFont);
        ExpectFontResolves(page.DescFont);
        for (const TPhotoBox* box : {&page.LandscapeBox, &page.PortraitBox}) {
            EXPECT_TRUE(Inside(box->PhotoRect, page.Background));
            // The frame picture is placed with its top left at FrameLeft and FrameTop, and its
            // extent comes from the picture's own size.
            const QImage& frame = templet.BoxPicture(box->FrameIndex);
            // The frame surrounds its photo area and stays on the page.
            EXPECT_LE(box->FrameLeft, box->PhotoRect.Left);
            EXPECT_LE(box->FrameTop, box->PhotoRect.Top);
            EXPECT_GE(box->FrameLeft + frame.width(), box->PhotoRect.Right);
            EXPECT_GE(box->FrameTop + frame.height(), box->PhotoRect.Bottom);
            EXPECT_TRUE(Inside({box->FrameLeft, box->FrameTop, box->FrameLeft + frame.width(),
                                box->FrameTop + frame.height()},
                               page.Background));
        }
        // These checks make sure each box suits the photo orientation it is named for.
        EXPECT_GT(page.LandscapeBox.PhotoRect.Width(), page.LandscapeBox.PhotoRect.Height());
        EXPECT_LT(page.PortraitBox.PhotoRect.Width(), page.PortraitBox.PhotoRect.Height());
    }

    // Two pieces, a minute or more together, left in the temp folder.
    ASSERT_EQ(templet.MusicCount(), 2);
    // A file that WavSeconds rejects adds 0, so the 60-second minimum only counts music that reads
    // as plain WAV.
    double seconds = 0;
    for (const QString& file : templet.MusicFiles) {
        // The music must be written under the folder given to the constructor, not beside the
        // library.
        EXPECT_TRUE(file.startsWith(temp.Path()));
        seconds += WavSeconds(file);
    }
    EXPECT_GE(seconds, 60.0);
}

TEST(BundledTemplet, MusicIsAudibleAndNotClipped) {
    TestDir temp;
    TTemplet templet(temp.Path());
    ASSERT_TRUE(templet.LoadInfo(PICTAVO_BUNDLED_TEMPLET));
    ASSERT_TRUE(templet.Load(nullptr));
    for (const QString& path : templet.MusicFiles) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The first 44 bytes are skipped as the header, as in WavSeconds. The rest is read as
        // signed 16-bit samples.
        const QByteArray data = f.readAll().mid(44);
        const auto* samples = reinterpret_cast<const qint16*>(data.constData());
        // A trailing odd byte is ignored. An empty data section gives 0/0, which is NaN and fails
        // the loudness check below.
        const qsizetype n = data.size() / 2;
        double sum = 0;
        int peak = 0;
        for (qsizetype i = 0; i < n; ++i) {
            sum += double(samples[i]) * samples[i];
            // Taking the absolute value on an int means a sample of -32768 becomes 32768 without
            // overflow, and it then fails the headroom check.
            peak = std::max(peak, std::abs(int(samples[i])));
        }
        const double rms = std::sqrt(sum / n);
        EXPECT_GT(rms, 1500) << path.toStdString();   // clearly audible
        EXPECT_LT(peak, 32000) << path.toStdString(); // headroom left
    }
}

} // namespace
#endif
