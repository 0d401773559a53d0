#pragma once
// The one gateway to CD and DVD writers: probes the burning library for devices, tells
// CD writers from DVD writers and runs the Video CD, Super Video CD and DVD-Video burn
// procedures, reporting to the ports its owner attaches. Every operation answers true
// or false; on false LastError holds the failure text.
#include "platform/ui_ports.h"
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct BurnDiagnostics;

struct TBurnDevice {
    std::int32_t Index = 0;
    std::uint8_t PortId = 0;
    std::uint8_t BusId = 0;
    std::uint8_t TargetId = 0;
    std::uint8_t Lun = 0;
    QString Name;
    std::uint32_t BufferSize = 0;
    QString DriveLetter; // the device path here ("/dev/sr0"); " " when it has no name
    std::array<bool, 10> MediaFlags{};
    std::array<bool, 6> MediaFlagsEx{};

    bool IsCDWriter() const { return MediaFlags[6]; }
    bool IsDVDWriter() const { return MediaFlags[8]; }
};

// References into TBurnDevices::Devices; valid until the next FindDevices.
using TBurnDeviceArray = std::vector<TBurnDevice*>;

class TBurnDevices {
public:
    TBurnDevices();
    ~TBurnDevices();
    TBurnDevices(const TBurnDevices&) = delete;
    TBurnDevices& operator=(const TBurnDevices&) = delete;

    QString LastError;
    bool Probed = false;
    ILabelPort* StatusLabel = nullptr;
    IProgressBarPort* StepBar = nullptr;
    IProgressBarPort* TotalBar = nullptr;
    std::int32_t TotalStart = 0;
    ILogListPort* LogList = nullptr;
    // Polled while a step that reports no progress runs (authoring the DVD-Video
    // folder), so that the window showing the burn stays live.
    IButtonPort* AbortButton = nullptr;
    double BurnStart = 0;
    double LastFraction = 0;
    std::vector<TBurnDevice> Devices;
    std::uint32_t TransportId = 0;
    QString TransportInfo;

    bool FindDevices();
    bool GetCDBurnDevicesList(TBurnDeviceArray* list);
    bool GetDVDBurnDevicesList(TBurnDeviceArray* list);
    bool CheckFileAndGetFileSize(const QString& fileName, std::int64_t& size);
    bool BurnVCDDiskFromMpegFile(const QString& mpegFile, std::int32_t device);
    bool BurnSVCDDiskFromMpegFile(const QString& mpegFile, std::int32_t device);
    bool BurnDVDDiskFromMpegFile(const QString& mpegFile, const QString& workFolder, std::int32_t device);
    // The first half of burning a DVD alone: the movie's DVD-Video folder authored in
    // workFolder/VIDEO_TS (with AUDIO_TS beside it), reporting as the burn does.
    bool MakeDVDVideoFolder(const QString& mpegFile, const QString& workFolder);

    static QString ErrorCodeText(std::uint8_t code);
    // Where a Video CD or Super Video CD burn makes the disc image (.bin) it gives the
    // writer: the temporary folder ($TMPDIR, or /tmp).
    static QString CdImageFolder();

    // The library's notification handler, reached through ActiveBurnDevices.
    void DeviceNotify(std::uint8_t reason, void* special1, void* special2);

private:
    struct DiscKind;
    class LibrarySession;

    void ResetProgress();
    void SetStatus(const QString& text);
    void AddLog(const QString& text);
    void SetProgress(double fraction);
    void StepProgress(double fraction);

    void DeviceFound(const std::uint8_t* address);
    void RecordingProgress(std::int64_t toRecord, std::int64_t recorded);
    bool Fail(const QString& text);
    bool FailStep(const DiscKind& kind, const QString& words, std::uint8_t code);
    bool FailRecording(const DiscKind& kind, std::uint8_t code, const BurnDiagnostics& d);
    bool BeginWithMovie(const QString& mpegFile);
    bool CheckDevice(const DiscKind& kind, std::int32_t device);
    bool PrepareDevice(const DiscKind& kind, const TBurnDevice& device, LibrarySession& session);
    void BeginRecording();
    bool FinishDisc(const DiscKind& kind, LibrarySession& session);
    bool BurnCDDisk(const DiscKind& kind, const QString& mpegFile, std::int32_t device);
    bool AuthorVideoFolder(const QString& mpegFile, const QString& workFolder);
    // A line of the authoring library: to the debug output, and to the log when it
    // tells of a problem.
    void AuthoringSaid(const QString& line);
};

// The burner the library's notifications reach; set by the owner right after creating
// one and cleared right after freeing it.
extern TBurnDevices* ActiveBurnDevices;

// The start-up check of the burning library's version: one line in the burner's debug
// output, or, on a wrong version, that line and a message box through the given handler.
void CheckBurnLibraryVersion(void (*showError)(const QString& text));
