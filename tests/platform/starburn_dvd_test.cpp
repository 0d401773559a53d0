// A DVD-Video disc end to end through the real libburn path: our encoder's movie is
// authored by the authoring library, then burned onto a file pseudo-drive, and the file
// is read back by lsdvd and isoinfo and held against what genisoimage makes itself.
#include "authoring_fixture.h"
#include "burn_fixture.h"
#include "platform/starburn/starburn_backend.h"
#include "stand_in.h"
#include "temp_dir.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <chrono>
#include <gtest/gtest.h>
#include <set>

namespace {

struct Burned {
    int found = 0;
    std::string name;
    std::array<bool, 10> flags{};
    std::map<std::string, STARBURN_RESULT> codes;
    std::string text;
    TRACK_INFORMATION track;
};

struct DiscDate {
    int year, month, day, hour, minute, second, millisecond;
};

// What the burner's probe learns of each drive from inside the discovery callback.
struct Probed {
    std::string vendor, product, revision;
    std::array<bool, 10> flags{};
    STARBURN_RESULT opened = 0xFF;
};
std::vector<Probed> ProbedDrives;

void ProbeDevice(std::uint8_t reason, void* context, void* special1, void* special2) {
    RecordNotification(reason, context, special1, special2);
    if (reason != STARBURN_REASON_DEVICE_FOUND)
        return;
    const auto* a = static_cast<const std::uint8_t*>(special1);
    Probed p;
    STARBURN_DEVICE device = nullptr;
    p.opened = StarBurn_CdvdBurnerGrabber_Create(&device, nullptr, 0, nullptr, nullptr, ProbeDevice, nullptr,
                                                 a[1], a[2], a[3], a[4], 1);
    if (device) {
        char v[STARBURN_TEXT_SIZE] = {}, pr[STARBURN_TEXT_SIZE] = {}, r[STARBURN_TEXT_SIZE] = {};
        std::uint32_t size = 0;
        StarBurn_CdvdBurnerGrabber_GetDeviceInformation(device, v, pr, r, &size);
        p.vendor = v;
        p.product = pr;
        p.revision = r;
        auto& f = p.flags;
        StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormats(device, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5],
                                                            &f[6], &f[7], &f[8], &f[9]);
        bool x[6];
        StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormatsExEx(device, &x[0], &x[1], &x[2], &x[3], &x[4],
                                                                &x[5]);
        StarBurn_Destroy(&device);
    }
    ProbedDrives.push_back(p);
}

