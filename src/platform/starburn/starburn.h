#pragma once
// The disc burning library: finds CD/DVD writers, queries them and records Video CD,
// Super Video CD and DVD-Video discs. Every operation answers a result code (0 =
// success, the texts live with the burner) and reports through one callback that
// carries no context of ours. Which backend serves the calls is chosen in
// starburn_backend.h: the program's are real drives; tests bring simulated ones.
//
// Device operations take the diagnostics right after the device object: a text
// buffer, its size, an out system error and an out command failure record. They are
// filled on failure for whoever wants to read them; the burner does not.
#include <cstdint>

using STARBURN_RESULT = std::uint8_t;

// Result codes the backends answer with (the full table of texts is the burner's).
enum : std::uint8_t {
    STARBURN_OK = 0,
    STARBURN_UNDEFINED = 1,
    STARBURN_INVALID_PARAMETER = 2,
    STARBURN_INVALID_STATE = 3,
    STARBURN_NO_MEMORY = 4,
    STARBURN_SYSTEM_CALL_FAILED = 5,
    STARBURN_TRANSPORT_ERROR = 6,
    STARBURN_DEVICE_BUSY = 7,
    STARBURN_CDB_FAILED = 8,
    STARBURN_DEVICE_UNSUPPORTED = 9,
    STARBURN_UNEXPECTED = 10,
    STARBURN_BUFFER_UNDERRUN = 11,
    STARBURN_USER_ABORT = 14,
    STARBURN_PATH_TOO_LONG = 15,
    STARBURN_NOT_FOUND = 17,
    STARBURN_FILE_TOO_BIG = 18,
    STARBURN_NOT_IMPLEMENTED = 19,
    STARBURN_MEDIA_UNKNOWN = 26,
    STARBURN_ILLEGAL_TRACK_OPERATION = 29,
    STARBURN_SHARING_VIOLATION = 35,
    // What a recording would write does not fit in the free blocks of the disc's track;
    // the failure text says how much is needed and how much the disc holds.
    STARBURN_DISC_TOO_SMALL = 36,
};

// What the real backend answers for the conditions of the drive and its helpers
// (the failure text in the diagnostics says which one it was, with libburn's or the
// program's own message):
//   no disc in the drive (BURN_DISC_EMPTY) ............ STARBURN_MEDIA_UNKNOWN
//   disc that cannot be written (BURN_DISC_UNSUITABLE,
//     no write type fits the disc) ..................... STARBURN_MEDIA_UNKNOWN
//   disc still unready after the unit-ready wait ....... STARBURN_DEVICE_BUSY
//   drive busy / held by another program (EBUSY) ....... STARBURN_DEVICE_BUSY
//   drive not found at the address or cannot be opened  STARBURN_NOT_FOUND
//   closed disc (BURN_DISC_FULL) when writing or asking
//     for track 255, or no next writable address ...... STARBURN_ILLEGAL_TRACK_OPERATION
//   drive not held (BURN_DISC_UNGRABBED) ............... STARBURN_INVALID_STATE
//   write error (!burn_drive_wrote_well) ............... STARBURN_CDB_FAILED, or
//     STARBURN_SYSTEM_CALL_FAILED with SystemError = errno when the system said why
//     (a full disk under a file drive), STARBURN_BUFFER_UNDERRUN for an underrun
//   recording cancelled (StarBurn_CancelRecording) ..... STARBURN_USER_ABORT
//   Video CD onto a file drive ......................... STARBURN_DEVICE_UNSUPPORTED
//   genisoimage, vcdimager or cdrdao cannot start or
//     fails (their standard error is the text) ......... STARBURN_SYSTEM_CALL_FAILED;
//     for cdrdao, what it says maps like the drive's conditions above
//   DVD-Video folder or MPEG file missing .............. STARBURN_NOT_FOUND
//   track other than 255 asked for ..................... STARBURN_NOT_IMPLEMENTED
//   the Video CD's .bin or the DVD-Video image larger than
//     the free blocks of the track information .......... STARBURN_DISC_TOO_SMALL,
//     answered before anything is written
// SendOPC answers 0: libburn only stores the wish, the drive calibrates when it writes.

