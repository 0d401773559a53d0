#include "burn/burn_library_version.h"
#include "burn/burn_devices.h"
#include "burn/burn_log.h"
#include "platform/starburn/starburn.h"

namespace {
constexpr std::uint32_t ExpectedVersion = 0x20060410;

QString Hex8(std::uint32_t value) {
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}
} // namespace

void CheckBurnLibraryVersion(void (*showError)(const QString& text)) {
    ReportBurnLibraryVersion(StarBurn_GetVersion(), showError);
}

void ReportBurnLibraryVersion(std::uint32_t version, void (*showError)(const QString& text)) {
    QString line;
    if (version == ExpectedVersion)
        line = QStringLiteral("StarBurn") + QStringLiteral(" : StarBurn.dll version : 0x") + Hex8(version);
    else
        line = QStringLiteral("StarBurn") + QStringLiteral(" : Invalid StarBurn.dll version : 0x") +
               Hex8(version) + QStringLiteral(". Expected : 0x") + QStringLiteral("20060410");
    // A debug line when all is well; a wrong version is worth a warning.
    if (version == ExpectedVersion)
        qCInfo(BurnLog).noquote() << line;
    else
        qCWarning(BurnLog).noquote() << line;
    // Start-up goes on either way; the user is only told.
    if (version != ExpectedVersion && showError)
        showError(line);
}
