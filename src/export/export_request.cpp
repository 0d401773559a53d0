/*
 * Copies the caller's objects into plain values for a request, and turns the asked TV standard and
 * shape into encoder settings through the format row.
 */
#include "export/export_request.h"
#include "templet/templet.h"

TempletChoice TempletChoice::Of(const TTemplet* templet) {
    // No template gives an empty choice, whose IsSet is false because its library path is empty.
    if (!templet)
        return {};
    return {templet->LibraryPath, templet->TempFolder, templet->Name};
}

ExportRequest ExportRequest::Of(TAlbum* album, const TTemplet* templet) {
    ExportRequest request;
    request.album = album;
    request.templet = TempletChoice::Of(templet);
    return request;
}

MovieChoice ExportRequest::Movie() const {
    const OutputFormat& format = Format();
    MovieChoice choice;
    choice.preset = format.preset;
    choice.tvStandard = format.TvStandard(tvStandard);
    choice.aspectRatio = format.AspectRatio(aspectRatio);
    choice.computerSize = format.computerSize;
    return choice;
}