// Callback reasons.
enum : std::uint8_t {
    STARBURN_REASON_DEVICE_FOUND = 10, // special1: address bytes, [1..4] = port, bus, target, lun
    STARBURN_REASON_PROGRESS = 12,     // special1, special2: std::int64_t to record, recorded
};

using PCALLBACK = void (*)(std::uint8_t reason, void* context, void* special1, void* special2);

// The SCSI peripheral type of CD/DVD devices, as FindDevice takes it.
constexpr std::uint8_t STARBURN_DEVICE_TYPE_CDVD = 5;
constexpr std::uint32_t STARBURN_TEXT_SIZE = 1024;

// Command failure details; filled by device operations that fail.
struct CDB_FAILURE_INFORMATION {
    std::uint8_t SenseKey = 0;
    std::uint8_t Asc = 0;
    std::uint8_t Ascq = 0;
};

struct TRACK_INFORMATION {
    std::uint32_t TrackNumber = 0;
    std::uint32_t NextWritableAddress = 0;
    std::uint32_t FreeBlocks = 0;
    std::uint32_t TrackSize = 0;
};

struct DISC_INFORMATION {
    std::uint8_t DiscStatus = 0; // 0 blank, 1 appendable, 2 complete
    std::uint8_t LastSessionStatus = 0;
    std::uint32_t Sessions = 0;
};

using STARBURN_DEVICE = void*; // an opened device object
using STARBURN_IMAGE = void*;  // a DVD-Video image object
using STARBURN_TREE = void*;   // an image's file tree

#define STARBURN_DIAGNOSTICS                                                                     \
    char *ExceptionText, std::uint32_t ExceptionTextSize, std::uint32_t *SystemError,            \
        CDB_FAILURE_INFORMATION *CdbFailure

// Library start and shut-down. Every start attempt is followed by one DownShut.
STARBURN_RESULT StarBurn_UpStartEx();
void StarBurn_DownShut();
std::uint32_t StarBurn_GetVersion(); // 0x20060410

STARBURN_RESULT StarBurn_GetId(std::uint32_t* discarded, std::uint32_t* number, char* text,
                               std::uint32_t textSize);
// Answers the number of devices found (0 or less: failure); calls back with reason 10
// once per device before it returns.
int StarBurn_FindDevice(std::uint8_t deviceType, std::uint8_t flags, PCALLBACK callback,
                        void* context);
// Fills name (1024 bytes) with the device's path ("/dev/sr0"); non-zero = no name.
STARBURN_RESULT StarBurn_GetDeviceNameByDeviceAddress(std::uint8_t port, std::uint8_t bus,
                                                      std::uint8_t target, std::uint8_t lun,
                                                      char* name);

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_Create(STARBURN_DEVICE* device, STARBURN_DIAGNOSTICS,
                                                  PCALLBACK callback, void* context,
                                                  std::uint8_t port, std::uint8_t bus,
                                                  std::uint8_t target, std::uint8_t lun,
                                                  std::uint32_t cacheSize);
void StarBurn_Destroy(STARBURN_DEVICE* device); // releases and clears the variable

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_GetDeviceInformation(STARBURN_DEVICE device,
                                                                char* vendor, char* product,
                                                                char* revision,
                                                                std::uint32_t* bufferSize);
// Reads CD-R, CD-RW, DVD-ROM, DVD-R, DVD-RAM, test write, writes CD-R, CD-RW, DVD-R, DVD-RAM.
STARBURN_RESULT StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormats(
    STARBURN_DEVICE device, bool* readCdr, bool* readCdrw, bool* readDvdrom, bool* readDvdr,
    bool* readDvdram, bool* testWrite, bool* writeCdr, bool* writeCdrw, bool* writeDvdr,
    bool* writeDvdram);
// DVD+R, DVD+RW, DVD+R DL, BD-R, BD-RE, DVD-R DL.
STARBURN_RESULT StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormatsExEx(
    STARBURN_DEVICE device, bool* dvdPlusR, bool* dvdPlusRw, bool* dvdPlusRDl, bool* bdR,
    bool* bdRe, bool* dvdMinusRDl);

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_TestUnitReady(STARBURN_DEVICE device,
                                                         STARBURN_DIAGNOSTICS);
