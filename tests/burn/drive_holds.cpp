/*
 * Counts libburn drive grabs and releases by standing in for two libburn calls at link time; each
 * wrapper records into one shared DriveHolds and then hands the call to the real function.
 */
#include "drive_holds.h"
#include <libburn/libburn.h>

DriveHolds& LibburnDriveHolds() {
    // One record for the whole test program, created on first use.
    static DriveHolds holds;
    return holds;
}

// The linker sends libburn's calls here (--wrap) and the originals stay reachable.
extern "C" {
int __real_burn_drive_scan_and_grab(burn::burn_drive_info* infos[], char* adr, int load);
void __real_burn_drive_release(burn::burn_drive* drive, int eject);

int __wrap_burn_drive_scan_and_grab(burn::burn_drive_info* infos[], char* adr, int load) {
    LibburnDriveHolds().loads.push_back(load);
    const int result = __real_burn_drive_scan_and_grab(infos, adr, load);
    // Only a result of 1 counts as a held drive, while every load argument is kept.
    if (result == 1)
        ++LibburnDriveHolds().held;
    return result;
}

void __wrap_burn_drive_release(burn::burn_drive* drive, int eject) {
    --LibburnDriveHolds().held;
    __real_burn_drive_release(drive, eject);
}
}
