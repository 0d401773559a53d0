#pragma once
#include <QString>
#include <cstdint>

// The start-up report of a burning library version: the line in the burner's debug
// output (burn_log.h; a warning when the version is wrong) and, when the version is not
// the one this program was made for, the same text through showError. Start-up goes
// on in both cases.
void ReportBurnLibraryVersion(std::uint32_t version, void (*showError)(const QString& text));
