#pragma once
// The albums open in the program, in the order of the album list. Every change of every
// album and photo arrives at one set of callbacks here.
#include "model/album.h"
#include <functional>
#include <memory>
#include <vector>

class TWorkList {
public:
    // (photo, album index, photo index, photo change code)
    using PhotoChangeCallback = std::function<void(TPhoto*, int, int, int)>;
    using PhotoAddedCallback = TAlbum::PhotoAddedCallback;
    using PhotoDeletedCallback = TAlbum::PhotoDeletedCallback;
    using PhotoMovedCallback = TAlbum::PhotoMovedCallback;
    // (album, album index)
    using AlbumAddedCallback = std::function<void(TAlbum*, int)>;
    // (album, album index, album change code)
    using AlbumChangeCallback = std::function<void(TAlbum*, int, int)>;
    // (work list, album index)
    using AlbumDeletedCallback = std::function<void(TWorkList*, int)>;
    using SortedCallback = std::function<void(TWorkList*)>;
    using PhotosReorderedCallback = TAlbum::PhotosReorderedCallback;

    TWorkList() = default;
    TWorkList(const TWorkList&) = delete;
    TWorkList& operator=(const TWorkList&) = delete;

    std::vector<std::unique_ptr<TAlbum>> Albums;
    bool Modified = true;
    PhotoChangeCallback OnPhotoChange;
    PhotoAddedCallback OnPhotoAdded;
    PhotoDeletedCallback OnPhotoDeleted;
    PhotoMovedCallback OnPhotoMoved;
    AlbumAddedCallback OnAlbumAdded;
    AlbumChangeCallback OnAlbumChange;
    AlbumDeletedCallback OnAlbumDeleted;
    SortedCallback OnSorted;
    PhotosReorderedCallback OnPhotosReordered;

    int AddAlbum(const QString& name, const QString& creator, int albumClass, const QString& description);
    void DeleteAlbum(int index);
    TAlbum* GetAlbum(int index) const;
    int AlbumCount() const { return int(Albums.size()); }
    bool IsModified() const;
    void ClearModified();
    // Reorders Albums but leaves every album's Index as it was: the OnSorted listener
    // finds each album's button by its old Index and then renumbers the albums. Nothing
    // may look an album up by Index in between.
    void SortAlbums(int mode);
};