STARBURN_RESULT StarBurn_CdvdBurnerGrabber_GetBUP(STARBURN_DEVICE device, STARBURN_DIAGNOSTICS,
                                                  bool* enabled, bool* supported);
STARBURN_RESULT StarBurn_CdvdBurnerGrabber_SetBUP(STARBURN_DEVICE device, STARBURN_DIAGNOSTICS,
                                                  bool enable);
STARBURN_RESULT StarBurn_CdvdBurnerGrabber_SetSpeeds(STARBURN_DEVICE device,
                                                     STARBURN_DIAGNOSTICS,
                                                     std::uint32_t readSpeed,
                                                     std::uint32_t writeSpeed);
STARBURN_RESULT StarBurn_CdvdBurnerGrabber_GetSpeeds(STARBURN_DEVICE device,
                                                     STARBURN_DIAGNOSTICS,
                                                     std::uint32_t* currentRead,
                                                     std::uint32_t* maximumRead,
                                                     std::uint32_t* currentWrite,
                                                     std::uint32_t* maximumWrite);
STARBURN_RESULT StarBurn_CdvdBurnerGrabber_GetTrackInformation(STARBURN_DEVICE device,
                                                               STARBURN_DIAGNOSTICS,
                                                               std::uint32_t track,
                                                               TRACK_INFORMATION* info);
STARBURN_RESULT StarBurn_CdvdBurnerGrabber_GetDiscInformation(STARBURN_DEVICE device,
                                                              STARBURN_DIAGNOSTICS,
                                                              DISC_INFORMATION* info);
STARBURN_RESULT StarBurn_CdvdBurnerGrabber_GetInsertedDiscType(STARBURN_DEVICE device);
STARBURN_RESULT StarBurn_CdvdBurnerGrabber_SendOPC(STARBURN_DEVICE device, STARBURN_DIAGNOSTICS);
STARBURN_RESULT StarBurn_CdvdBurnerGrabber_CloseSession(STARBURN_DEVICE device,
                                                        STARBURN_DIAGNOSTICS);
STARBURN_RESULT StarBurn_CdvdBurnerGrabber_Eject(STARBURN_DEVICE device);

// Records a whole Video CD / Super Video CD from an MPEG file; progress (reason 12)
// arrives on the calling thread while it runs.
STARBURN_RESULT StarBurn_CdvdBurnerGrabber_VideoCD(STARBURN_DEVICE device, STARBURN_DIAGNOSTICS,
                                                   const char* mpegFile, const char* volumeLabel,
                                                   int a, int b, int c, int d, int e);
STARBURN_RESULT StarBurn_CdvdBurnerGrabber_SuperVideoCD(STARBURN_DEVICE device,
                                                        STARBURN_DIAGNOSTICS,
                                                        const char* mpegFile,
                                                        const char* volumeLabel, int a, int b,
                                                        int c, int d, int e);

STARBURN_RESULT StarBurn_DVDVideo_Create(STARBURN_IMAGE* image, const char* videoTsFolder,
                                         int flags, char* exceptionText,
                                         std::uint32_t exceptionTextSize,
                                         std::uint32_t* systemError, const char* volumeLabel,
                                         const char* publisher, const char* application,
                                         int year, int month, int day, int hour, int minute,
                                         int second, int millisecond);
STARBURN_RESULT StarBurn_DVDVideo_GetTreePointer(STARBURN_IMAGE image, STARBURN_TREE* tree);
void StarBurn_DVDVideo_Destroy(STARBURN_IMAGE image);
// Records the image's tree as one track at once; progress (reason 12) meanwhile.
STARBURN_RESULT StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(STARBURN_DEVICE device,
                                                               STARBURN_DIAGNOSTICS,
                                                               STARBURN_TREE tree, int a, int b,
                                                               int c, int d, int e);

// Asks a recording in progress to stop (safe from a signal handler): the backend
// cancels the write, the recording call answers STARBURN_USER_ABORT and the drive is
// released as on any failure.
void StarBurn_CancelRecording();
// Whether a cancel was asked for since the library was last started (work done before
// the recording, such as authoring, stops on it too).
bool StarBurn_CancelRequested();