// The burner's sequence: a probe that opens every drive as it is found, then the
// recording on the last drive found (the pseudo-drive).
Burned BurnDvd(const QString& videoTs, const DiscDate& date) {
    Burned b;
    Notifications.clear();
    b.codes["UpStart"] = StarBurn_UpStartEx();
    ProbedDrives.clear();
    b.found = StarBurn_FindDevice(STARBURN_DEVICE_TYPE_CDVD, 0, ProbeDevice, nullptr);
    StarBurn_DownShut();
    b.codes["UpStart again"] = StarBurn_UpStartEx();
    if (b.found <= 0 || Notifications.empty()) {
        StarBurn_DownShut();
        return b;
    }
    const auto a = Notifications.back().address;
    Notifications.clear();
    char name[STARBURN_TEXT_SIZE] = {};
    if (StarBurn_GetDeviceNameByDeviceAddress(a[1], a[2], a[3], a[4], name) == STARBURN_OK)
        b.name = name;
    char text[STARBURN_TEXT_SIZE] = {};
    std::uint32_t error = 0;
    CDB_FAILURE_INFORMATION cdb;
    STARBURN_DEVICE device = nullptr;
    b.codes["Create"] = StarBurn_CdvdBurnerGrabber_Create(
        &device, text, sizeof text, &error, &cdb, RecordNotification, nullptr, a[1], a[2], a[3], a[4], 0);
    if (!device) {
        b.text = text;
        StarBurn_DownShut();
        return b;
    }
    auto& f = b.flags;
    StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormats(device, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5],
                                                        &f[6], &f[7], &f[8], &f[9]);
    bool enabled = false, supported = false;
    std::uint32_t s[4];
    DISC_INFORMATION disc;
    b.codes["TestUnitReady"] =
        StarBurn_CdvdBurnerGrabber_TestUnitReady(device, text, sizeof text, &error, &cdb);
    b.codes["GetBUP"] =
        StarBurn_CdvdBurnerGrabber_GetBUP(device, text, sizeof text, &error, &cdb, &enabled, &supported);
    if (supported)
        b.codes["SetBUP"] = StarBurn_CdvdBurnerGrabber_SetBUP(device, text, sizeof text, &error, &cdb, true);
    b.codes["SetSpeeds"] =
        StarBurn_CdvdBurnerGrabber_SetSpeeds(device, text, sizeof text, &error, &cdb, 65535, 65535);
    b.codes["GetSpeeds"] = StarBurn_CdvdBurnerGrabber_GetSpeeds(device, text, sizeof text, &error, &cdb,
                                                                &s[0], &s[1], &s[2], &s[3]);
    b.codes["GetTrackInformation"] = StarBurn_CdvdBurnerGrabber_GetTrackInformation(
        device, text, sizeof text, &error, &cdb, 255, &b.track);
    b.codes["GetDiscInformation"] =
        StarBurn_CdvdBurnerGrabber_GetDiscInformation(device, text, sizeof text, &error, &cdb, &disc);
    StarBurn_CdvdBurnerGrabber_GetInsertedDiscType(device);
    b.codes["SendOPC"] = StarBurn_CdvdBurnerGrabber_SendOPC(device, text, sizeof text, &error, &cdb);
    STARBURN_IMAGE image = nullptr;
    b.codes["DVDVideo_Create"] =
        StarBurn_DVDVideo_Create(&image, videoTs.toUtf8().constData(), 1, text, sizeof text, &error,
                                 "Pictavo DVD", "Quillfen Software, Inc.", "Zendra Pictavo 4.0", date.year,
                                 date.month, date.day, date.hour, date.minute, date.second, date.millisecond);
    if (image) {
        STARBURN_TREE tree = nullptr;
        StarBurn_DVDVideo_GetTreePointer(image, &tree);
        b.codes["TrackAtOnceFromTree"] = StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(
            device, text, sizeof text, &error, &cdb, tree, 1, 0, 0, 1, 5);
        if (b.codes["TrackAtOnceFromTree"] == STARBURN_OK) {
            b.codes["CloseSession"] =
                StarBurn_CdvdBurnerGrabber_CloseSession(device, text, sizeof text, &error, &cdb);
            b.codes["Eject"] = StarBurn_CdvdBurnerGrabber_Eject(device);
        }
        StarBurn_DVDVideo_Destroy(image);
    }
    b.text = text;
    StarBurn_Destroy(&device);
    StarBurn_DownShut();
    return b;
}

// The sectors of the files, from isoinfo's listing ("[ extent flags ]  NAME;1").
std::vector<std::pair<std::int64_t, std::int64_t>> FileExtents(const QString& iso) {
    const auto run = RunTool(QStringLiteral("isoinfo"), {QStringLiteral("-l"), QStringLiteral("-i"), iso});
    std::vector<std::pair<std::int64_t, std::int64_t>> extents;
    static const QRegularExpression line(
        QStringLiteral(R"(^-\S+\s+\d+\s+\d+\s+\d+\s+(\d+) .*\[\s*(\d+) \d+\])"));
    for (const QString& l : QString::fromUtf8(run.out).split(QLatin1Char('\n'))) {
        const auto m = line.match(l);
        if (m.hasMatch()) {
            const std::int64_t start = m.captured(2).toLongLong();
            extents.emplace_back(start, start + (m.captured(1).toLongLong() + 2047) / 2048);
        }
    }
    std::sort(extents.begin(), extents.end());
    return extents;
}

// Byte offsets where two images of one folder may differ: the ISO 9660 volume dates;
// the time-made parts of the UDF descriptors before the files (volume set identifier
// and recording times, with the descriptor checksum and CRC that cover them).
std::set<std::int64_t> DateBytes(const QByteArray& image, std::int64_t firstFile) {
    std::set<std::int64_t> masked;
    for (std::int64_t i = 813; i < 881; ++i)
        masked.insert(16 * 2048 + i);
    for (std::int64_t s = 17; s < firstFile && (s + 1) * 2048 <= image.size(); ++s) {
        const auto* p = reinterpret_cast<const unsigned char*>(image.constData() + s * 2048);
        const int tag = p[0] | p[1] << 8;
        std::vector<std::pair<int, int>> fields; // [from, to)
        if (tag == 1)
            fields = {{72, 200}, {376, 388}}; // primary volume: set identifier, recording time
        else if (tag == 9 || tag == 256)
            fields = {{16, 28}}; // integrity / file set: recording time
        else
            continue;
        fields.push_back({4, 5});  // tag checksum
        fields.push_back({8, 10}); // descriptor CRC
        for (const auto& [from, to] : fields)
            for (int i = from; i < to; ++i)
                masked.insert(s * 2048 + i);
    }
    return masked;
}

