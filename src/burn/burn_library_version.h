#pragma once
#include <QString>
#include <cstdint>

// The start-up report of a burning library version: the line on standard error and,
// when the version is not the one this program was made for, the same text through
// showError. Start-up goes on in both cases.
void ReportBurnLibraryVersion(std::uint32_t version, void (*showError)(const QString& text));
