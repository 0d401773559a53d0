/*
 * Owns the albums and keeps each album's Index equal to its position after adds and deletes.
 * AddAlbum wires each new album's callbacks to forwarders. These pass events to the work list's
 * callbacks and put the album index before the photo index or the change code. The list counts as
 * modified when its own flag or any album's is set.
 */
#include "model/work_list.h"
#include "app/fatal_error.h"
#include "model/sorting.h"
#include <algorithm>

namespace {
const QString kBadAlbumKey = QStringLiteral("Use a inexistent key for album array.(Work)");
}

int TWorkList::AddAlbum(const QString& name, const QString& creator, int albumClass,
                        const QString& description) {
    // The old count is the new album's position once it is pushed.
    const int index = AlbumCount();
    Albums.push_back(std::make_unique<TAlbum>(name, creator, albumClass, index));
    TAlbum* album = Albums.back().get();
    // Set before OnChange is wired, so no forwarder yet passes on a change it reports.
    album->SetDescription(description);
    // The forwarders look the work list's callbacks up at the time of the event, so
    // callbacks set later are honoured.
    album->OnChange = [this](TAlbum* a, int code, int albumIndex) {
        if (OnAlbumChange)
            OnAlbumChange(a, albumIndex, code);
    };
    album->OnPhotoChange = [this](TPhoto* p, int code, int albumIndex, int photoIndex) {
        if (OnPhotoChange)
            OnPhotoChange(p, albumIndex, photoIndex, code);
    };
    album->OnPhotoAdded = [this](TPhoto* p, int albumIndex, int photoIndex) {
        if (OnPhotoAdded)
            OnPhotoAdded(p, albumIndex, photoIndex);
    };
    album->OnPhotoDeleted = [this](TAlbum* a, int albumIndex, int photoIndex) {
        if (OnPhotoDeleted)
            OnPhotoDeleted(a, albumIndex, photoIndex);
    };
    album->OnPhotoMoved = [this](TAlbum* a, int albumIndex, int from, int to) {
        if (OnPhotoMoved)
            OnPhotoMoved(a, albumIndex, from, to);
    };
    album->OnPhotosReordered = [this](TAlbum* a, int albumIndex) {
        if (OnPhotosReordered)
            OnPhotosReordered(a, albumIndex);
    };
    if (OnAlbumAdded)
        OnAlbumAdded(album, index);
    return index;
}

void TWorkList::DeleteAlbum(int index) {
    if (index < 0 || index >= AlbumCount()) {
        ReportFatalError(kBadAlbumKey);
        return;
    }
    Albums.erase(Albums.begin() + index);
    // Later albums move down one place and are renumbered from the deleted position. Deleting 1 of
    // 4 turns the old 2 and 3 into 1 and 2.
    for (int i = index; i < AlbumCount(); ++i)
        Albums[i]->Index = i;
    if (OnAlbumDeleted)
        OnAlbumDeleted(this, index);
}

TAlbum* TWorkList::GetAlbum(int index) const {
    if (index < 0 || index >= AlbumCount()) {
        ReportFatalError(kBadAlbumKey);
        // After the fatal error report, callers get nullptr.
        return nullptr;
    }
    return Albums[index].get();
}

bool TWorkList::IsModified() const {
    return Modified ||
           std::any_of(Albums.begin(), Albums.end(), [](const auto& a) { return a->IsModified(); });
}

void TWorkList::ClearModified() {
    Modified = false;
    for (const auto& a : Albums)
        a->ClearModified();
}

void TWorkList::SortAlbums(int mode) {
    // An unknown mode leaves the order alone and fires no callback.
    if (!SortAlbumList(Albums, mode))
        return;
    if (OnSorted)
        OnSorted(this);
}
