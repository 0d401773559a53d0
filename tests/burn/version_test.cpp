// The burning library's version line at start-up.
#include "burn/burn_devices.h"
#include "burn/burn_library_version.h"
#include "platform/starburn/starburn_backend.h"
#include <gtest/gtest.h>

namespace {
int shown = 0;
QString shownText;
void RecordShown(const QString& text) {
    ++shown;
    shownText = text;
}

TEST(BurnLibraryVersion, TheExpectedVersionWritesOneLineAndShowsNothing) {
    starburn::UseSimulatedBackend({});
    shown = 0;
    testing::internal::CaptureStderr();
    CheckBurnLibraryVersion(RecordShown);
    const std::string line = testing::internal::GetCapturedStderr();
    EXPECT_EQ(line, "StarBurn : StarBurn.dll version : 0x20060410\n");
    EXPECT_EQ(shown, 0);
}
TEST(BurnLibraryVersion, AnyOtherVersionIsWrittenAndShown) {
    const struct {
        std::uint32_t version;
        const char* text;
    } cases[] = {
        {0x20060411, "StarBurn : Invalid StarBurn.dll version : 0x20060411. Expected : 0x20060410"},
        {0xABCDEF, "StarBurn : Invalid StarBurn.dll version : 0x00ABCDEF. Expected : 0x20060410"},
        {0, "StarBurn : Invalid StarBurn.dll version : 0x00000000. Expected : 0x20060410"},
    };
    for (const auto& c : cases) {
        shown = 0;
        testing::internal::CaptureStderr();
        ReportBurnLibraryVersion(c.version, RecordShown);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(c.text) + "\n");
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(shownText, c.text);
    }
    // Nobody to show it to: the line is still written.
    testing::internal::CaptureStderr();
    ReportBurnLibraryVersion(1, nullptr);
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
}
} // namespace