class DvdBurn : public ::testing::Test {
protected:
    void TearDown() override { starburn::UseRealBackend(); }
};

// genisoimage's stand-in: asked for the size it runs the real one; asked for the image
// it runs the shell lines first.
class GenisoimageStandIn : public StandInOnPath {
public:
    explicit GenisoimageStandIn(const QString& beforeImage)
        : StandInOnPath(
              QStringLiteral("genisoimage"),
              QStringLiteral("for a in \"$@\"; do [ \"$a\" = -print-size ] && exec '%1' \"$@\"; done\n"
                             "%2"
                             "exec '%1' \"$@\"\n")
                  .arg(QStandardPaths::findExecutable(QStringLiteral("genisoimage")), beforeImage)) {}
};

// Without drives or pseudo-drives discovery answers 0 (only where the machine has none).
TEST_F(DvdBurn, NoDriveIsFound) {
    if (!QDir(QStringLiteral("/dev"))
             .entryList({QStringLiteral("sr*"), QStringLiteral("sg*")}, QDir::System)
             .isEmpty())
        GTEST_SKIP() << "this machine has drives";
    starburn::UseRealBackend();
    Notifications.clear();
    ASSERT_EQ(StarBurn_UpStartEx(), STARBURN_OK);
    EXPECT_EQ(StarBurn_FindDevice(STARBURN_DEVICE_TYPE_CDVD, 0, RecordNotification, nullptr), 0);
    StarBurn_DownShut();
    EXPECT_TRUE(Notifications.empty());
}

