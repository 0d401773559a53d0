#pragma once
// Simulated drives and a burner wired to recording ports, for the burner's tests.
#include "app/paths.h"
#include "burn/authoring_library.h"
#include "burn/burn_devices.h"
#include "platform/starburn/starburn.h"
#include "recording_ports.h"
#include "simulated_burner.h"
#include "temp_dir.h"
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <gtest/gtest.h>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << "\n  \"" << texts.join("\"\n  \"").toStdString() << '"';
}

namespace burnfx {

enum Writes { ReadsOnly = 0, WritesCD = 1, WritesDVD = 2, WritesBoth = 3 };

// A drive that reads everything and writes what it is told to.
inline starburn::SimulatedDrive Drive(int writes, const std::string& product = "Simulated Writer",
                                      const std::string& path = "/dev/sr0") {
    starburn::SimulatedDrive drive;
    drive.product = product;
    drive.devicePath = path;
    drive.mediaFlags = {true, true, true, true, false, true, false, false, false, false};
    drive.mediaFlags[6] = drive.mediaFlags[7] = (writes & WritesCD) != 0;
    drive.mediaFlags[8] = (writes & WritesDVD) != 0;
    return drive;
}

inline starburn::SimulatedSetup DrivesSetup(std::vector<starburn::SimulatedDrive> drives) {
    starburn::SimulatedSetup setup;
    // Distinct addresses, as a real bus would give them.
    for (std::size_t i = 0; i < drives.size(); ++i) {
        drives[i].port = std::uint8_t(i >> 8);
        drives[i].target = std::uint8_t(i & 0xFF);
    }
    setup.drives = std::move(drives);
    return setup;
}

// Every log line ends with " (" + the time of day + ")"; this gives the lines without
// it and fails the test when a line lacks a time the locale can read back.
inline QStringList LogTexts(const RecordingLogList& log) {
    static const QRegularExpression stamp(QStringLiteral("^(.*) \\(([^()]*)\\)$"));
    QStringList texts;
    for (const QString& line : log.lines) {
        const auto match = stamp.match(line);
        EXPECT_TRUE(match.hasMatch()) << line.toStdString();
        if (!match.hasMatch()) {
            texts << line;
            continue;
        }
        const QString time = match.captured(2);
        EXPECT_FALSE(time.isEmpty()) << line.toStdString();
        texts << match.captured(1);
    }
    return texts;
}

// A burner with every port attached and set as the active one for its lifetime.
class BurnerFixture : public ::testing::Test {
protected:
    BurnerFixture() {
        burner.StatusLabel = &status;
        burner.StepBar = &step;
        burner.TotalBar = &total;
        burner.LogList = &log;
        ActiveBurnDevices = &burner;
    }
    ~BurnerFixture() override { ActiveBurnDevices = nullptr; }

    void Use(std::vector<starburn::SimulatedDrive> drives) {
        starburn::UseSimulatedBackend(DrivesSetup(drives));
    }
    void Probe(std::vector<starburn::SimulatedDrive> drives) {
        Use(std::move(drives));
        ASSERT_TRUE(burner.FindDevices()) << burner.LastError.toStdString();
    }
    // The bars' moves and the status texts from here on.
    void ForgetHistory() {
        step.positions.clear();
        total.positions.clear();
        status.history.clear();
    }

    // Every start shut down once, every object released.
    static void ExpectAllReleased(int starts) {
        const starburn::SimulatedCounts counts = starburn::SimulatedCountsNow();
        EXPECT_EQ(counts.upStarts, starts);
        EXPECT_EQ(counts.downShuts, starts);
        EXPECT_EQ(counts.devicesOpened, counts.devicesReleased);
        EXPECT_EQ(counts.imagesOpened, counts.imagesReleased);
    }

    RecordingLabel status;
    RecordingProgressBar step;
    RecordingProgressBar total;
    RecordingLogList log;
    TBurnDevices burner;
};

// An MPEG file of the given size (its content does not matter to the simulated drives).
inline QString WriteMovie(const TestDir& dir, qint64 size = 123456, const QString& name = "Temp.mpg") {
    QFile file(dir.File(name));
    if (file.open(QIODevice::WriteOnly)) {
        file.resize(size);
        file.close();
    }
    return file.fileName();
}

// Puts a library in the test program's folder under the authoring library's name, for
// the lifetime of the object; with an empty source, makes sure none is there.
class AuthoringLibraryInPlace {
public:
    explicit AuthoringLibraryInPlace(const QString& source) {
        QFile::remove(Target());
        if (!source.isEmpty()) {
            EXPECT_TRUE(QFile::copy(source, Target())) << source.toStdString();
        }
    }
    ~AuthoringLibraryInPlace() { QFile::remove(Target()); }
    static QString Target() { return AuthoringLibraryPath(); }
};

} // namespace burnfx
