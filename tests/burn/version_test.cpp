// The burning library's version line at start-up: the burner's debug output, never
// plain standard error.
#include "burn/burn_devices.h"
#include "burn/burn_library_version.h"
#include "log_recorder.h"
#include "simulated_burner.h"
#include <gtest/gtest.h>

namespace {
// Count and last text of calls to the display callback; each loop pass and test resets the count
// before the call it checks, because these globals outlive a single test.
int shown = 0;
QString shownText;
// Stands in for showing the text to the user: it records that a display was requested and with
// which text.
void RecordShown(const QString& text) {
    ++shown;
    shownText = text;
}

TEST(BurnLibraryVersion, TheExpectedVersionIsADebugLineOffByDefault) {
    // The simulated backend with no options reports the expected version, so only the debug line
    // is due.
    starburn::UseSimulatedBackend({});
    shown = 0;
    {
        // With no logging rule switched on, neither the recorder nor standard error receives
        // anything.
        testing::internal::CaptureStderr();
        LogRecorder recorder;
        CheckBurnLibraryVersion(RecordShown);
        EXPECT_TRUE(recorder.messages().isEmpty());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    {
        // Switching on the info level of the pictavo.burn category makes the version line appear.
        LogRecorder recorder(QStringLiteral("pictavo.burn.info=true"));
        CheckBurnLibraryVersion(RecordShown);
        EXPECT_EQ(recorder.TextsOf("pictavo.burn"),
                  QStringList{"StarBurn : StarBurn.dll version : 0x20060410"});
    }
    // The expected version never reaches the display callback in either block.
    EXPECT_EQ(shown, 0);
}

TEST(BurnLibraryVersion, AnyOtherVersionIsWarnedAndShown) {
    const struct {
        std::uint32_t version;
        const char* text;
    } cases[] = {
        {0x20060411, "StarBurn : Invalid StarBurn.dll version : 0x20060411. Expected : 0x20060410"},
        {0xABCDEF, "StarBurn : Invalid StarBurn.dll version : 0x00ABCDEF. Expected : 0x20060410"},
        {0, "StarBurn : Invalid StarBurn.dll version : 0x00000000. Expected : 0x20060410"},
    };
    // Each case is a version one above the expected, a short value printed zero-padded to eight
    // hex digits, and zero.
    for (const auto& c : cases) {
        shown = 0;
        LogRecorder recorder;
        ReportBurnLibraryVersion(c.version, RecordShown);
        ASSERT_EQ(recorder.messages().size(), 1);
        EXPECT_EQ(recorder.messages()[0].type, QtWarningMsg);
        EXPECT_EQ(recorder.TextsOf("pictavo.burn"), QStringList{c.text});
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(shownText, c.text);
    }
    // Nobody to show it to: the warning is still given.
    LogRecorder recorder;
    // A null callback still leaves exactly one warning in the log.
    ReportBurnLibraryVersion(1, nullptr);
    EXPECT_EQ(recorder.messages().size(), 1);
}
} // namespace