TEST_F(DvdBurn, AuthoredMovieBurnsOntoAFileDriveThatReadsAsTheDisc) {
    const QString movie = ShortMovie(MclPresetDvd, MclTvPal);
    ASSERT_FALSE(movie.isEmpty());
    TestDir dir;
    const QString work = dir.File(QStringLiteral("work"));
    ASSERT_EQ(AuthorDvd(work, movie), 0);
    EXPECT_TRUE(QFileInfo(work + "/AUDIO_TS").isDir());
    EXPECT_TRUE(QDir(work + "/AUDIO_TS").isEmpty());
    EXPECT_TRUE(QFileInfo(work + "/VIDEO_TS/VIDEO_TS.IFO").isFile());

    const QString iso = dir.File(QStringLiteral("disc.iso"));
    starburn::UseRealBackend({"stdio:" + iso.toStdString()});
    const DiscDate date{2026, 3, 4, 5, 6, 7, 890};
    const auto b = BurnDvd(work + "/VIDEO_TS/", date);
    ASSERT_GE(b.found, 1);
    EXPECT_EQ(b.name, "stdio:" + iso.toStdString());
    ASSERT_EQ(ProbedDrives.size(), static_cast<std::size_t>(b.found));
    EXPECT_EQ(ProbedDrives.back().opened, STARBURN_OK);
    EXPECT_TRUE(ProbedDrives.back().flags[8]);
    EXPECT_FALSE(ProbedDrives.back().product.empty());
    EXPECT_TRUE(b.flags[8]) << "a file drive is a DVD writer";
    EXPECT_FALSE(b.flags[6]) << "and no CD writer";
    for (const auto& [step, code] : b.codes)
        EXPECT_EQ(code, STARBURN_OK) << step << ": " << b.text;
    EXPECT_EQ(b.track.NextWritableAddress, 0u);
    EXPECT_GT(b.track.FreeBlocks, 0u);

    // Progress on this thread, rising, ending at the whole image once.
    ASSERT_FALSE(Notifications.empty());
    const auto size = QFileInfo(iso).size();
    std::int64_t last = -1;
    for (const auto& n : Notifications) {
        EXPECT_EQ(n.reason, STARBURN_REASON_PROGRESS);
        EXPECT_EQ(n.thread, std::this_thread::get_id());
        EXPECT_EQ(n.toRecord, size);
        EXPECT_GT(n.recorded, last);
        last = n.recorded;
    }
    EXPECT_EQ(Notifications.back().recorded, size);

    // A player's reader finds the one title with the movie's length.
    const auto probed = Probe(movie);
    const double movieSeconds = probed.format.value(QStringLiteral("duration")).toString().toDouble();
    const auto listed = RunTool(QStringLiteral("lsdvd"), {iso});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.constData();
    const QString titles = QString::fromUtf8(listed.out);
    static const QRegularExpression title(QStringLiteral(R"(Title: \d+, Length: (\d+):(\d+):(\d+\.\d+))"));
    auto it = title.globalMatch(titles);
    int count = 0;
    double seconds = 0;
    while (it.hasNext()) {
        const auto m = it.next();
        ++count;
        seconds = m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toDouble();
    }
    EXPECT_EQ(count, 1) << titles.toStdString();
    EXPECT_NEAR(seconds, movieSeconds, 1.0) << titles.toStdString();

    // The labels and the date asked for.
    const auto info = RunTool(QStringLiteral("isoinfo"), {QStringLiteral("-d"), QStringLiteral("-i"), iso});
    const QString d = QString::fromUtf8(info.out);
    EXPECT_TRUE(d.contains(QStringLiteral("Volume id: Pictavo DVD\n"))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("Publisher id: Quillfen Software, Inc.\n"))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("Application id: Zendra Pictavo 4.0\n"))) << d.toStdString();
    const QByteArray ours = ReadAll(iso);
    ASSERT_GT(ours.size(), 17 * 2048);
    EXPECT_EQ(ours.mid(16 * 2048 + 813, 16), QByteArray("2026030405060789"));
    EXPECT_EQ(ours.mid(16 * 2048 + 830, 16), QByteArray("2026030405060789"));

    // Byte for byte what genisoimage makes of the folder, but for the time-made fields.
    const QString reference = dir.File(QStringLiteral("reference.iso"));
    const auto made =
        RunTool(QStringLiteral("genisoimage"),
                {QStringLiteral("-dvd-video"), QStringLiteral("-udf"), QStringLiteral("-quiet"),
                 QStringLiteral("-input-charset"), QStringLiteral("utf-8"), QStringLiteral("-V"),
                 QStringLiteral("Pictavo DVD"), QStringLiteral("-publisher"),
                 QStringLiteral("Quillfen Software, Inc."), QStringLiteral("-A"),
                 QStringLiteral("Zendra Pictavo 4.0"), QStringLiteral("-o"), reference, work});
    ASSERT_EQ(made.exitCode, 0) << made.err.constData();
    const QByteArray theirs = ReadAll(reference);
    ASSERT_EQ(ours.size(), theirs.size());
    const auto extents = FileExtents(reference);
    ASSERT_FALSE(extents.empty());
    const auto masked = DateBytes(theirs, extents.front().first);
    // Between the files genisoimage leaves whatever its buffers held; ours are zeros.
    const auto inFile = [&](std::int64_t sector) {
        for (const auto& [from, to] : extents)
            if (sector >= from && sector < to)
                return true;
        return false;
    };
    std::int64_t differing = 0, gapBytes = 0, nonZeroGap = 0;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(ours.size()); ++i) {
        const std::int64_t sector = i / 2048;
        const auto at = static_cast<qsizetype>(i);
        if (sector >= extents.front().first && sector < extents.back().second && !inFile(sector)) {
            ++gapBytes;
            nonZeroGap += ours[at] != 0;
            continue;
        }
        if (ours[at] != theirs[at] && !masked.count(i))
            ++differing;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(nonZeroGap, 0) << "of " << gapBytes << " bytes between the files";
}

// Odd names everywhere: the movie, the work folder (dvdauthor, genisoimage) and the
// file the drive writes (libburn). Burning again onto the same file replaces it.
TEST_F(DvdBurn, OddNamesGoThroughAndAFileDriveIsWrittenAgain) {
    const QString source = ShortMovie(MclPresetDvd, MclTvNtsc);
    ASSERT_FALSE(source.isEmpty());
    TestDir dir;
    const QString movie = CopyAs(source, dir.File(OddName(QStringLiteral("movie")) + ".mpg"));
    ASSERT_FALSE(movie.isEmpty());
    const QString work = dir.File(OddName(QStringLiteral("work")));
    ASSERT_EQ(AuthorDvd(work, movie), 0);
    const QString iso = dir.File(OddName(QStringLiteral("disc")) + ".iso");
    starburn::UseRealBackend({"stdio:" + iso.toStdString()});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto b = BurnDvd(work + "/VIDEO_TS", DiscDate{2025 + round, 1, 2, 3, 4, 5, 0});
        for (const auto& [step, code] : b.codes)
            EXPECT_EQ(code, STARBURN_OK) << step << ": " << b.text;
        const auto info =
            RunTool(QStringLiteral("isoinfo"), {QStringLiteral("-d"), QStringLiteral("-i"), iso});
        EXPECT_TRUE(info.out.contains("Volume id: Pictavo DVD")) << info.out.constData();
        EXPECT_EQ(ReadAll(iso).mid(16 * 2048 + 813, 4), QByteArray::number(2025 + round));
        const auto listed = RunTool(QStringLiteral("lsdvd"), {iso});
        EXPECT_EQ(listed.exitCode, 0) << listed.err.constData();
    }
}

// Ctrl-C during the device steps, and while the drive waits for the image (a slow
// genisoimage stand-in on PATH): both answer the user's abort, and the drive can be had
// again for a recording that goes through.
TEST_F(DvdBurn, CancelAbortsTheRecordingAndFreesTheDrive) {
    const QString movie = ShortMovie(MclPresetDvd);
    ASSERT_FALSE(movie.isEmpty());
    TestDir dir;
    const QString work = dir.File(QStringLiteral("work"));
    ASSERT_EQ(AuthorDvd(work, movie), 0);
    // A slow genisoimage: the size is told at once, the image comes late when asked.
    const GenisoimageStandIn slow("[ -n \"$SLOW_IMAGE\" ] && sleep 20 && : > \"$SLOW_IMAGE\"\n");
    ASSERT_TRUE(slow.Ok());

    const QString iso = dir.File(QStringLiteral("disc.iso"));
    starburn::UseRealBackend({"stdio:" + iso.toStdString()});
    ASSERT_EQ(StarBurn_UpStartEx(), STARBURN_OK);
    Notifications.clear();
    ASSERT_GE(StarBurn_FindDevice(STARBURN_DEVICE_TYPE_CDVD, 0, RecordNotification, nullptr), 1);
    const auto a = Notifications.back().address;
    enum Round { BeforeWrite, DuringWrite, Through };
    for (const Round round : {BeforeWrite, DuringWrite, Through}) {
        SCOPED_TRACE(round);
        Notifications.clear();
        StarBurn_UpStartEx(); // each procedure starts the library; this clears an old request
        STARBURN_DEVICE device = nullptr;
        char text[STARBURN_TEXT_SIZE] = {};
        ASSERT_EQ(StarBurn_CdvdBurnerGrabber_Create(&device, text, sizeof text, nullptr, nullptr,
                                                    RecordNotification, nullptr, a[1], a[2], a[3], a[4], 0),
                  STARBURN_OK)
            << text;
        STARBURN_IMAGE image = nullptr;
        ASSERT_EQ(StarBurn_DVDVideo_Create(&image, (work + "/VIDEO_TS/").toUtf8().constData(), 1, text,
                                           sizeof text, nullptr, "Pictavo DVD", "P", "A", 2026, 1, 1, 0, 0, 0,
                                           0),
                  STARBURN_OK);
        STARBURN_TREE tree = nullptr;
        StarBurn_DVDVideo_GetTreePointer(image, &tree);
        std::thread canceller;
        if (round == BeforeWrite)
            StarBurn_CancelRecording();
        if (round == DuringWrite) {
            qputenv("SLOW_IMAGE", dir.File(QStringLiteral("slept")).toLocal8Bit());
            canceller = std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                StarBurn_CancelRecording();
            });
        }
        const auto code = StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(device, text, sizeof text, nullptr,
                                                                         nullptr, tree, 1, 0, 0, 1, 5);
        if (canceller.joinable())
            canceller.join();
        qunsetenv("SLOW_IMAGE");
        StarBurn_DVDVideo_Destroy(image);
        StarBurn_Destroy(&device);
        if (round == Through) {
            EXPECT_EQ(code, STARBURN_OK) << text;
        } else {
            EXPECT_EQ(code, STARBURN_USER_ABORT) << text;
            EXPECT_TRUE(Notifications.empty());
            EXPECT_FALSE(QFileInfo(iso).size() > 0) << "nothing written";
        }
        if (round == DuringWrite) { // the stand-in marks the end of its 20 s sleep
            EXPECT_FALSE(QFileInfo::exists(dir.File(QStringLiteral("slept"))))
                << "the recording waited for the image instead of ending it";
        }
    }
    StarBurn_DownShut();
    const auto listed = RunTool(QStringLiteral("lsdvd"), {iso});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.constData();
}

// Files that appear in the work folder between genisoimage's two runs (the size, then
// the image) change neither: the recording gets the size it was set up for, and the
// disc holds what was there when it began.
TEST_F(DvdBurn, FilesAddedWhileTheImageIsMadeStayOffTheDisc) {
    const QString movie = ShortMovie(MclPresetDvd);
    ASSERT_FALSE(movie.isEmpty());
    TestDir dir;
    const QString work = dir.File(QStringLiteral("work"));
    ASSERT_EQ(AuthorDvd(work, movie), 0);
    const GenisoimageStandIn growing(QStringLiteral("head -c 1000000 /dev/zero > '%1/VIDEO_TS/VTS_02_1.VOB'\n"
                                                    "head -c 1000000 /dev/zero > '%1/LATE.MPG'\n")
                                         .arg(work));
    ASSERT_TRUE(growing.Ok());
    const QString iso = dir.File(QStringLiteral("disc.iso"));
    starburn::UseRealBackend({"stdio:" + iso.toStdString()});
    const auto b = BurnDvd(work + "/VIDEO_TS/", DiscDate{2026, 1, 1, 0, 0, 0, 0});
    for (const auto& [step, code] : b.codes)
        EXPECT_EQ(code, STARBURN_OK) << step << ": " << b.text;
    ASSERT_TRUE(QFileInfo::exists(work + "/LATE.MPG")) << "the stand-in ran";
    const auto listed = RunTool(QStringLiteral("isoinfo"), {QStringLiteral("-f"), QStringLiteral("-i"), iso});
    EXPECT_FALSE(listed.out.contains("VTS_02")) << listed.out.constData();
    EXPECT_FALSE(listed.out.contains("LATE")) << listed.out.constData();
    EXPECT_TRUE(listed.out.contains("/VIDEO_TS/VTS_01_1.VOB;1")) << listed.out.constData();
}

// The file drive's folder fills up: a failure code and text, no crash, and the drive
// is released as on any failure.
TEST_F(DvdBurn, AFullDiskUnderTheFileDriveIsAFailureText) {
    const QString movie = ShortMovie(MclPresetDvd);
    ASSERT_FALSE(movie.isEmpty());
    TestDir dir;
    const QString work = dir.File(QStringLiteral("work"));
    ASSERT_EQ(AuthorDvd(work, movie), 0);
    SmallFolder small(dir.File(QStringLiteral("small")), 256 * 1024);
    ASSERT_TRUE(small.Ok());
    starburn::UseRealBackend({"stdio:" + small.File(QStringLiteral("disc.iso")).toStdString()});
    const auto b = BurnDvd(work + "/VIDEO_TS/", DiscDate{2026, 1, 1, 0, 0, 0, 0});
    ASSERT_TRUE(b.codes.count("TrackAtOnceFromTree")) << b.text;
    EXPECT_NE(b.codes.at("TrackAtOnceFromTree"), STARBURN_OK);
    EXPECT_FALSE(b.text.empty());
    std::cerr << "full disk: code " << int(b.codes.at("TrackAtOnceFromTree")) << ", " << b.text << "\n";
    if (small.Mounted()) {
        // The file system's room is the disc's: the image's measured size is refused
        // before a byte of it is written.
        EXPECT_EQ(b.codes.at("TrackAtOnceFromTree"), STARBURN_DISC_TOO_SMALL) << b.text;
        EXPECT_EQ(b.text.rfind("The movie needs ", 0), 0u) << b.text;
        EXPECT_LE(QFileInfo(small.File(QStringLiteral("disc.iso"))).size(), 0);
    }
}

} // namespace
